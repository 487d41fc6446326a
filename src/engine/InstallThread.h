#pragma once
// The worker thread of the progress page: it waits in its message loop for WM_INSTALL_START,
// runs the installation once, and ends when the page posts WM_QUIT. It deletes itself.
#include "WinThread.h"

class CInstallThread : public CWinThread {
public:
    BOOL InitInstance() override;
    int ExitInstance() override;
    bool OnThreadMessage(const MSG& message) override;

    // lParam: the page's window handle, to which every progress message goes.
    void OnRunInstall(WPARAM wParam, LPARAM lParam);
};
