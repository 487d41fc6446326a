#pragma once
// Runs the wait window on a user-interface thread of its own, at idle priority, for as long
// as the object lives: closing sends WM_CLOSE and waits until the thread has left the window's
// modal loop, so the window object is never released while in use.
#include "framework/UniqueResource.h"
#include "framework/WinThread.h"
#include "pages/TolvInitUninstallDlg.h"

class UninstallWaitWindow {
public:
    UninstallWaitWindow();
    // openedEvent: a manual-reset event, signalled once the window exists. Without one the
    // window is not shown at all: closing could not know when there is a window to close.
    explicit UninstallWaitWindow(UniqueHandle openedEvent);
    ~UninstallWaitWindow();
    UninstallWaitWindow(const UninstallWaitWindow&) = delete;
    UninstallWaitWindow& operator=(const UninstallWaitWindow&) = delete;

    void Close();
    // The wait window's thread, for the diagnostic log and tests; 0 once closed or never shown.
    DWORD ThreadId() const { return thread_ ? thread_->ThreadId() : 0; }

private:
    static UINT __cdecl ThreadMain(void* window);

    CTolvInitUninstallDlg dialog_;
    UniqueHandle opened_;
    CWinThread* thread_ = nullptr;
};
