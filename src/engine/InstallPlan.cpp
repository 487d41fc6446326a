/*
 * Turns a request and a few facts about the machine into a list of steps, and runs none of them.
 * Build appends the steps through a PlanWriter, and small helpers then mark each one with how its
 * failure counts. The position in the list is the order of execution, and later steps rely on what
 * earlier ones left in the destination. StepRunner in InstallSequence.cpp carries the list out and
 * reads the flags set here. The text helpers at the end split package lists and name files of the
 * medium.
 */
#include "engine/InstallPlan.h"

#include "config/SetupEnvironment.h"

#include <objbase.h>

namespace {
enum class Window { Shown, Hidden };
enum class Progress { None, Reported };

// Collects the steps in call order. The request is held by reference and must outlive the writer;
// the setup folder is copied.
class PlanWriter {
public:
    PlanWriter(const InstallRequest& request, const InstallMachine& machine)
        : request_(request), setupFolder_(machine.setupFolder) {}

    // A program of the medium that the installation waits for.
    InstallStep& Program(StepAction action, const wchar_t* folder, const wchar_t* name, const wchar_t* arguments,
                         Window window, Progress progress) {
        InstallStep& step = Action(action, name);
        // The pointer itself is stored, so the folder must be a literal or live as long as the
        // step. It is set before the next line because MediumFile reads it: "Msi" and "msxml6.msi"
        // give "Msi\msxml6.msi" below the setup folder.
        step.mediumFolder = folder;
        step.program = setupFolder_ + L"\\" + MediumFile(step);
        step.arguments = arguments;
        step.hidden = window == Window::Hidden;
        // One step both begins and ends its own progress here; the copy step in Build instead
        // begins a span that a later step ends.
        step.beginsProgress = step.endsProgress = progress == Progress::Reported;
        return step;
    }
    // A program the sub-installers placed in the destination.
    InstallStep& Installed(const wchar_t* name, const wchar_t* arguments) {
        // Exit codes are not judged unless a caller adds JudgedBy, so even a fatal step of this
        // kind fails only when its program cannot be started.
        InstallStep& step = Action(StepAction::RunHiddenCommand, name);
        step.program = request_.destination + L"\\" + name;
        step.arguments = arguments;
        step.hidden = true;
        return step;
    }
    // The reference points into the vector and is valid only until the next step is added, which
    // may move the elements. Callers finish setting a step's fields before they add another.
    InstallStep& Action(StepAction action, const wchar_t* name) {
        steps_.emplace_back();
        InstallStep& step = steps_.back();
        step.action = action;
        step.name = name;
        return step;
    }
    // Moves the list out, so it is the last call on a writer.
    std::vector<InstallStep> Steps() { return std::move(steps_); }

private:
    const InstallRequest& request_;
    std::wstring setupFolder_;
    std::vector<InstallStep> steps_;
};

// Returns the same step, so that calls can be nested and a note or component number set on the
// result.
InstallStep& Fatal(InstallStep& step, FailureBox box = FailureBox::Install) {
    step.fatal = true;
    step.box = box;
    return step;
}

// Makes an exit code that the rule does not accept a failure of the step. Without it, RunProgram
// only warns of such a code and goes on, even when the step is fatal.
InstallStep& JudgedBy(InstallStep& step, SuccessRule rule) {
    step.judgesExitCode = true;
    step.rule = rule;
    return step;
}

const wchar_t kPassive[] = L" -passive -norestart";
const wchar_t kQuietRedist[] = L" -q -norestart";
const wchar_t kSideComponentNote[] = L"side component; before files\\tolv_global.exe when installing again";

InstallStep& AddSubInstaller(PlanWriter& plan, const wchar_t* name) {
    return Fatal(JudgedBy(plan.Program(StepAction::RunPassivePackage, L"files", name, kPassive, Window::Shown,
                                       Progress::Reported),
                          SuccessRule::Standard));
}

// The side component's installer runs once in every mode: before the sub-installers when
// installing again, after them on a fresh install. Its failure is a warning.
void AddSideComponent(PlanWriter& plan, const InstallRequest& request) {
    const wchar_t* name = request.install64BitBuild ? L"kvrinst_x64.exe" : L"kvrinst_x86.exe";
    // The destination follows /D= without quotes: C:\Tolv gives " /S /D=C:\Tolv". The step copies
    // this local string, so it need not outlive the call.
    const std::wstring arguments = L" /S /D=" + request.destination;
    plan.Program(StepAction::RunSideComponent, L"files", name, arguments.c_str(), Window::Shown, Progress::None).note =
        kSideComponentNote;
}

// Every selected component's items in list order: a program's failure is fatal, a package's
// is a warning.
void AddComponents(PlanWriter& plan, const InstallRequest& request) {
    for (size_t i = 0; i < request.components.size(); ++i) {
        const PackageEntry& component = request.components[i];
        // Only the value 1 selects a component; with anything else its items are left out.
        if (component.check != 1) continue;
        for (const std::wstring& item : SplitPackageItems(component.package)) {
            if (IsProgramItem(item)) {
                // Components are numbered from 1, since 0 means that a step belongs to none. Index
                // 0 becomes 1, matching the section sub1 to which RecordComponentChoice writes the
                // same entry.
                AddSubInstaller(plan, item.c_str()).component = static_cast<int>(i) + 1;
                continue;
            }
            // Not marked fatal, so the sequence goes on after a failed package, and warnsOnFailure
            // makes RunPackage report it. RunPackage names a fatal package step as the XML parser
            // in its reason, which would be wrong for these.
            InstallStep& package =
                plan.Program(StepAction::RunMsiPackage, L"Msi", item.c_str(), L"", Window::Shown, Progress::Reported);
            package.component = static_cast<int>(i) + 1;
            package.warnsOnFailure = true;
        }
    }
}

bool IsReinstall(const InstallRequest& request) {
    return request.maintenanceChoice == kMaintenanceChange || request.maintenanceChoice == kMaintenanceInstallAgain;
}
}  // namespace

