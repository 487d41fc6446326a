#include "app/TolvInstallerApp.h"

#include "app/ElevatedRestart.h"
#include "app/MediumCheck.h"
#include "app/ModeEntryPoints.h"
#include "app/QuietInstallLog.h"
#include "config/EnvironmentProbes.h"
#include "config/InstallRequest.h"
#include "config/SetupConfig.h"
#include "config/SetupEnvironment.h"
#include "engine/ChildExitCodes.h"
#include "engine/MsiRunner.h"
#include "engine/QuietInstall.h"
#include "engine/TargetDirCheck.h"
#include "framework/DiagnosticLog.h"
#include "framework/MessageBoxLog.h"
#include "framework/ModulePath.h"
#include "framework/SafeDllLoading.h"
#include "framework/ShellManager.h"
#include "framework/StartupClock.h"
#include "framework/StringTools.h"
#include "framework/TextFormat.h"
#include "texts/ExitCodes.h"
#include "texts/LocalizedText.h"

#include <commctrl.h>
#include <algorithm>

// The handle that was current before the resource library took over; null until PrepareFramework
// has run, and ExitInstance restores it only when it is set.
HINSTANCE SavedResourceHandle = nullptr;
HMODULE ResourceModule = nullptr;
// Held from CreateSingleInstanceMutex until CleanUp; while this handle is open, a second setup
// finds the name taken.
HANDLE SetupMutex = nullptr;

namespace {
// Spelled out here and shown as it stands, unlike the other refusals, which go through
// ResolveText.
const wchar_t kMissingConfigurationText[] = L"Error:The lack of configuration file :Setup.ini";

const wchar_t kHelpText[] =
    L"Setup [switch=value ...]\n\n"
    L"Without switches the setup wizard opens (the maintenance wizard where the product is installed).\n"
    L"Any switch below turns quiet mode on, unless quiet=0 is given.\n\n"
    L"quiet=1\tinstall or uninstall without pages\n"
    L"quiet=0\tshow the wizard even with other switches\n"
    L"Uninstall=1\tuninstall quietly instead of installing\n"
    L"TARGETDIR=folder\tdestination folder; for Uninstall=1 the installed folder\n"
    L"NUM=n\tproduct setting for a quiet install\n"
    L"SHORTCUTS=1\ta quiet install also makes the wizard's shortcuts\n"
    L"LOG=file\twrite the diagnostic log to this file (does not turn quiet mode on)\n"
    L"/check\tcheck the medium: report what it lacks, install nothing (exit code 0 when complete)\n"
    L"/?\tshow this help\n\n"
    L"Exit codes: 0 success, 3010 success (a restart is needed), 1602 cancelled by the user, 1603 failed,\n"
    L"1618 another setup is running.";

std::wstring OsVersionText() {
    DWORD version = GetVersion();
    return DecimalText(version & 0xFF) + L"." + DecimalText((version >> 8) & 0xFF) + L" build " +
           DecimalText(version < 0x80000000 ? (version >> 16) : 0);
}

// The log's last line, in one fixed form that deployment tools parse:
//   result: <outcome word>; exit code <n>; warnings: none | <child> (exit code <n>), ...
// The warnings say what went wrong where nothing failed: the children whose error was not fatal.
std::wstring ResultLine(int exitCode) {
    const std::wstring warnings = ChildWarningSummary();
    return std::wstring(L"result: ") + OutcomeWord(exitCode) + L"; exit code " + DecimalText(exitCode) +
           (warnings.empty() ? L"; warnings: none" : warnings);
}

// For the log only. It must follow the same choice as RunChosenMode; uninstall has no influence
// unless the run is quiet.
std::wstring ModeName(bool quiet, bool uninstall) {
    if (quiet) return uninstall ? L"quiet uninstall" : L"quiet install";
    return ProductInstalled ? L"maintenance wizard" : L"install wizard";
}
}  // namespace

CTolvInstallerApp::CTolvInstallerApp() = default;

