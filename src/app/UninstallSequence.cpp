// Removal of the installed product: the uninstaller, copied into the temporary folder, first
// says whether it would remove this folder; then the product is unregistered, its side
// component and main package removed, and the uninstaller started from the temporary folder so
// that the installed folder can go while nothing runs from it.
#include "app/ModeEntryPoints.h"

#include "app/UninstallWaitWindow.h"
#include "BuildSettings.h"
#include "config/SetupConfig.h"
#include "engine/ChildExitCodes.h"
#include "pages/InstallFailureBoxes.h"
#include "engine/ProcessRunners.h"
#include "engine/UninstallerHandOver.h"
#include "framework/DiagnosticLog.h"
#include "framework/FileAttributes.h"
#include "framework/FolderIdentity.h"
#include "framework/MessageBoxLog.h"
#include "framework/ModulePath.h"
#include "framework/StringTools.h"
#include "framework/TemporaryFolder.h"
#include "framework/UniqueResource.h"
#include "texts/ExitCodes.h"

#include <optional>
#include <vector>

namespace {
constexpr size_t kPathUnits = 260;

// A hand-over file and where a removal killed part-way may have left it: the installed folder
// keeps install.log to the end; the uninstaller and the texts then come from the medium.
struct HandOverFile {
    const wchar_t* installedName;
    const wchar_t* mediumName;  // beside Setup.exe; nullptr: only the installed folder's will do
    const wchar_t* temporaryName;
};
const HandOverFile kHandOverFiles[] = {{L"TUninstall", L"TUninstall.exe", L"TUninstall.exe"},
                                       {L"install.log", nullptr, L"install.log"},
                                       {L"IntallerRes.dll", L"IntallerRes.dll", L"IntallerRes.dll"}};

// Where the uninstaller writes its diagnostic log when it is given no LOG= switch: the
// temporary folder and its own file name.
const wchar_t kUninstallerLogName[] = L"TUninstall.log";

int g_uninstallExitCode = kExitFatalFailure;
// A removal step before the hand-over ended with an error: the product is not wholly removed.
bool g_removalStepFailed = false;

// Judges the exit code of a removal step's program. 0 and the restart codes (remembered in
// RestartNeeded) are success; so is 1605 for msiexec: the package was not installed.
void JudgeRemovalStep(const std::wstring& name, const ChildExit& child, bool packageRemoval) {
    if (!child.ran) return;
    if (AsksForRestart(child.exitCode)) {
        if (packageRemoval) NoteRestartRequest(name, child.exitCode);  // the runners note their own
        return;
    }
    if (child.exitCode == ERROR_SUCCESS || (packageRemoval && child.exitCode == ERROR_UNKNOWN_PRODUCT)) return;
    g_removalStepFailed = true;
    DiagnosticLog::Write(name + L" ended with error code " + DecimalText(child.exitCode) +
                         L": the product is not completely removed, the run ends with 1603");
}

// The copy of a hand-over file to use: the installed folder's, else the medium's; empty when
// there is neither.
std::wstring HandOverSource(const HandOverFile& file) {
    const std::wstring installed = TargetDir + L"\\" + file.installedName;
    if (FileAttributes::IsFile(installed)) return installed;
    if (!file.mediumName) return std::wstring();
    const std::wstring medium = ModuleFolder() + L"\\" + file.mediumName;
    if (!FileAttributes::IsFile(medium)) return std::wstring();
    DiagnosticLog::Write(LogQuote(installed) + L" is missing: the medium's " + LogQuote(medium) + L" is used");
    return medium;
}

// Checked before anything runs, so a wrong folder removes nothing; sources gets the copy of
// each hand-over file to use, in the order of kHandOverFiles.
bool HoldsInstallation(const std::wstring& folder, std::vector<std::wstring>& sources) {
    for (const HandOverFile& file : kHandOverFiles) {
        sources.push_back(HandOverSource(file));
        if (!sources.back().empty()) continue;
        DiagnosticLog::Write(L"no installation of the product in " + LogQuote(folder) + L": " + LogQuote(file.installedName) +
                             L" is missing; nothing is run or removed");
        return false;
    }
    return true;
}

// A setup program started from the installed folder must end for the folder to go.
bool RunsFromInstalledFolder() { return FolderIdentity::Same(ModuleFolder(), TargetDir); }

// msiexec by its full path in the system folder; the command line stays the usual one.
void RemoveMainPackage() {
    const std::wstring commandLine = std::wstring(L"msiexec ") + L" -x" + L" " + TOLV_MAIN_PRODUCT_CODE + L" -q";
    ChildExit child;
    child.ran = StartAndWait(commandLine, /*hidden=*/false, kPathUnits, SystemFolder() + L"\\msiexec.exe", &child.exitCode);
    JudgeRemovalStep(L"msiexec -x", child, /*packageRemoval=*/true);
}

bool CopyForUninstaller(const std::wstring& source, const std::wstring& destination) {
    if (destination.size() + 1 > kPathUnits) {
        DiagnosticLog::Write(L"temporary path too long: " + LogQuote(destination));
        return false;
    }
    return UninstallerHandOver::CopyBeside(source, destination);
}

bool CopyHandOverFiles(const std::vector<std::wstring>& sources, const std::wstring& temp) {
    for (size_t i = 0; i < sources.size(); ++i)
        if (!CopyForUninstaller(sources[i], temp + L"\\" + kHandOverFiles[i].temporaryName)) return false;
    return true;
}

// The uninstaller acts on the folder it is given, never on one a machine-wide key names.
std::wstring UninstallerParameters(const wchar_t* mode) { return UninstallerHandOver::Parameters(mode, TargetDir); }

// The files a setup program run from the installed folder keeps open: its own program and its
// resource library. Windows lets a running program's files be renamed, not deleted.
struct RunningFile {
    std::wstring installed;
    std::wstring aside;
};

// Moves the running files into the temporary folder, so the uninstaller can empty the installed
// folder while this program waits for it and ends with its exit code. False (with every file
// back in place) where a file cannot be moved, for example to another drive.
bool MoveRunningFilesAside(const std::wstring& temp, std::vector<RunningFile>& moved) {
    const std::wstring prefix = temp + L"\\TolvSetup-" + DecimalText(GetCurrentProcessId()) + L"-";
    for (const std::wstring& installed : {ModuleFilePath(), TargetDir + L"\\IntallerRes.dll"}) {
        RunningFile file{installed, prefix + installed.substr(installed.find_last_of(L'\\') + 1)};
        if (!MoveFileExW(file.installed.c_str(), file.aside.c_str(), MOVEFILE_REPLACE_EXISTING)) {
            DiagnosticLog::WriteError(L"cannot move " + LogQuote(file.installed) + L" aside", GetLastError());
            for (const RunningFile& back : moved) MoveFileExW(back.aside.c_str(), back.installed.c_str(), 0);
            moved.clear();
            return false;
        }
        moved.push_back(file);
    }
    DiagnosticLog::Write(L"the running setup program and its resource library moved aside to " + LogQuote(temp + L"\\"));
    return true;
}

// After a complete removal the moved files go at the next restart, as the uninstaller's own
// copy does; after a refused or partial one they go back, so the installation stays whole.
void SettleRunningFiles(const std::vector<RunningFile>& moved, bool removed) {
    for (const RunningFile& file : moved) {
        if (removed ? MoveFileExW(file.aside.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT)
                    : MoveFileExW(file.aside.c_str(), file.installed.c_str(), 0))
            continue;
        DiagnosticLog::WriteError(L"cannot " + std::wstring(removed ? L"schedule the removal of " : L"put back ") +
                                      LogQuote(file.aside),
                                  GetLastError());
    }
}

// The uninstaller decides before anything is touched: it plans the removal and says whether
// it would refuse it (no installation of the product there, a log that is not the setup
// program's, a folder that must not go). Only then are the product's programs run.
bool UninstallerAccepts(const std::wstring& uninstaller) {
    DWORD exitCode = kExitFatalFailure;
    if (UninstallerHandOver::Start(uninstaller, UninstallerParameters(L"/quiet /check"), /*wait=*/true,
                                   L"the uninstaller's check", exitCode) != UninstallerHandOver::Outcome::Ended)
        return false;
    if (exitCode == kExitSuccess || exitCode == kExitRestartRequired) return true;
    DiagnosticLog::Write(L"the uninstaller refuses to remove " + LogQuote(TargetDir) +
                         L" (its log tells why): nothing is run or removed");
    g_uninstallExitCode = static_cast<int>(exitCode);
    return false;
}

// Hands over to the uninstaller in the temporary folder: true when it was started (and, where
// the run waits for it, it removed everything).
bool HandOver(const std::wstring& temp) {
    const std::wstring uninstaller = temp + L"\\TUninstall.exe";
    // A quiet run shows nothing and waits for the outcome. Run from the folder that is to go,
    // it first moves its own open files out of it; where it cannot, it ends at once and the
    // uninstaller's own log tells the rest.
    const bool quiet = IsQuietMode();
    std::vector<RunningFile> moved;
    const bool wait = quiet && (!RunsFromInstalledFolder() || MoveRunningFilesAside(temp, moved));
    DWORD exitCode = kExitFatalFailure;
    const UninstallerHandOver::Outcome outcome = UninstallerHandOver::Start(
        uninstaller, UninstallerParameters(quiet ? L"/quiet /norestart" : L"/norestart"), wait, L"uninstaller", exitCode);
    if (outcome == UninstallerHandOver::Outcome::NotStarted) {
        SettleRunningFiles(moved, /*removed=*/false);
        return false;
    }
    if (outcome == UninstallerHandOver::Outcome::Ended) {
        g_uninstallExitCode = static_cast<int>(exitCode);
        const bool removed = g_uninstallExitCode == kExitSuccess || g_uninstallExitCode == kExitRestartRequired;
        SettleRunningFiles(moved, removed);
        return removed;
    }
    g_uninstallExitCode = kExitSuccess;
    if (quiet)
        DiagnosticLog::Write(L"not waited for the uninstaller; its log is " + LogQuote(temp + L"\\" + kUninstallerLogName));
    return true;
}
}  // namespace