std::vector<InstallStep> InstallPlan::Build(const InstallRequest& request, const InstallMachine& machine) {
    const bool wizard = !request.quiet;
    const bool fresh = request.maintenanceChoice == kMaintenanceFreshInstall;
    PlanWriter plan(request, machine);
    // With an empty list RunInstallSequence runs nothing and still reports success.
    if (wizard && request.maintenanceChoice == kMaintenanceRemove) return plan.Steps();

    // The wizard's progress page writes the setup key before its worker starts.
    if (request.quiet) plan.Action(StepAction::WriteSetupKey, L"the setup registry key").warnsWithRegistryBox = true;
    // Must precede the first child program, or files that program wrote would count as the user's
    // own. The runner also clears InstallLogEntryLost here and notes whether uninst.exe exists;
    // the log checks and the last step depend on both.
    Fatal(plan.Action(StepAction::RecordDestination, request.destination.c_str()));
    // The Windows Installer update: only the wizard looks whether it is needed.
    if (wizard && !machine.windowsInstallerRegistered)
        Fatal(JudgedBy(plan.Program(StepAction::RunQuietRedist, L"Msi", L"WindowsInstaller-KB893803-v2-x86.exe",
                                    kQuietRedist, Window::Hidden, Progress::Reported),
                       SuccessRule::Standard))
            .note = L"only where Windows Installer is not registered";
    // The runtimes: a newer one already there (1638) is what their installer wanted.
    if (!request.install64BitBuild)
        Fatal(JudgedBy(plan.Program(StepAction::RunQuietRedist, L"Msi", L"vcredist_x86_10.exe", kQuietRedist,
                                    Window::Hidden, Progress::Reported),
                       SuccessRule::NewerVersionIsSuccess));
    // Not an alternative to the step above: a 32-bit build on 64-bit Windows gets both runtimes,
    // x86 first, while a 64-bit build there gets only the x64 one.
    if (machine.windows64)
        Fatal(JudgedBy(plan.Program(StepAction::RunQuietRedist, L"Msi", L"vcredist_x64_10.exe", kQuietRedist,
                                    Window::Hidden, Progress::Reported),
                       SuccessRule::NewerVersionIsSuccess));
    // The XML parser: the 32-bit one may already be part of Windows, so only the quiet install
    // stops on it; the 64-bit one is needed.
    InstallStep& parser = plan.Program(StepAction::RunMsiPackage, L"Msi",
                                       request.install64BitBuild ? L"msxml6_x64.msi" : L"msxml6.msi", L"", Window::Shown,
                                       Progress::Reported);
    // Leaves one case where a failed parser does not end the run: the wizard installing the 32-bit
    // build. The reference is still good, as no step was added since.
    if (request.install64BitBuild || request.quiet) Fatal(parser);

    if (IsReinstall(request)) AddSideComponent(plan, request);
    AddSubInstaller(plan, L"tolv_global.exe");
    AddSubInstaller(plan, L"tolv_local.exe");
    AddComponents(plan, request);
    AddSubInstaller(plan, L"tolv_help.exe");
    AddSubInstaller(plan, L"tolv_encryption.exe");
    if (fresh) AddSideComponent(plan, request);

    // In the wizard the progress begun here stays open until the last step, which ends it, so the
    // steps between need no flags of their own. RecordComponentChoice has to follow, because it
    // edits the Setup.ini that this step places.
    InstallStep& copy = Fatal(plan.Action(StepAction::CopySetupFiles, L"the setup files"));
    copy.beginsProgress = wizard;
    if (wizard) plan.Action(StepAction::RecordComponentChoice, L"Setup.ini");
    Fatal(plan.Action(StepAction::WriteManifest, L"install.manifest"));
    // Takes dwgthumb.dll from the destination, so it must come after the sub-installers. It may
    // create and log folders, which is why the log check comes next.
    Fatal(plan.Action(StepAction::InstallShellExtension, L"dwgthumb.dll"), FailureBox::Register);
    Fatal(plan.Action(StepAction::CheckInstallLog, L"install.log"));
    // The registrations fail only where their program cannot start: an error code of tolv.exe
    // or the usage tool is a warning of the run. The quiet install registers the automation
    // server only for the settings the product ships with it, and runs no usage tool.
    if (wizard || request.num == 1 || request.num == 44)
        Fatal(plan.Installed(L"tolv.exe", L" -Regserver -nologo"), FailureBox::Register);
    if (wizard) Fatal(plan.Installed(L"DaveVarivezid.exe", L""), FailureBox::Register);
    // The settings tool: on a fresh install the wizard runs it from the finish page.
    const wchar_t* tool = request.install64BitBuild ? L"WriteRegister_x64.exe" : L"WriteRegister.exe";
    // Only a fresh install in the wizard leaves this step out; a quiet install runs it whether
    // fresh or not.
    if (!wizard || !fresh)
        Fatal(JudgedBy(plan.Program(StepAction::RunSettingsTool, L"files", tool, L"", Window::Hidden, Progress::None),
                       SuccessRule::Standard))
            .note = L"settings tool; the wizard runs it from the finish page, or at the end when installing again";
    plan.Action(StepAction::RegisterUninstallEntry, L"the uninstall entry").warnsWithRegistryBox = true;
    // A lost entry leaves its flag set, so this second check also catches a loss since the first
    // one. It stands before the digest, so that no digest is kept of a log known to lack entries.
    Fatal(plan.Action(StepAction::CheckInstallLog, L"install.log"));
    Fatal(plan.Action(StepAction::WriteManifest, L"install.manifest"));
    // Comes after the steps that add to install.log: an entry appended later would no longer match
    // the stored digest.
    Fatal(plan.Action(StepAction::StoreInstallLogDigest, L"install.log"));
    // The runner deletes the file only if it was not there when the destination was recorded.
    plan.Action(StepAction::DeleteUninstExe, L"uninst.exe").endsProgress = wizard;
    return plan.Steps();
}

