#include "app/MediumCheck.h"

#include "config/CommandLine.h"
#include "config/InstallRequest.h"
#include "config/SetupConfig.h"
#include "config/SetupEnvironment.h"
#include "config/SetupIniAudit.h"
#include "engine/InstallSequence.h"
#include "framework/DiagnosticLog.h"
#include "framework/FileAttributes.h"
#include "framework/ModulePath.h"
#include "framework/StringTools.h"
#include "texts/ExitCodes.h"

#include <windows.h>

namespace {
const wchar_t kCheckWord[] = L"/check";

const wchar_t* KindText(MediumFileList::Kind kind) {
    switch (kind) {
    case MediumFileList::Kind::Program: return L"program";
    case MediumFileList::Kind::Package: return L"package";
    case MediumFileList::Kind::SetupFile: return L"setup file";
    }
    return L"";
}


// A value in double quotes, as the report shows it; a control character would break the line.
std::wstring Quoted(std::wstring text) {
    // A tab or line feed becomes a blank; double quotes within the text stay as they are.
    for (wchar_t& c : text)
        if (c < L' ') c = L' ';
    return L"\"" + text + L"\"";
}

// Both halves must agree. WOW64 = 1 on 32-bit Windows matches no listed build, so no build title
// gets the mark and Run puts it on the line about the refused combination instead.
bool IsThisMachine(const MediumFileList::Build& build) {
    return build.product64 == (WOW64 != 0) && build.windows64 == (Is64BitOs != 0);
}
}  // namespace

bool MediumCheck::IsAsked(const std::wstring& commandLine) {
    // The program path is taken off first so that a folder name in it cannot be mistaken for the
    // word. The whole word must match: "/checks" does not.
    for (const std::wstring& word : SplitCommandLineWords(StripProgramPath(commandLine)))
        if (EqualsIgnoreCase(TrimWhitespace(word), kCheckWord)) return true;
    return false;
}

int MediumCheck::Run() {
    setupFolder_ = SetupFolder();
    Is64BitOs = DetectIs64BitOs();  // the destination Setup.ini gives depends on it
    const std::wstring iniPath = setupFolder_ + L"\\Setup.ini";
    Report(L"Medium check of " + Quoted(setupFolder_));
    // The same reading as an installation's: whatever it falls back to is what a run would use.
    if (!CGlobalUtils::ReadSetupConfigFrom(iniPath)) {
        Report(L"no Setup.ini: " + Quoted(iniPath) + L" does not exist, nothing can be installed from this medium");
        lacking_.push_back(L"missing: Setup.ini");
        return ReportResult();
    }
    ReportConfiguration(iniPath);
    ReportComponents();
    if (packages_.IsUsable())
        Report(L"Windows Installer: packages are opened read-only with msi.dll from the system folder");
    else
        Report(L"Windows Installer: msi.dll from the system folder is not usable here, packages cannot be checked");
    for (const MediumFileList::Build& build : MediumFileList::Builds()) ReportBuild(build);
    // Start-up refuses exactly WOW64 = 1 on 32-bit Windows.
    Report(std::wstring(L"64-bit product on 32-bit Windows") +
           (WOW64 == 1 && Is64BitOs == 0 ? L" (Setup.ini's build on this Windows)" : L"") +
           L": refused by start-up before anything is started or copied");
    ReportOutsideFiles();
    ReportPlans();
    return ReportResult();
}

// What an installation of Setup.ini's build with its components would run here, step by step.
void MediumCheck::ReportPlans() {
    if (WOW64 == 1 && Is64BitOs == 0) return;  // refused by start-up: there is no plan
    const InstallMachine machine = InstallPlan::ThisMachine();
    const std::wstring facts = std::wstring(L" (fresh install into the destination of Setup.ini, its components; Windows Installer ") +
                               (machine.windowsInstallerRegistered ? L"registered" : L"not registered") + L"):";
    for (bool quiet : {false, true}) {
        InstallRequest request = CurrentInstallRequest(quiet, false);
        request.maintenanceChoice = kMaintenanceFreshInstall;
        const std::vector<InstallStep> steps = InstallPlan::Build(request, machine);
        Report((quiet ? L"Plan of the quiet install on this Windows" : L"Plan of the wizard install on this Windows") + facts);
        for (size_t i = 0; i < steps.size(); ++i) Report(StepLine(i + 1, steps[i]));
    }
}

