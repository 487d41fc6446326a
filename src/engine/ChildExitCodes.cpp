#include "engine/ChildExitCodes.h"

#include "framework/DiagnosticLog.h"
#include "framework/StringTools.h"

bool RestartNeeded = false;

namespace {
std::vector<std::wstring> g_warnings;

std::wstring WithCode(const std::wstring& child, DWORD exitCode) {
    return child + L" (exit code " + DecimalText(exitCode) + L")";
}
}  // namespace

bool AsksForRestart(DWORD exitCode) {
    return exitCode == ERROR_SUCCESS_REBOOT_REQUIRED || exitCode == ERROR_SUCCESS_REBOOT_INITIATED;
}

bool IsSuccessExitCode(DWORD exitCode, SuccessRule rule) {
    // A restart code is a success under both rules, so a caller that cares about the restart must
    // also ask AsksForRestart.
    if (exitCode == ERROR_SUCCESS || AsksForRestart(exitCode)) return true;
    return rule == SuccessRule::NewerVersionIsSuccess && exitCode == ERROR_PRODUCT_VERSION;
}

void NoteRestartRequest(const std::wstring& child, DWORD exitCode) {
    RestartNeeded = true;
    DiagnosticLog::Write(WithCode(child, exitCode) + L" asked for a restart; the setup does not restart");
}

void NoteChildWarning(const std::wstring& child, DWORD exitCode) {
    g_warnings.push_back(WithCode(child, exitCode));
    DiagnosticLog::Write(L"warning: " + WithCode(child, exitCode) + L" failed; not fatal, the installation goes on");
}

// This is the live list, not a copy: ResetChildResults empties it under whoever still holds the
// reference.
const std::vector<std::wstring>& ChildWarnings() { return g_warnings; }

std::wstring ChildWarningSummary() {
    if (g_warnings.empty()) return std::wstring();
    std::wstring summary = L"; warnings: ";
    for (size_t i = 0; i < g_warnings.size(); ++i) summary += (i ? L", " : L"") + g_warnings[i];
    return summary;
}

void ResetChildResults() {
    RestartNeeded = false;
    g_warnings.clear();
}

std::wstring ChildName(const std::wstring& path) {
    // The last separator of either kind counts: C:\a/b.exe gives b.exe, and a path ending in one
    // gives an empty name.
    size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}
