// Removal of the installed product: unregister it, remove its side component and main
// package, then hand over to the uninstaller, started from the temporary folder so that the
// installed folder can go while nothing runs from it.
#include "ModeEntryPoints.h"

#include "BuildSettings.h"
#include "DiagnosticLog.h"
#include "InstallSequence.h"
#include "ModulePath.h"
#include "ProcessRunners.h"
#include "SetupConfig.h"
#include "UninstallWaitWindow.h"

#include <shellapi.h>


namespace {
constexpr size_t kPathUnits = 260;

// msiexec by its full path in the system folder; the command line stays the usual one.
void RemoveMainPackage() {
    const std::wstring commandLine = std::wstring(L"msiexec ") + L" -x" + L" " + TOLV_MAIN_PRODUCT_CODE + L" -q";
    StartAndWait(commandLine, /*hidden=*/false, kPathUnits, SystemFolder() + L"\\msiexec.exe");
}

// The temporary folder, ending with a backslash; empty when it is unknown or too long.
std::wstring TemporaryFolder() {
    wchar_t folder[kPathUnits];
    DWORD length = GetTempPathW(static_cast<DWORD>(kPathUnits), folder);
    if (length == 0 || length > kPathUnits) return std::wstring();
    return std::wstring(folder, length);
}

bool CopyForUninstaller(const std::wstring& source, const std::wstring& destination) {
    if (destination.size() + 1 > kPathUnits) {
        DiagnosticLog::Write(L"temporary path too long: " + LogQuote(destination));
        return false;
    }
    if (!CopyFileW(source.c_str(), destination.c_str(), FALSE)) {
        DiagnosticLog::Write(L"copy " + LogQuote(source) + L" failed, error " + std::to_wstring(GetLastError()));
        return false;
    }
    return true;
}
}  // namespace

int RunUninstall() {
    DiagnosticLog::Write(L"uninstall sequence for " + LogQuote(TargetDir));
    UninstallWaitWindow waitWindow;

    if (!RunHiddenCommand(TargetDir + L"\\tolv.exe", L" -UnRegserver -nologo")) ShowRegisterFailure(L"tolv.exe");
    if (!RunHiddenCommand(TargetDir + L"\\kvrunist.exe", L" /S")) ShowRegisterFailure(L"kvrunist.exe");
    RemoveMainPackage();

    const std::wstring temp = TemporaryFolder();
    if (temp.empty()) {
        DiagnosticLog::Write(L"no temporary folder: the uninstaller cannot be started");
        return 0;
    }
    if (!CopyForUninstaller(TargetDir + L"\\TUninstall", temp + L"TUninstall.exe") ||
        !CopyForUninstaller(TargetDir + L"\\install.log", temp + L"install.log") ||
        !CopyForUninstaller(TargetDir + L"\\IntallerRes.dll", temp + L"IntallerRes.dll"))
        return 0;

    waitWindow.Close();
    const std::wstring uninstaller = temp + L"TUninstall.exe";
    auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", uninstaller.c_str(), L"/norestart", nullptr, SW_SHOWNORMAL));
    DiagnosticLog::Write(L"uninstaller " + LogQuote(uninstaller) +
                         (result > 32 ? L" started" : L" not started, result " + std::to_wstring(result)));
    return result > 32 ? 1 : 0;
}
