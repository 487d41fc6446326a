#pragma once
// The worker thread of the progress page: it waits in its message loop for WM_INSTALL_START,
// runs the installation it was given once, and ends when the page posts WM_QUIT. It deletes
// itself.
#include <memory>

#include "config/InstallRequest.h"
#include "engine/InstallPlan.h"
#include "engine/InstallSink.h"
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

    // What to install and where to report: given by the page before it posts WM_INSTALL_START.
    // The request and the sink must outlive the run.
    void Prepare(const InstallRequest& request, const InstallMachine& machine, InstallSink& sink);

    // lParam: the page's window handle. Runs the prepared request; without one the page is told
    // at once that the installation failed.
    void OnRunInstall(WPARAM wParam, LPARAM lParam);

private:
    std::unique_ptr<ComInitialization> com_;
    const InstallRequest* request_ = nullptr;
    InstallMachine machine_;
    InstallSink* sink_ = nullptr;
};
