#pragma once
// The installation decided before anything is touched: from the request and the machine, the
// ordered steps, each with its program, arguments, window, success rule and whether its
// failure ends the installation. The wizard's worker, the quiet install and the medium check
// run or list the same plan; where the wizard and the quiet install differ, the builder says so
// in one place.
#include "config/InstallRequest.h"
#include "engine/ChildExitCodes.h"

#include <string>
#include <vector>

// What a step does.
enum class StepAction {
    WriteSetupKey,          // the setup registry key: the destination for the sub-installers
    RecordDestination,      // note what the destination holds, make it, secure the record
    RunQuietRedist,         // Q path Q " -q -norestart", hidden
    RunPassivePackage,      // Q path Q " -passive -norestart"
    RunMsiPackage,          // a Windows Installer package, in-process
    RunSideComponent,       // Q path Q " /S /D=" destination
    CopySetupFiles,         // Setup.exe, IntallerRes.dll, TUninstall.exe, Setup.ini into the destination
    RecordComponentChoice,  // the choice into the copied Setup.ini
    WriteManifest,          // what the installation added, for a roll-back and the removal
    InstallShellExtension,  // dwgthumb.dll into the common files folder, registered
    CheckInstallLog,        // every install.log entry was written
    RunHiddenCommand,       // Q path Q arguments, hidden; a missing program is skipped
    RunSettingsTool,        // the settings tool with the product properties
    RegisterUninstallEntry, // the entry in the list of installed programs, shortcuts where asked
    StoreInstallLogDigest,  // install.log's digest into the setup key
    DeleteUninstExe,        // an uninst.exe a sub-installer left behind
};

// How a failed step is told in the wizard: text 2033 or text 2017 after the name.
enum class FailureBox { Install, Register };

struct InstallStep {
    StepAction action;
    std::wstring name;        // what the failure box and the log call it, e.g. "tolv_help.exe"
    std::wstring program;     // full path of the program, package or DLL; empty for an action
    std::wstring arguments;   // after the quoted path, each piece with its own blank
    bool hidden = false;      // the child's window is hidden
    SuccessRule rule = SuccessRule::Standard;  // with 0, 3010 and 1641 (a restart asked)
    bool judgesExitCode = false;  // false: an error code is a warning of the run, not a failure
    bool fatal = false;       // a failure ends the installation (and rolls back)
    bool warnsOnFailure = false;  // not fatal, but the run's last log line names it
    FailureBox box = FailureBox::Install;
    bool warnsWithRegistryBox = false;  // its warning is told with text 2003: a registry key not made
    bool beginsProgress = false;  // the page's bar is told when it begins
    bool endsProgress = false;    // and when it has run
    const wchar_t* mediumFolder = nullptr;  // "Msi" or "files" for a program or package of the medium
    const wchar_t* note = L"";  // when or why, for the medium check's report
    int component = 0;          // the component (sub<i>) whose item it is; 0: none
};

// The file below the setup folder that the step runs, e.g. "Msi\msxml6.msi"; empty for others.
std::wstring MediumFile(const InstallStep& step);

// What the plan needs to know of the machine.
struct InstallMachine {
    std::wstring setupFolder;
    bool windows64 = false;
    bool windowsInstallerRegistered = true;
};

class InstallPlan {
public:
    // The steps in order. In the wizard the Remove choice has none: the removal is not an
    // installation.
    static std::vector<InstallStep> Build(const InstallRequest& request, const InstallMachine& machine);

    // The machine this program runs on, with the medium of the setup folder.
    static InstallMachine ThisMachine();

    // Setup.exe, IntallerRes.dll, TUninstall.exe and Setup.ini as the copy step places them:
    // source below the setup folder, name in the destination.
    struct SetupFile {
        const wchar_t* source;
        const wchar_t* destination;
    };
    static constexpr int kSetupFileCount = 4;
    static const SetupFile kSetupFiles[kSetupFileCount];

    // What an action does, in words, for the plan's listing.
    static const wchar_t* ActionText(StepAction action);
};

// The items of a component's package list ("a.msi;b.exe"): split at ";" where one occurs
// after the first character; a leading ";" keeps the rest whole.
std::vector<std::wstring> SplitPackageItems(const std::wstring& package);
// Items ending in ".exe" (exactly, case-sensitive) are programs; others are packages.
bool IsProgramItem(const std::wstring& item);