// Defined here because the header only forward-declares CShellManager, and unique_ptr needs the
// complete type to delete it.
CTolvInstallerApp::~CTolvInstallerApp() = default;

BOOL CTolvInstallerApp::InitInstance() {
    OpenDiagnosticLog();
    StartupClock::PhaseDone(L"program start and diagnostic log");
    PrepareFramework();
    if (ShowHelpWhenAsked()) return FALSE;
    if (RunMediumCheckWhenAsked()) return FALSE;
    // Quiet mode must be known before the first check that can show a box.
    ReadSwitches();
    StartupClock::PhaseDone(L"command line");

    Is64BitOs = DetectIs64BitOs();
    DiagnosticLog::Write(std::wstring(L"64-bit Windows: ") + (Is64BitOs ? L"yes" : L"no"));

    if (!PassStartupChecks()) {
        CleanUp();
        return FALSE;
    }
    CGlobalUtils::DetectInstalledProduct();
    StartupClock::PhaseDone(L"installed-product probe");
    if (!CheckBuildConflict()) {
        CleanUp();
        return FALSE;
    }
    RunChosenMode();
    CleanUp();
    return FALSE;
}

// Administrator rights, the single instance, the product not running and Setup.ini, in this
// order; each phase's time goes to the diagnostic log.
bool CTolvInstallerApp::PassStartupChecks() {
    if (!CheckAdministrator()) return false;
    StartupClock::PhaseDone(L"elevation check");
    if (!CreateSingleInstanceMutex()) return false;
    StartupClock::PhaseDone(L"single-instance mutex");
    if (!WaitUntilProductClosed()) return false;
    StartupClock::PhaseDone(L"running-product probe");
    if (!ReadConfiguration()) return false;
    StartupClock::PhaseDone(L"configuration");
    return true;
}

int CTolvInstallerApp::ExitInstance() {
    FreeMsiLibrary();
    if (SavedResourceHandle) AfxSetResourceHandle(SavedResourceHandle);
    int code = CWinApp::ExitInstance();
    DiagnosticLog::Write(ResultLine(code));
    DiagnosticLog::Close();
    return code;
}

void CTolvInstallerApp::OpenDiagnosticLog() {
    switches_ = ReadCommandLineSwitches(GetCommandLineW());
    std::wstring path = switches_.logPath.empty() ? DiagnosticLog::DefaultPath() : switches_.logPath;
    // The log may lie on a drive without a disk: a quiet run must not wait on the system's box.
    if (switches_.quiet) SuppressSystemErrorBoxes();
    DiagnosticLog::Open(path);
    DiagnosticLog::Write(L"command line " + LogQuote(GetCommandLineW()));
    DiagnosticLog::Write(L"Windows " + OsVersionText() + L", DLL search restricted to the system folder: " +
                         (IsDllSearchRestricted() ? L"yes" : L"no"));
}

void CTolvInstallerApp::PrepareFramework() {
    AfxInitRichEdit2();
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_WIN95_CLASSES;
    InitCommonControlsEx(&controls);
    CWinApp::InitInstance();
    StartupClock::PhaseDone(L"rich edit and common controls");

    SavedResourceHandle = AfxGetResourceHandle();
    ResourceModule = LoadResourceLibrary();
    DWORD loadError = GetLastError();
    if (ResourceModule) AfxSetResourceHandle(ResourceModule);
    DiagnosticLog::Write(L"resource library " + LogQuote(ResourceLibraryPath()) +
                         (ResourceModule ? L" loaded"
                                         : L" not loaded, error " + DecimalText(loadError) +
                                               L": built-in English texts are used"));
    StartupClock::PhaseDone(L"resource library");
    shellManager_ = std::make_unique<CShellManager>();
    StartupClock::PhaseDone(L"shell manager (OLE)");
}

