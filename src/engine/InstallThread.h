#pragma once
// The worker thread of the progress page: it waits in its message loop for WM_INSTALL_START,
// runs the installation once, and ends when the page posts WM_QUIT. It deletes itself.
#include <memory>

#include "framework/ComInitialization.h"
#include "framework/WinThread.h"

class CInstallThread : public CWinThread {
public:
    // COM for the thread's whole life, apartment-threaded as on the main thread: the Windows
    // Installer probe and the shortcuts need it.
    BOOL InitInstance() override;
    // Releases COM after the message loop.
    int ExitInstance() override;
    bool OnThreadMessage(const MSG& message) override;

    // lParam: the page's window handle, to which every progress message goes.
    void OnRunInstall(WPARAM wParam, LPARAM lParam);

private:
    std::unique_ptr<ComInitialization> com_;
};