int UninstallExitCode() {
    if (g_removalStepFailed) return kExitFatalFailure;
    if (g_uninstallExitCode == kExitSuccess && RestartNeeded) return kExitRestartRequired;
    return g_uninstallExitCode;
}

int RunUninstall() {
    DiagnosticLog::Write(L"uninstall sequence for " + LogQuote(TargetDir));
    g_uninstallExitCode = kExitFatalFailure;
    g_removalStepFailed = false;
    std::vector<std::wstring> sources;
    if (!HoldsInstallation(TargetDir, sources)) return 0;
    const std::wstring temp = TemporaryFolderPath();
    if (temp.empty()) {
        DiagnosticLog::Write(L"no temporary folder: the uninstaller cannot be started; nothing is run or removed");
        return 0;
    }
    if (!CopyHandOverFiles(sources, temp) || !UninstallerAccepts(temp + L"\\TUninstall.exe")) return 0;

    // The wait window is for a person; a quiet run shows no window at all.
    std::optional<UninstallWaitWindow> waitWindow;
    if (!IsQuietMode()) waitWindow.emplace();

    if (!RunHiddenCommand(TargetDir + L"\\tolv.exe", L" -UnRegserver -nologo")) ShowRegisterFailure(L"tolv.exe");
    ChildExit sideComponent;
    if (!RunHiddenCommand(TargetDir + L"\\kvrunist.exe", L" /S", &sideComponent)) ShowRegisterFailure(L"kvrunist.exe");
    JudgeRemovalStep(L"kvrunist.exe /S", sideComponent, /*packageRemoval=*/false);
    RemoveMainPackage();

    if (waitWindow) waitWindow->Close();
    return HandOver(temp) ? 1 : 0;
}