bool CTolvInstallerApp::ShowHelpWhenAsked() {
    // The program path is cut off first and whole words are compared, so "/?" counts only as a
    // separate argument, not as part of a longer one.
    std::vector<std::wstring> words = SplitCommandLineWords(StripProgramPath(GetCommandLineW()));
    if (std::find(words.begin(), words.end(), L"/?") == words.end()) return false;
    AfxMessageBox(kHelpText, MB_OK | MB_ICONINFORMATION);
    Finish(kExitSuccess, L"help shown");
    return true;
}

// Before the checks that show boxes: the check needs no rights, no single instance, and must
// not wait for anybody.
bool CTolvInstallerApp::RunMediumCheckWhenAsked() {
    if (!MediumCheck::IsAsked(GetCommandLineW())) return false;
    int exitCode = MediumCheck().Run();
    Finish(exitCode, exitCode == kExitSuccess ? L"medium check: complete" : L"medium check: the medium is incomplete");
    CleanUp();
    return true;
}

bool CTolvInstallerApp::CheckAdministrator() {
    const int runAsAdministrator = CGlobalUtils::IsRunAsAdministrator();
    if (runAsAdministrator) {
        DiagnosticLog::Write(L"administrator rights: yes");
        return true;
    }
    const int nonElevatedAdministrator = CGlobalUtils::IsNonElevatedAdministrator();
    // IsRestartedCopy is asked only for an administrator without elevation. The flag lets Decide
    // tell a copy that was already restarted from a first start, which matters for not restarting
    // over and over.
    const bool restartedCopy = nonElevatedAdministrator && ElevatedRestart::IsRestartedCopy();
    DiagnosticLog::Write(std::wstring(L"administrator rights: no") +
                         (nonElevatedAdministrator ? L", an administrator's token without elevation" : L"") +
                         (restartedCopy ? L", already restarted for elevation" : L""));
    switch (ElevatedRestart::Decide(runAsAdministrator, nonElevatedAdministrator, quiet_, restartedCopy)) {
    case AdministratorVerdict::Proceed: return true;
    // False even when the elevated copy succeeded: the copy has done the whole run, and this
    // process must not go on to install as well.
    case AdministratorVerdict::RestartElevated: RestartElevated(); return false;
    case AdministratorVerdict::Refuse: break;
    }
    RefuseWithoutRights(kExitFatalFailure, L"no administrator rights");
    return false;
}

// Runs before the single-instance mutex exists, so the elevated copy is not turned away as a
// second setup; this process only waits and hands on the copy's exit code.
void CTolvInstallerApp::RestartElevated() {
    const std::wstring parameters = StripProgramPath(GetCommandLineW());
    DiagnosticLog::Write(L"restarting elevated: " + LogQuote(ModuleFilePath()) + L" with parameters " + LogQuote(parameters));
    ElevatedRestart restart;
    if (restart.Run(parameters)) {
        DiagnosticLog::Write(L"the elevated copy ended with exit code " + DecimalText(restart.ExitCode()));
        Finish(static_cast<int>(restart.ExitCode()), L"the elevated copy ran the setup");
        return;
    }
    const DWORD error = restart.Error();
    if (error == ERROR_CANCELLED) {
        DiagnosticLog::Write(L"the elevation prompt was declined");
        RefuseWithoutRights(ElevatedRestart::ExitCodeWhenNotStarted(error), L"the user declined elevation");
    } else {
        DiagnosticLog::WriteError(L"the elevated copy could not be started", error);
        RefuseWithoutRights(ElevatedRestart::ExitCodeWhenNotStarted(error), L"no administrator rights");
    }
}

void CTolvInstallerApp::RefuseWithoutRights(int exitCode, const wchar_t* outcome) {
    AfxMessageBox(ResolveText(Texts::NoAdministratorRights).c_str(), MB_OK);
    Finish(exitCode, outcome);
}

