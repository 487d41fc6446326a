#include "engine/InstallSequence.h"

#include "config/EnvironmentProbes.h"
#include "config/SetupConfig.h"
#include "config/SetupEnvironment.h"
#include "engine/ChildExitCodes.h"
#include "engine/DestinationRecord.h"
#include "engine/InstallationDigests.h"
#include "engine/InstallationManifest.h"
#include "engine/InstallLog.h"
#include "engine/MsiRunner.h"
#include "engine/ProcessRunners.h"
#include "engine/ProgressMessages.h"
#include "engine/UninstallRegistration.h"
#include "framework/DiagnosticLog.h"
#include "framework/FileAttributes.h"
#include "framework/InstallationList.h"
#include "framework/MessageBoxLog.h"
#include "framework/StringTools.h"
#include "framework/TextFormat.h"
#include "texts/LocalizedText.h"

#include <objbase.h>

namespace {
constexpr UINT kFailureBoxStyle = MB_ICONERROR | MB_SYSTEMMODAL | MB_SETFOREGROUND | MB_TOPMOST;

enum class FailureBox { Install, Register };

void ShowFailure(const TextEntry& text, const std::wstring& name) {
    std::wstring message = FormatText(L"%s,%s", {name, ResolveText(text)});
    ShowLoggedMessageBox(nullptr, message.c_str(), ProductName.c_str(), kFailureBoxStyle);
}

// A fatal step: one box, then the page learns that the installation failed.
void Fail(HWND page, FailureBox box, const std::wstring& name) {
    DiagnosticLog::Write(L"installation failed at " + name);
    if (box == FailureBox::Install)
        ShowInstallFailure(name);
    else
        ShowRegisterFailure(name);
    PostProgress(page, WM_INSTALL_FAILED);
}

bool WindowsInstallerRegistered() {
    CLSID clsid;
    return SUCCEEDED(CLSIDFromProgID(L"WindowsInstaller.Installer", &clsid));
}

void RecordComponentChoice() {
    const std::wstring installedIni = TargetDir + L"\\Setup.ini";
    if (!FileAttributes::Exists(installedIni)) return;
    for (int i = 1; i <= PackageCount; ++i) {
        std::wstring section = L"sub" + DecimalText(i);
        WritePrivateProfileStringW(section.c_str(), L"check", DecimalText(Packages[i - 1].check).c_str(),
                                   installedIni.c_str());
    }
    if (MaintenanceChoice != kMaintenanceFreshInstall)
        WritePrivateProfileStringW(L"SETUP", L"CLASSIC", CLASSIC ? L"1" : L"0", installedIni.c_str());
}

// Steps up to the components and after them; false after a fatal failure was reported.
bool InstallPrerequisites(const std::wstring& s, HWND page) {
    const std::wstring msi = s + L"\\Msi\\";
    if (!WindowsInstallerRegistered() &&
        !InstallRedistributable(msi + L"WindowsInstaller-KB893803-v2-x86.exe", page, SuccessRule::Standard)) {
        Fail(page, FailureBox::Install, L"WindowsInstaller-KB893803-v2-x86.exe");
        return false;
    }
    if (WOW64 == 0 && !InstallRedistributable(msi + L"vcredist_x86_10.exe", page, SuccessRule::NewerVersionIsSuccess)) {
        Fail(page, FailureBox::Install, L"vcredist_x86_10.exe");
        return false;
    }
    if (Is64BitOs && !InstallRedistributable(msi + L"vcredist_x64_10.exe", page, SuccessRule::NewerVersionIsSuccess)) {
        Fail(page, FailureBox::Install, L"vcredist_x64_10.exe");
        return false;
    }
    if (WOW64 == 0) {
        RunMsiPackage(msi + L"msxml6.msi", page);  // the 32-bit parser may already be part of Windows
    } else if (!RunMsiPackage(msi + L"msxml6_x64.msi", page)) {
        Fail(page, FailureBox::Install, L"msxml6_x64.msi");
        return false;
    }
    return true;
}

bool RunFatalPackages(const std::wstring& s, HWND page, std::initializer_list<const wchar_t*> names) {
    for (const wchar_t* name : names) {
        if (!InstallPassivePackage(s + L"\\files\\" + name, page)) {
            Fail(page, FailureBox::Install, name);
            return false;
        }
    }
    return true;
}

bool InstallProduct(const std::wstring& s, HWND page) {
    if (MaintenanceChoice == kMaintenanceChange || MaintenanceChoice == kMaintenanceInstallAgain) RunSideComponentInstaller(s);
    if (!RunFatalPackages(s, page, {L"tolv_global.exe", L"tolv_local.exe"})) return false;
    std::wstring failedItem;
    if (!InstallSelectedComponents(s, page, failedItem)) {
        Fail(page, FailureBox::Install, failedItem);
        return false;
    }
    if (!RunFatalPackages(s, page, {L"tolv_help.exe", L"tolv_encryption.exe"})) return false;
    if (MaintenanceChoice == kMaintenanceFreshInstall) RunSideComponentInstaller(s);
    return true;
}

// What the installation added so far: a roll-back from here on takes exactly that.
bool WriteManifest(HWND page) {
    if (InstallationManifest::Write()) return true;
    Fail(page, FailureBox::Install, InstallationList::kManifestName);
    return false;
}

// The setup's own files beside the product: without them the product cannot be removed.
bool PlaceSetupFiles(const std::wstring& s, HWND page) {
    std::wstring failedFile;
    if (!CopySetupFiles(s, &failedFile)) {
        Fail(page, FailureBox::Install, failedFile);
        return false;
    }
    RecordComponentChoice();
    return WriteManifest(page);
}

// install.log must record everything the setup created, or the uninstaller leaves it behind.
bool InstallLogComplete(HWND page) {
    if (!InstallLogEntryLost) return true;
    Fail(page, FailureBox::Install, L"install.log");
    return false;
}

// The registrations fail only where their program cannot start: an error code of regsvr32,
// tolv.exe or the usage tool is a warning of the run.
bool RegisterProduct(const std::wstring& s, HWND page) {
    if (!InstallShellExtension()) {
        Fail(page, FailureBox::Register, L"dwgthumb.dll");
        return false;
    }
    if (!InstallLogComplete(page)) return false;
    if (!RunHiddenCommand(TargetDir + L"\\tolv.exe", L" -Regserver -nologo")) {
        Fail(page, FailureBox::Register, L"tolv.exe");
        return false;
    }
    if (!RunHiddenCommand(TargetDir + L"\\DaveVarivezid.exe", L"")) {
        Fail(page, FailureBox::Register, L"DaveVarivezid.exe");
        return false;
    }
    std::wstring tool;
    if (MaintenanceChoice != kMaintenanceFreshInstall && !RunSettingsTool(s, tool)) {
        Fail(page, FailureBox::Install, tool);
        return false;
    }
    return true;
}

// The child of a fatal step ran; its exit code decides.
bool EndedWithSuccess(const std::wstring& path, const ChildExit& child, SuccessRule rule) {
    if (IsSuccessExitCode(child.exitCode, rule)) return true;
    DiagnosticLog::Write(ChildName(path) + L" ended with error code " + DecimalText(child.exitCode) +
                         L": the installation fails");
    return false;
}

// Whether uninst.exe was in the destination before this run's first program: only one that a
// program of the installation wrote is the installation's to delete.
bool g_uninstExeWasThere = false;

std::wstring UninstExePath() { return TargetDir + L"\\uninst.exe"; }
}  // namespace