std::wstring MediumCheck::StepLine(size_t number, const InstallStep& step) {
    std::wstring line = L"  " + DecimalText(number) + L". " + InstallPlan::ActionText(step.action);
    if (step.mediumFolder) {
        const std::wstring file = MediumFile(step);
        const MediumFileList::Kind kind =
            step.action == StepAction::RunMsiPackage ? MediumFileList::Kind::Package : MediumFileList::Kind::Program;
        line += L": " + file + step.arguments + L" (" + StatusText(Examine({file, kind, 0, L""}).status) + L")";
    } else if (step.action == StepAction::RunHiddenCommand) {
        line += L": " + step.name + step.arguments;
    } else if (step.action == StepAction::RecordDestination) {
        line += L": " + Quoted(step.name);
    } else if (step.action == StepAction::CopySetupFiles) {
        std::wstring files;
        for (const InstallPlan::SetupFile& copy : InstallPlan::kSetupFiles) {
            files += (files.empty() ? L"" : L", ") + std::wstring(copy.source);
            if (std::wstring(copy.source) != copy.destination) files += std::wstring(L" as ") + copy.destination;
        }
        line += L": " + files;
    }
    if (step.judgesExitCode)
        line += step.rule == SuccessRule::NewerVersionIsSuccess ? L"; succeeds with exit code 0, 3010, 1641 or 1638"
                                                                 : L"; succeeds with exit code 0, 3010 or 1641";
    if (step.action == StepAction::RunHiddenCommand)
        line += L"; skipped where it is missing, an error code is a warning";
    if (step.action == StepAction::RunSideComponent || step.warnsOnFailure)
        line += L"; a failure is a warning";
    else if (step.fatal)
        line += step.action == StepAction::RunHiddenCommand ? L"; fatal where it cannot start" : L"; fatal";
    else if (step.action == StepAction::RunMsiPackage)
        line += L"; a failure is not fatal";
    return line;
}

const wchar_t* MediumCheck::StatusText(Status status) {
    switch (status) {
    case Status::Found: return L"found";
    case Status::Missing: return L"missing";
    case Status::NotAPackage: return L"not a package";
    case Status::NotChecked: return L"not checked";
    }
    return L"";
}

void MediumCheck::Report(const std::wstring& line) {
    DiagnosticLog::Write(L"check: " + line);
    output_.WriteLine(line);
}

void MediumCheck::ReportConfiguration(const std::wstring& iniPath) {
    Report(L"Setup.ini " + Quoted(iniPath) + L": COMPANYNAME " + Quoted(COMPANYNAME) + L", VERSION " +
           Quoted(VERSION) + L", WOW64 " + DecimalText(WOW64) +
           (WOW64 != 0 ? L" (the 64-bit product)" : L" (the 32-bit product)") + L", destination " +
           Quoted(TargetDir) + L", LANGUAGE " + Quoted(LANGUAGE) + L" (" + LanguageLcid + L"), NetTest " +
           DecimalText(NetTest) + L", NUM " + DecimalText(NUM) + L", CLASSIC " + DecimalText(CLASSIC));
    std::vector<std::wstring> fallbacks = SetupIniAudit(iniPath).Fallbacks();
    if (fallbacks.empty()) {
        Report(L"Setup.ini values that fell back to a default: none");
        return;
    }
    Report(L"Setup.ini values that fell back to a default: " + DecimalText(fallbacks.size()));
    for (const std::wstring& fallback : fallbacks) Report(L"  " + fallback);
}

void MediumCheck::ReportComponents() {
    Report(L"Components: " + DecimalText(PackageCount));
    for (int i = 0; i < PackageCount; ++i) {
        const PackageEntry& entry = Packages[i];
        std::wstring items;
        for (const std::wstring& item : SplitPackageItems(entry.package))
            items += (items.empty() ? L"" : L", ") + std::wstring(IsProgramItem(item) ? L"files\\" : L"Msi\\") + item;
        Report(L"  sub" + DecimalText(i + 1) + L" " + Quoted(entry.name) + L": " +
               (items.empty() ? std::wstring(L"no package, installs nothing") : items) + L"; check " +
               DecimalText(entry.check) + (entry.check == 1 ? L" (selected)" : L" (not selected)") + L", enable " +
               DecimalText(entry.enable));
    }
}

