#include "InstallThread.h"

#include "InstallSequence.h"
#include "ProgressMessages.h"

BOOL CInstallThread::InitInstance() { return TRUE; }

int CInstallThread::ExitInstance() { return CWinThread::ExitInstance(); }

bool CInstallThread::OnThreadMessage(const MSG& message) {
    if (message.message != WM_INSTALL_START) return false;
    OnRunInstall(message.wParam, message.lParam);
    return true;
}

void CInstallThread::OnRunInstall(WPARAM, LPARAM lParam) { RunInstallSequence(reinterpret_cast<HWND>(lParam)); }