void NoteUninstExeBeforeInstalling() {
    g_uninstExeWasThere = FileAttributes::Exists(UninstExePath());
    if (g_uninstExeWasThere) DiagnosticLog::Write(LogQuote(UninstExePath()) + L" was there before the installation: it is kept");
}

void DeleteUninstExeTheInstallationWrote() {
    if (!g_uninstExeWasThere) DeleteFileW(UninstExePath().c_str());
}

bool InstallPassivePackage(const std::wstring& path, HWND page) {
    ChildExit child;
    return RunPassivePackage(path, page, &child) && EndedWithSuccess(path, child, SuccessRule::Standard);
}

bool InstallRedistributable(const std::wstring& path, HWND page, SuccessRule rule) {
    ChildExit child;
    return RunQuietRedist(path, page, &child) && EndedWithSuccess(path, child, rule);
}

bool RunSettingsTool(const std::wstring& setupFolder, std::wstring& toolName) {
    toolName = WOW64 ? L"WriteRegister_x64.exe" : L"WriteRegister.exe";
    const std::wstring path = setupFolder + L"\\files\\" + toolName;
    ChildExit child;
    return RunWithProductProperties(path, nullptr, &child) && EndedWithSuccess(path, child, SuccessRule::Standard);
}

void ShowInstallFailure(const std::wstring& name) { ShowFailure(Texts::InstallFailed, name); }

void ShowRegisterFailure(const std::wstring& name) { ShowFailure(Texts::RegisterFailed, name); }