void MediumCheck::ReportBuild(const MediumFileList::Build& build) {
    std::wstring title = build.title;
    if (IsThisMachine(build)) title += L" (Setup.ini's build on this Windows)";
    Report(title + L":");
    for (const MediumFileList::File& file : MediumFileList::For(build)) {
        // The reference stays good while later files are examined, because a std::map does not
        // move its elements when others are added.
        const Finding& finding = Examine(file);
        // Kind, detail, uses and note share one pair of brackets, closed at the end. A missing
        // help program gives "  missing: files\tolv_help.exe (program; wizard install, quiet
        // install)", with detail and note left out as empty.
        std::wstring line = L"  " + std::wstring(StatusText(finding.status)) + L": " + file.path + L" (" +
                            KindText(file.kind);
        if (!finding.detail.empty()) line += L" " + finding.detail;
        line += L"; " + MediumFileList::UseText(file.uses);
        if (!file.note.empty()) line += L"; " + file.note;
        Report(line + L")");
    }
}

void MediumCheck::ReportOutsideFiles() {
    Report(L"From the installed folder (placed there by the sub-installers and the installation, not on the medium):");
    for (const MediumFileList::OutsideFile& file : MediumFileList::FromInstalledFolder())
        Report(std::wstring(L"  ") + file.path + L" (" + MediumFileList::UseText(file.uses) + L"; " + file.note + L")");
    Report(L"From the system folder " + Quoted(SystemFolder()) + L":");
    for (const MediumFileList::OutsideFile& file : MediumFileList::FromSystemFolder())
        Report(std::wstring(L"  ") + file.path + L" (" + MediumFileList::UseText(file.uses) + L"; " + file.note + L")");
}

int MediumCheck::ReportResult() {
    if (lacking_.empty()) {
        Report(L"Result: the medium is complete");
        return kExitSuccess;
    }
    Report(L"Result: the medium is incomplete, " + DecimalText(lacking_.size()) +
           (lacking_.size() == 1 ? L" file" : L" files") + L" to mend:");
    for (const std::wstring& line : lacking_) Report(L"  " + line);
    return kExitFatalFailure;
}

const MediumCheck::Finding& MediumCheck::Examine(const MediumFileList::File& file) {
    auto known = findings_.find(file.path);
    if (known != findings_.end()) return known->second;

    const std::wstring path = setupFolder_ + L"\\" + file.path;
    Finding finding;
    if (!FileAttributes::IsFile(path))
        finding.status = Status::Missing;
    else if (file.kind == MediumFileList::Kind::Package)
        finding = ExaminePackage(path);
    else
        finding.status = Status::Found;
    if (finding.status != Status::Found) {
        std::wstring line = std::wstring(StatusText(finding.status)) + L": " + file.path;
        if (!finding.detail.empty()) line += L" " + finding.detail;
        lacking_.push_back(line);
    }
    return findings_.emplace(file.path, finding).first->second;
}

MediumCheck::Finding MediumCheck::ExaminePackage(const std::wstring& path) {
    Finding finding;
    if (!packages_.IsUsable()) {
        finding.status = Status::NotChecked;
        finding.detail = L"(Windows Installer is not usable)";
        return finding;
    }
    MsiPackageFacts facts = packages_.Open(path);
    if (facts.openResult != ERROR_SUCCESS) {
        finding.status = Status::NotAPackage;
        finding.detail = L"(Windows Installer cannot open it, error " + DecimalText(facts.openResult) + L")";
    } else if (facts.productCode.empty()) {
        finding.status = Status::NotAPackage;
        finding.detail = L"(a Windows Installer database without a ProductCode, nothing to install)";
    } else {
        finding.status = Status::Found;
        finding.detail = Quoted(facts.productName) + L" " + facts.productVersion + L" " + facts.productCode;
    }
    return finding;
}
