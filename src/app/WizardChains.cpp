#include "app/ModeEntryPoints.h"

#include "config/EnvironmentProbes.h"
#include "config/SetupConfig.h"
#include "config/SetupEnvironment.h"
#include "engine/ChildExitCodes.h"
#include "framework/DiagnosticLog.h"
#include "framework/FileFind.h"
#include "framework/MessageBoxLog.h"
#include "framework/ModulePath.h"
#include "framework/StringTools.h"
#include "framework/TextFormat.h"
#include "framework/WinApp.h"
#include "pages/PageIds.h"
#include "pages/PageSupport.h"
#include "pages/TolvCompleteErrorDlg.h"
#include "pages/TolvCopyFilesDlg.h"
#include "pages/TolvFeatureDlg.h"
#include "pages/TolvFinishDlg.h"
#include "pages/TolvLicenseDlg.h"
#include "pages/TolvWelcomeDlg.h"
#include "pages/TolvWelcomeMaintDlg.h"
#include "pages/WizardState.h"
#include "texts/ExitCodes.h"
#include "texts/LocalizedText.h"

namespace {
// Each page object lives for one DoModal; only the shared state survives it.
INT_PTR RunPage(CDialog& page, const wchar_t* name) {
    INT_PTR result = page.DoModal();
    DiagnosticLog::Write(std::wstring(L"page ") + name + L" ended with " + DecimalText(result));
    return result;
}

// For pages that are not needed after closing. A page that is still queried afterwards, like the
// finish page, is created by the caller and passed to the other overload.
template <typename Page>
INT_PTR RunPage(const wchar_t* name) {
    Page page;
    return RunPage(page, name);
}

void SetOutcome(int exitCode, const wchar_t* outcome) {
    // Without an application object the outcome is only logged.
    if (CWinApp* app = AfxGetApp()) app->SetExitCode(exitCode);
    DiagnosticLog::Write(std::wstring(L"wizard outcome: ") + outcome);
}

// The failure page closes a run that did not finish; exitCode says why.
void ShowFailurePage(int exitCode, const wchar_t* outcome) {
    // The code is set after the page has closed, so it replaces an earlier one.
    RunPage<CTolvCompleteErrorDlg>(L"failure");
    SetOutcome(exitCode, outcome);
}

// Finish with the removal chosen; a failure is told, the installation's outcome stands.
void RemoveAfterFinish() {
    // On success nothing is left to say; the caller sets the exit code afterwards in either case.
    if (RunUninstall() != 0) return;
    std::wstring text = FormatText(L"%s", {ResolveText(Texts::UninstallFailed)});
    ShowLoggedMessageBox(nullptr, text.c_str(), ProductName.c_str(),
                         MB_OK | MB_ICONERROR | MB_SYSTEMMODAL | MB_SETFOREGROUND | MB_TOPMOST);
}

// The progress page and what follows it in both chains.
void RunInstallationPages() {
    // Only IDOK counts as installed; another result, including a page that could not open, leads
    // to the failure page with 1603.
    if (RunPage<CTolvCopyFilesDlg>(L"progress") == IDOK) {
        CTolvFinishDlg finish;
        RunPage(finish, L"finish");
        if (finish.NextStep() == FinishNextStep::RemoveProduct) RemoveAfterFinish();
        // The finish page's settings tool may ask for a restart too.
        if (RestartNeeded)
            SetOutcome(kExitRestartRequired, L"installed, a restart is needed");
        else
            SetOutcome(kExitSuccess, L"installed");
    } else {
        ShowFailurePage(kExitFatalFailure, L"installation failed");
    }
}

void RemoveProduct() {
    // A wizard run does not wait for the uninstaller, so nonzero means it was started, and the 0
    // set below says nothing about how the removal ends.
    if (RunUninstall() == 0) {
        AfxMessageBox(ResolveText(Texts::UninstallFailed).c_str(), MB_OK);
        SetOutcome(kExitFatalFailure, L"removal failed");
    } else {
        SetOutcome(kExitSuccess, L"removal handed to the uninstaller");
    }
}

// The page to show next. Progress and Failure end the chain; the other three lead back into the
// loop.
enum class InstallPage { Welcome, Licence, Feature, Progress, Failure };

InstallPage AfterWelcome() {
    switch (RunPage<CTolvWelcomeDlg>(L"welcome")) {
    case IDC_CUSTOM: return InstallPage::Feature;
    case IDC_INSTALL_NOW: return InstallPage::Progress;
    case IDC_SHOW_LICENSE: return InstallPage::Licence;
    // Covers closing or cancelling the page as well as a DoModal that failed; the run then ends as
    // cancelled with 1602.
    default: return InstallPage::Failure;
    }
}

InstallPage AfterLicence() {
    switch (RunPage<CTolvLicenseDlg>(L"licence")) {
    case IDC_NEXT: return InstallPage::Progress;
    case IDC_BACK:
        // Back returns to the page the licence was opened from. The shared value is compared with
        // both known origins, and a value that is neither ends the run as cancelled.
        if (LicenceOpenedFromFeature == kLicenceOpenedFromWelcome) return InstallPage::Welcome;
        if (LicenceOpenedFromFeature == kLicenceOpenedFromFeature) return InstallPage::Feature;
        return InstallPage::Failure;
    default: return InstallPage::Failure;
    }
}

InstallPage AfterFeature() {
    switch (RunPage<CTolvFeatureDlg>(L"components")) {
    case IDC_BACK: return InstallPage::Welcome;
    case IDC_NEXT: return InstallPage::Progress;
    case IDC_SHOW_LICENSE: return InstallPage::Licence;
    default: return InstallPage::Failure;
    }
}

// Started from the installed folder (no Msi folder, install.log beside the program).
bool RunsFromInstalledFolder(const std::wstring& programFolder) {
    // The medium carries an Msi folder and the installed folder does not, so its presence settles
    // the question before install.log is looked for.
    if (CGlobalUtils::PathExists(programFolder + L"\\Msi")) return false;
    CFileFind finder;
    return finder.FindFile((programFolder + L"\\install.log").c_str()) != FALSE;
}
}  // namespace

