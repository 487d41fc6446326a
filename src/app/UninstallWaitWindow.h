#pragma once
// Runs the wait window on a user-interface thread of its own, at idle priority, for as long
// as the object lives: closing sends WM_CLOSE and waits until the thread has left the window's
// modal loop, so the window object is never released while in use.
#include "TolvInitUninstallDlg.h"
#include "UniqueResource.h"
#include "WinThread.h"

class UninstallWaitWindow {
public:
    UninstallWaitWindow();
    ~UninstallWaitWindow();
    UninstallWaitWindow(const UninstallWaitWindow&) = delete;
    UninstallWaitWindow& operator=(const UninstallWaitWindow&) = delete;

    void Close();
    // The wait window's thread, for the diagnostic log and tests; 0 once closed.
    DWORD ThreadId() const { return thread_ ? thread_->ThreadId() : 0; }

private:
    static UINT __cdecl ThreadMain(void* window);

    CTolvInitUninstallDlg dialog_;
    UniqueHandle opened_;
    CWinThread* thread_ = nullptr;
};
