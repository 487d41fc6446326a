#pragma once
// Process exit codes, following Windows Installer's conventions.
constexpr int kExitSuccess = 0;
// Installed; a child or package asked for a restart, which the setup leaves to its caller.
constexpr int kExitRestartRequired = 3010;
constexpr int kExitUserCancelled = 1602;
constexpr int kExitFatalFailure = 1603;
constexpr int kExitAnotherSetupRunning = 1618;

// The word the diagnostic log's last line gives an exit code: what a deployment tool acts on.
inline const wchar_t* OutcomeWord(int exitCode) {
    switch (exitCode) {
    case kExitSuccess: return L"success";
    case kExitRestartRequired: return L"restart";
    case kExitUserCancelled: return L"cancelled";
    case kExitAnotherSetupRunning: return L"busy";
    default: return L"failure";
    }
}