void RunInstallWizard() {
    PrepareWelcomePicture();
    InstallPage page = InstallPage::Welcome;
    for (;;) {
        switch (page) {
        case InstallPage::Welcome: page = AfterWelcome(); break;
        case InstallPage::Licence: page = AfterLicence(); break;
        case InstallPage::Feature: page = AfterFeature(); break;
        case InstallPage::Progress: RunInstallationPages(); return;
        case InstallPage::Failure: ShowFailurePage(kExitUserCancelled, L"cancelled"); return;
        }
    }
}

void RunMaintenanceWizard() {
    std::wstring programFolder = ModuleFolder();
    if (RunsFromInstalledFolder(programFolder)) {
        ChooseMaintenance(kMaintenanceRemove);
        std::wstring question = ResolveText(Texts::ConfirmUninstall);
        if (ShowLoggedMessageBox(nullptr, question.c_str(), ProductName.c_str(), MB_YESNO) == IDYES)
            RemoveProduct();
        else
            ShowFailurePage(kExitUserCancelled, L"removal declined");
        return;
    }
    PrepareMaintenancePicture();
    bool welcomeAgain = true;
    while (welcomeAgain) {
        welcomeAgain = false;
        if (RunPage<CTolvWelcomeMaintDlg>(L"maintenance welcome") != IDC_NEXT) {
            ShowFailurePage(kExitUserCancelled, L"cancelled");
            return;
        }
        if (MaintenanceChoice == kMaintenanceRemove) {
            RemoveProduct();
            return;
        }
        if (MaintenanceChoice != kMaintenanceInstallAgain) {
            INT_PTR result = RunPage<CTolvFeatureDlg>(L"components");
            if (result == IDC_BACK) {
                welcomeAgain = true;
                continue;
            }
            if (result != IDC_NEXT) {
                ShowFailurePage(kExitUserCancelled, L"cancelled");
                return;
            }
        }
    }
    RunInstallationPages();
}