bool CTolvInstallerApp::CreateSingleInstanceMutex() {
    std::wstring name = ResolveText(Texts::SingleInstanceMutexName);
    SetupMutex = CreateMutexW(nullptr, TRUE, name.c_str());
    // CreateMutexW returns a usable handle even when the name already exists, so only the last
    // error tells the two cases apart, and it must be read before any other call. In the "exists"
    // case CleanUp still closes the handle.
    if (GetLastError() != ERROR_ALREADY_EXISTS) {
        DiagnosticLog::Write(L"single-instance mutex " + LogQuote(name) + L" created");
        return true;
    }
    DiagnosticLog::Write(L"single-instance mutex " + LogQuote(name) + L" exists: another setup is running");
    AfxMessageBox(ResolveText(Texts::AnotherInstanceRunning).c_str(), MB_OK);
    Finish(kExitAnotherSetupRunning, L"another instance is running");
    return false;
}

bool CTolvInstallerApp::WaitUntilProductClosed() {
    for (;;) {
        DWORD processId = CGlobalUtils::FindRunningProduct();
        if (processId == 0) {
            DiagnosticLog::Write(L"tolv.exe is not running");
            return true;
        }
        DiagnosticLog::Write(L"tolv.exe is running, process " + DecimalText(processId));
        if (AfxMessageBox(ResolveText(Texts::ProductRunning).c_str(), MB_RETRYCANCEL) != IDRETRY) {
            Finish(kExitUserCancelled, L"the product is running and the user cancelled");
            return false;
        }
    }
}

bool CTolvInstallerApp::ReadConfiguration() {
    if (CGlobalUtils::ReadSetupConfig()) return true;
    DiagnosticLog::Write(L"no Setup.ini in " + LogQuote(ModuleFolder()));
    AfxMessageBox(kMissingConfigurationText, MB_OK);
    Finish(kExitFatalFailure, L"configuration file missing");
    return false;
}

bool CTolvInstallerApp::CheckBuildConflict() {
    DiagnosticLog::Write(L"build check: Is64BitOs " + DecimalText(Is64BitOs) + L", WOW64 " + DecimalText(WOW64) +
                         L", ProductInstalled " + DecimalText(ProductInstalled) + L", InstalledIs64Bit " +
                         DecimalText(InstalledIs64Bit));
    if (Is64BitOs == 0 && WOW64 == 1) {
        AfxMessageBox(ResolveText(Texts::Product64BitOn32BitOs).c_str(), MB_OK);
        Finish(kExitFatalFailure, L"the 64-bit product cannot be installed on a 32-bit Windows");
        return false;
    }
    const TextEntry* conflict = nullptr;
    if (ProductInstalled == 1 && WOW64 == 0 && Is64BitOs == 1 && InstalledIs64Bit == 1)
        conflict = &Texts::Conflict64BitInstalled;
    else if (ProductInstalled == 1 && WOW64 != 0 && InstalledIs64Bit == 0)
        conflict = &Texts::Conflict32BitInstalled;
    if (!conflict) return true;

    std::wstring text = FormatText(L"%s%s", {ResolveText(*conflict), ResolveText(Texts::ConfirmUninstall)});
    if (AskBeforeRemoving(nullptr, text.c_str(), ProductName.c_str(), MB_YESNO) != IDYES) {
        // Nobody answered a quiet run's question: the run did not do what it was started for.
        if (quiet_)
            Finish(kExitFatalFailure, L"build conflict, quiet mode does not remove the installed build");
        else
            Finish(kExitUserCancelled, L"build conflict, the user kept the installed build");
        return false;
    }
    if (RunUninstall()) {
        Finish(UninstallExitCode(), L"build conflict, the installed build is being removed");
    } else {
        AfxMessageBox(ResolveText(Texts::UninstallFailed).c_str(), MB_OK);
        Finish(UninstallExitCode(), L"build conflict, removing the installed build failed");
    }
    return false;
}

void CTolvInstallerApp::ReadSwitches() {
    // The diagnostic log's own switch is not one of the product's: it never turns quiet mode on.
    CommandLineMap = switches_.map;
    for (const auto& pair : CommandLineMap) DiagnosticLog::Write(L"switch " + pair.first + L"=" + LogQuote(pair.second));
    // Any switch means quiet unless quiet=0; the map then holds "quiet" (empty where not given).
    quiet_ = switches_.quiet;
    if (quiet_) CommandLineMap[L"quiet"];
    SetQuietMode(quiet_);
    DiagnosticLog::Write(std::wstring(L"quiet run: ") + (quiet_ ? L"yes, no box waits for an answer" : L"no"));
}

