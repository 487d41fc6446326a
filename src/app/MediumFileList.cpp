#include "app/MediumFileList.h"

#include "config/InstallRequest.h"
#include "config/SetupConfig.h"
#include "config/SetupEnvironment.h"
#include "engine/InstallPlan.h"
#include "framework/StringTools.h"

namespace {
using Kind = MediumFileList::Kind;
// Uses are combined as bits and UseText tests them one by one, so a new use needs a bit of its
// own.
constexpr unsigned kInstalls = MediumFileList::kWizardInstall | MediumFileList::kQuietInstall;
constexpr unsigned kEverything = kInstalls | MediumFileList::kRemoval;

// The plans a medium must serve for one build, every component selected (the component page
// may offer any of them): the wizard's fresh install where Windows Installer is missing, its
// installation again (the settings tool), and the quiet install.
struct PlannedRun {
    bool quiet;
    int maintenanceChoice;
    unsigned use;
};
const PlannedRun kRuns[] = {
    {false, kMaintenanceFreshInstall, MediumFileList::kWizardInstall},
    {false, kMaintenanceInstallAgain, MediumFileList::kWizardInstall},
    {true, kMaintenanceFreshInstall, MediumFileList::kQuietInstall},
};

// What the removal takes from the installed copies of the setup files.
struct RemovalUse {
    const wchar_t* path;
    const wchar_t* note;
};
const RemovalUse kRemovalUses[] = {
    {L"IntallerRes.dll", L"the removal copies it to the temporary folder"},
    {L"TUninstall.exe", L"the removal starts it from the temporary folder"},
};

Kind KindOf(StepAction action) {
    return action == StepAction::RunMsiPackage ? Kind::Package : Kind::Program;
}

void Add(std::vector<MediumFileList::File>& files, const MediumFileList::File& file) {
    for (MediumFileList::File& known : files) {
        if (known.path != file.path) continue;
        known.uses |= file.uses;
        return;
    }
    files.push_back(file);
}

// A component's item says whose it is, and whether Setup.ini selects it (the plans take all).
std::wstring NoteOf(const InstallStep& step) {
    if (step.component == 0) return step.note;
    const PackageEntry& component = Packages[static_cast<size_t>(step.component - 1)];
    return L"component sub" + DecimalText(step.component) + L" \"" + component.name + L"\"" +
           (component.check == 1 ? L"" : L", not selected by Setup.ini");
}

void AddStepFiles(const InstallStep& step, unsigned use, std::vector<MediumFileList::File>& files) {
    if (step.action == StepAction::CopySetupFiles) {
        for (const InstallPlan::SetupFile& copy : InstallPlan::kSetupFiles) {
            std::wstring note = L"copied into the destination";
            if (std::wstring(copy.source) != copy.destination) note += std::wstring(L" as ") + copy.destination;
            Add(files, {copy.source, Kind::SetupFile, use, note});
        }
        return;
    }
    if (step.mediumFolder) Add(files, {MediumFile(step), KindOf(step.action), use, NoteOf(step)});
}

InstallRequest EveryComponentRequest(const MediumFileList::Build& build) {
    InstallRequest request = CurrentInstallRequest(false, false);
    request.install64BitBuild = build.product64;
    for (PackageEntry& component : request.components) component.check = 1;
    return request;
}

void AddRemovalUses(std::vector<MediumFileList::File>& files) {
    for (const RemovalUse& removal : kRemovalUses) {
        for (MediumFileList::File& file : files) {
            if (file.path != removal.path) continue;
            file.uses |= MediumFileList::kRemoval;
            file.note += std::wstring(L"; ") + removal.note;
        }
    }
}
}  // namespace

// The 64-bit product on 32-bit Windows is left out because start-up refuses it. The order here is
// the order of the report's sections.
const std::vector<MediumFileList::Build>& MediumFileList::Builds() {
    static const std::vector<Build> builds = {
        {false, true, L"32-bit product on 64-bit Windows"},
        {false, false, L"32-bit product on 32-bit Windows"},
        {true, true, L"64-bit product on 64-bit Windows"},
    };
    return builds;
}

std::vector<MediumFileList::File> MediumFileList::For(const Build& build) {
    InstallRequest request = EveryComponentRequest(build);
    InstallMachine machine;
    machine.windows64 = build.windows64;
    machine.windowsInstallerRegistered = false;
    std::vector<File> files;
    for (const PlannedRun& run : kRuns) {
        request.quiet = run.quiet;
        request.maintenanceChoice = run.maintenanceChoice;
        for (const InstallStep& step : InstallPlan::Build(request, machine)) AddStepFiles(step, run.use, files);
    }
    AddRemovalUses(files);
    return files;
}

// Paths here are relative to the installed folder, not the medium, so they must not be passed to
// MediumCheck's Examine, which would look for them below the setup folder.
const std::vector<MediumFileList::OutsideFile>& MediumFileList::FromInstalledFolder() {
    static const std::vector<OutsideFile> files = {
        {L"dwgthumb.dll", kInstalls, L"copied into the common files folder and registered with regsvr32"},
        {L"tolv.exe", kEverything, L"-Regserver (quiet install: only for NUM 1 or 44), -UnRegserver on removal"},
        {L"DaveVarivezid.exe", kWizardInstall, L"usage tool"},
        {L"kvrunist.exe", kRemoval, L"side component's uninstaller"},
        {L"TUninstall", kRemoval, L"copied into the temporary folder as TUninstall.exe and started there"},
        {L"install.log", kRemoval, L"copied into the temporary folder for the uninstaller"},
        {L"IntallerRes.dll", kRemoval, L"copied into the temporary folder for the uninstaller"},
    };
    return files;
}

const std::vector<MediumFileList::OutsideFile>& MediumFileList::FromSystemFolder() {
    static const std::vector<OutsideFile> files = {
        {L"msi.dll", kInstalls, L"installs the packages"},
        {L"regsvr32.exe", kInstalls, L"registers dwgthumb.dll"},
        {L"msiexec.exe", kRemoval, L"removes the main package"},
    };
    return files;
}

// The order of the words comes from the table, not from the bits. kInstalls gives "wizard install,
// quiet install", and 0 gives an empty text.
std::wstring MediumFileList::UseText(unsigned uses) {
    std::wstring text;
    const std::pair<Use, const wchar_t*> names[] = {
        {kWizardInstall, L"wizard install"}, {kQuietInstall, L"quiet install"}, {kRemoval, L"removal"}};
    for (const auto& name : names) {
        if (!(uses & name.first)) continue;
        // The comma goes before every name but the first one found, so none is left over at either
        // end.
        if (!text.empty()) text += L", ";
        text += name.second;
    }
    return text;
}
