#include "engine/InstallThread.h"

#include "engine/InstallSequence.h"
#include "engine/ProgressMessages.h"
#include "framework/DiagnosticLog.h"

BOOL CInstallThread::InitInstance() {
    // Made on the thread itself: COM belongs to the thread that initialises it.
    com_.reset(new ComInitialization(ComInitialization::SingleThreaded));
    // A failure is only logged; the thread starts all the same.
    if (!com_->Initialized()) DiagnosticLog::Write(L"install thread: COM could not be initialised");
    return TRUE;
}

int CInstallThread::ExitInstance() {
    com_.reset();
    return CWinThread::ExitInstance();
}

bool CInstallThread::OnThreadMessage(const MSG& message) {
    if (message.message != WM_INSTALL_START) return false;
    OnRunInstall(message.wParam, message.lParam);
    return true;
}

void CInstallThread::Prepare(const InstallRequest& request, const InstallMachine& machine, InstallSink& sink) {
    request_ = &request;
    machine_ = machine;
    sink_ = &sink;
}

void CInstallThread::OnRunInstall(WPARAM, LPARAM lParam) {
    if (!request_ || !sink_) {
        DiagnosticLog::Write(L"install thread: started without a request, nothing is installed");
        PostProgress(reinterpret_cast<HWND>(lParam), WM_INSTALL_FAILED);
        return;
    }
    RunInstallSequence(*request_, machine_, *sink_);
}