std::vector<std::wstring> SplitPackageItems(const std::wstring& package) {
    std::vector<std::wstring> items;
    std::wstring rest = package;
    while (!rest.empty()) {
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
    return item.size() >= 4 && item.compare(item.size() - 4, 4, L".exe") == 0;
}

bool InstallSelectedComponents(const std::wstring& setupFolder, HWND page, std::wstring& failedItem) {
    for (int i = 0; i < PackageCount; ++i) {
        if (Packages[i].check != 1) continue;
        for (const std::wstring& item : SplitPackageItems(Packages[i].package)) {
            if (!IsProgramItem(item)) {
                // Reported by the runner and never fatal, but the run's last log line names it.
                if (!RunMsiPackage(setupFolder + L"\\Msi\\" + item, page)) NoteChildWarning(item, LastPackageResult());
                continue;
            }
            if (!InstallPassivePackage(setupFolder + L"\\files\\" + item, page)) {
                failedItem = item;
                return false;
            }
        }
    }
    return true;
}

void RunSideComponentInstaller(const std::wstring& setupFolder) {
    const wchar_t* installer = WOW64 ? L"\\files\\kvrinst_x64.exe" : L"\\files\\kvrinst_x86.exe";
    RunPackageWithArgs(nullptr, setupFolder + installer, L" /S /D=" + TargetDir);
}

bool CopySetupFiles(const std::wstring& setupFolder, std::wstring* failedFile) {
    struct Copy {
        const wchar_t* source;
        const wchar_t* destination;
    };
    // The uninstaller's copy has no extension: the removal and install.log rely on that name.
    static const Copy copies[] = {{L"Setup.exe", L"Setup.exe"},
                                  {L"IntallerRes.dll", L"IntallerRes.dll"},
                                  {L"TUninstall.exe", L"TUninstall"},
                                  {L"Setup.ini", L"Setup.ini"}};
    for (const Copy& copy : copies) {
        std::wstring from = setupFolder + L"\\" + copy.source;
        std::wstring to = TargetDir + L"\\" + copy.destination;
        // A same-named file of the destination's own is kept beside the copy, not overwritten.
        if (!InstallationManifest::KeepSameNamedFile(copy.destination) || !CopyFileW(from.c_str(), to.c_str(), FALSE)) {
            DiagnosticLog::Write(L"copy " + LogQuote(from) + L" to " + LogQuote(to) + L" failed, error " +
                                 DecimalText(GetLastError()));
            if (failedFile) *failedFile = copy.destination;
            return false;
        }
    }
    return true;
}

bool InstallShellExtension() {
    wchar_t commonFiles[MAX_PATH] = L"";
    if (!CGlobalUtils::GetCommonFilesFolder(commonFiles)) {
        DiagnosticLog::Write(L"shell extension: the common files folder is unknown");
        return false;
    }
    const std::wstring folder = std::wstring(commonFiles) + L"\\" + COMPANYNAME + L"\\";
    CGlobalUtils::CreateDirectoryTree(folder);
    const std::wstring source = TargetDir + L"\\dwgthumb.dll";
    // A product without the extension installs without it, as the registration's rule for a
    // missing file says; a copy left by an earlier installation is not registered instead.
    if (!CGlobalUtils::PathExists(source)) {
        DiagnosticLog::Write(L"shell extension: not present, not registered: " + LogQuote(source));
        return true;
    }
    if (!CopyFileW(source.c_str(), (folder + L"dwgthumb.dll").c_str(), FALSE)) {
        DiagnosticLog::WriteError(L"shell extension: copy to " + LogQuote(folder) + L" failed", GetLastError());
        return false;
    }
    return RegisterServerDll(folder + L"dwgthumb.dll") != 0;
}

void RunInstallSequence(HWND page) {
    const std::wstring s = SetupFolder();
    PostProgress(page, WM_INSTALL_BEGIN);
    DiagnosticLog::Write(L"install sequence: setup folder " + LogQuote(s) + L", destination " + LogQuote(TargetDir) +
                         L", maintenance choice " + DecimalText(MaintenanceChoice));
    if (MaintenanceChoice == kMaintenanceRemove) {
        PostProgress(page, WM_INSTALL_DONE);
        return;
    }
    InstallLogEntryLost = false;
    NoteUninstExeBeforeInstalling();
    if (!DestinationRecord::RecordAndCreateDestination() || !InstallationDigests::SecureRecord())
        return Fail(page, FailureBox::Install, TargetDir);
    if (!InstallPrerequisites(s, page) || !InstallProduct(s, page)) return;
    PostProgress(page, WM_INSTALL_STEP_BEGIN);
    if (!PlaceSetupFiles(s, page) || !RegisterProduct(s, page)) return;
    CGlobalUtils::WriteUninstallInfo();
    if (!InstallLogComplete(page) || !WriteManifest(page)) return;
    if (!InstallationDigests::StoreInstallLog()) return Fail(page, FailureBox::Install, L"install.log");
    DeleteUninstExeTheInstallationWrote();
    DiagnosticLog::Write(L"install sequence finished");
    PostProgress(page, WM_INSTALL_STEP_DONE);
    PostProgress(page, WM_INSTALL_DONE);
}