void CTolvInstallerApp::RunChosenMode() {
    const bool quiet = quiet_;
    const bool uninstall = switches_.uninstall;
    DiagnosticLog::Write(L"mode: " + ModeName(quiet, uninstall));

    // An empty folder switch names no folder: refused rather than taken as the default one.
    if (quiet && switches_.targetDirEmpty) {
        DiagnosticLog::Write(L"destination TARGETDIR= refused: it names no folder; nothing was written or started");
        Finish(kExitFatalFailure, uninstall ? L"uninstall refused" : L"installation refused");
        return;
    }
    if (uninstall) {
        if (switches_.hasTargetDir) {
            // The same spelling names the same folder for the removal as for the installation.
            std::wstring folder = switches_.targetDir;
            if (!CheckQuietTargetDir(folder, L"installed folder")) {
                Finish(kExitFatalFailure, L"uninstall refused: nothing was run or removed");
                return;
            }
            ChooseTargetDir(folder);
        }
        DiagnosticLog::Write(L"installed folder " + LogQuote(TargetDir));
        int removed = RunUninstall();
        Finish(UninstallExitCode(), removed ? L"uninstaller started" : L"uninstall failed");
    } else if (quiet) {
        int installed = RunQuietInstall();
        // The children's own results are not looked at, so a destination that could not be
        // made would otherwise end as a success: the exit code says what is on the disk.
        if (installed && !CGlobalUtils::PathExists(TargetDir)) {
            Finish(kExitFatalFailure, L"installation failed: the destination folder was not created");
        } else if (!installed) {
            Finish(kExitFatalFailure, L"installation failed");
        } else {
            Finish(RestartNeeded ? kExitRestartRequired : kExitSuccess,
                   RestartNeeded ? L"installed, a restart is needed" : L"installed");
        }
    } else {
        SetExitCode(kExitFatalFailure);  // a chain sets its own outcome
        if (ProductInstalled == 0)
            RunInstallWizard();
        else
            RunMaintenanceWizard();
        DiagnosticLog::Write(L"wizard ended");
    }
}

// The request of this run's switches: the destination and NUM they give, Setup.ini's otherwise.
// The pages' rules hold here too, before anything is written or started. A refused destination
// is not rolled back: the setup key may still name an earlier installation.
int CTolvInstallerApp::RunQuietInstall() {
    InstallRequest request = CurrentInstallRequest(true, switches_.shortcuts);
    if (switches_.hasTargetDir) request.destination = switches_.targetDir;
    if (switches_.hasNum) request.num = switches_.num;
    DiagnosticLog::Write(L"quiet install to " + LogQuote(request.destination) + L", NUM " + DecimalText(request.num));
    if (!CheckQuietTargetDir(request.destination)) {
        DiagnosticLog::Write(L"quiet install stopped: the destination is refused, nothing was written or started");
        return 0;
    }
    ChooseTargetDir(request.destination);
    QuietInstallLog log;
    return ::RunQuietInstall(request, log);
}

// Can be called more than once: the mutex handle is set to null after closing and the shell
// manager is reset. Closing the last handle removes the mutex name, so another setup can start.
void CTolvInstallerApp::CleanUp() {
    FreePackages();
    if (SetupMutex) {
        CloseHandle(SetupMutex);
        SetupMutex = nullptr;
    }
    shellManager_.reset();
}

// Endings outside the wizard chains go through here, which keeps the exit code and the logged
// outcome in step; the last call wins.
void CTolvInstallerApp::Finish(int exitCode, const wchar_t* outcome) {
    SetExitCode(exitCode);
    DiagnosticLog::Write(std::wstring(L"outcome: ") + outcome);
}