InstallMachine InstallPlan::ThisMachine() {
    InstallMachine machine;
    machine.setupFolder = SetupFolder();
    machine.windows64 = Is64BitOs != 0;
    CLSID clsid;
    // Only looks the name up and creates no object. A failed lookup for whatever reason counts as
    // not registered, and the wizard's plan then includes the update.
    machine.windowsInstallerRegistered = SUCCEEDED(CLSIDFromProgID(L"WindowsInstaller.Installer", &clsid));
    return machine;
}

// The uninstaller's copy has no extension: the removal and install.log rely on that name.
const InstallPlan::SetupFile InstallPlan::kSetupFiles[kSetupFileCount] = {{L"Setup.exe", L"Setup.exe"},
                                                                          {L"IntallerRes.dll", L"IntallerRes.dll"},
                                                                          {L"TUninstall.exe", L"TUninstall"},
                                                                          {L"Setup.ini", L"Setup.ini"}};

const wchar_t* InstallPlan::ActionText(StepAction action) {
    // Every action has its case and there is no default, so a compiler can warn when a new one is
    // added without a text.
    switch (action) {
    case StepAction::WriteSetupKey: return L"write the setup registry key";
    case StepAction::RecordDestination: return L"record and make the destination";
    case StepAction::RunQuietRedist: return L"run hidden";
    case StepAction::RunPassivePackage: return L"run";
    case StepAction::RunMsiPackage: return L"install the package";
    case StepAction::RunSideComponent: return L"run the side component's installer";
    case StepAction::CopySetupFiles: return L"copy into the destination";
    case StepAction::RecordComponentChoice: return L"record the component choice in the copied Setup.ini";
    case StepAction::WriteManifest: return L"write install.manifest";
    case StepAction::InstallShellExtension: return L"copy dwgthumb.dll to the common files folder and register it";
    case StepAction::CheckInstallLog: return L"check that install.log holds every entry";
    case StepAction::RunHiddenCommand: return L"run from the destination, hidden";
    case StepAction::RunSettingsTool: return L"run hidden with the product properties";
    case StepAction::RegisterUninstallEntry: return L"write the uninstall entry";
    case StepAction::StoreInstallLogDigest: return L"keep the digest of install.log";
    case StepAction::DeleteUninstExe: return L"delete an uninst.exe the installation wrote";
    }
    return L"";
}

std::wstring MediumFile(const InstallStep& step) {
    // The inner parentheses build a std::wstring first; two plain character pointers could not be
    // added.
    return step.mediumFolder ? step.mediumFolder + (L"\\" + step.name) : std::wstring();
}

std::vector<std::wstring> SplitPackageItems(const std::wstring& package) {
    std::vector<std::wstring> items;
    std::wstring rest = package;
    while (!rest.empty()) {
        // "a.msi;b.exe" splits at 5 into "a.msi" and then "b.exe". In "a;;b" the first pass takes
        // "a", and the rest ";b" stays whole because its separator is at 0. A trailing ";" leaves
        // an empty rest and adds no item; an empty list gives none.
        size_t separator = rest.find(L';');
        if (separator != std::wstring::npos && separator >= 1) {
            items.push_back(rest.substr(0, separator));
            rest = rest.substr(separator + 1);
        } else {
            items.push_back(rest);
            rest.clear();
        }
    }
    return items;
}

bool IsProgramItem(const std::wstring& item) {
    // The length test comes first because size() - 4 would wrap round for a shorter name.
    // "tool.EXE" does not match and is treated as a package.
    return item.size() >= 4 && item.compare(item.size() - 4, 4, L".exe") == 0;
}
