// The install and maintenance wizards of Setup.exe on a copy of the sample medium, driven
// through their real windows; the machine is cleaned after each test.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>

#include <gtest/gtest.h>

#include "framework/UniqueResource.h"
#include "pages/PageIds.h"
#include "SampleMediumTest.h"
#include "WindowFinder.h"
#include "texts/ExitCodes.h"

namespace {
// The product's uninstall entry under HKEY_LOCAL_MACHINE: present after a finished installation,
// absent after a roll-back.
constexpr wchar_t kUninstallEntry[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tolvera2019_";

// Adds to the sample medium what the wizard tests share: reading the choices recorded in the
// installed Setup.ini, a finished installation to start from, and control positions on the screen.
class WizardTest : public SampleMediumTest {
protected:
    WizardTest() : SampleMediumTest(L"wizard") {}

    // Gives -1 when the file, section or key is missing, so a choice that was never recorded
    // differs from a recorded 0.
    int InstalledIniValue(const wchar_t* section, const wchar_t* key) const {
        return static_cast<int>(GetPrivateProfileIntW(section, key, -1, (target_ + L"\\Setup.ini").c_str()));
    }

    // Finish page reached and closed with Finish.
    void FinishAfterProgress() {
        // A failed ASSERT leaves only this helper, not the test that called it. The three minutes
        // cover the whole installation, which runs before the finish page shows.
        HWND finish = wizard_.WaitFor(WizardPage::Finish, 180000);
        ASSERT_NE(finish, nullptr) << DiagnosticLog();
        wizard_.Press(finish, IDC_NEXT);
    }
    // A complete express installation, for the maintenance tests.
    void InstallWithTheWizard() {
        // The assertions here end only this helper, so a test calls it and then checks
        // HasFailure() before going on.
        ASSERT_TRUE(Start());
        ASSERT_NE(ExpressInstall(), nullptr) << DiagnosticLog();
        FinishAfterProgress();
        // The journal is deleted after Setup.exe has ended, so the test that follows counts only
        // the programs of its own run.
        ASSERT_EQ(wizard_.WaitForExit(), 0u) << DiagnosticLog();
        DeleteFileW(medium_.File(L"journal.txt").c_str());
    }

    static RECT ScreenRect(HWND page, int controlId) {
        // Screen coordinates let controls be compared wherever the page stands. A control that is
        // not there leaves the rectangle all zero.
        RECT r{};
        GetWindowRect(GetDlgItem(page, controlId), &r);
        return r;
    }
};

TEST_F(WizardTest, ExpressInstallRunsToTheFinishPageAndRecordsTheChoices) {
    // A slow sub-installer keeps the progress page on screen long enough to try to close it.
    SetEnvironmentVariableW(L"TOLV_STUB_SLEEP_TOLV_HELP", L"3000");
    // A process gets its environment when it is created, so the delay for tolv_help.exe has to be
    // set before the start.
    ASSERT_TRUE(Start());
    HWND progress = ExpressInstall();
    ASSERT_NE(progress, nullptr) << DiagnosticLog();

    // 7 steps, one for the 64-bit system, one for the 32-bit product, one per selected item.
    HWND bar = GetDlgItem(progress, IDC_PROGRESS);
    // FALSE asks for the upper limit of the range. The two selected items are the first two
    // components, which makes 11 steps; the third is off by default.
    EXPECT_EQ(SendMessageW(bar, PBM_GETRANGE, FALSE, 0), 7 + 1 + 1 + 2);
    // The bar may have moved on by the time it is read, so only a lower limit can be checked.
    EXPECT_GE(SendMessageW(bar, PBM_GETPOS, 0, 0), 1);
    PostMessageW(progress, WM_COMMAND, IDCANCEL, 0);  // Escape
    PostMessageW(progress, WM_COMMAND, IDOK, 0);      // Enter
    PostMessageW(progress, WM_CLOSE, 0, 0);           // the close box
    wizard_.Press(progress, IDCANCEL);
    // Nothing to wait for but the page going, which must not happen: it has the time the
    // four requests take to be handled.
    EXPECT_FALSE(WindowFinder::WaitUntilGone(progress, 800)) << "the running installation's page was closed";

    // The same run must still reach the finish page after the four attempts to close it.
    HWND finish = wizard_.WaitFor(WizardPage::Finish, 180000);
    ASSERT_NE(finish, nullptr) << DiagnosticLog();
    EXPECT_TRUE(wizard_.IsVisible(finish, IDC_WORKSPACE_MODERN));
    // The two clicks are posted to the page's thread and handled in that order.
    wizard_.Press(finish, IDC_WORKSPACE_CLASSIC);  // the classic workspace
    wizard_.Press(finish, IDC_NEXT);
    // The settings tool runs after Finish is pressed, so the files, the registry and the journal
    // are read only once Setup.exe has ended.
    EXPECT_EQ(wizard_.WaitForExit(), 0u) << DiagnosticLog();

    UniqueRegKey entry;
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kUninstallEntry, 0, KEY_READ, entry.Put()), ERROR_SUCCESS);
    EXPECT_TRUE(Exists(CommonDesktopFolder() + L"\\Tolvera2019.lnk"));
    EXPECT_NE(ReadBytes(target_ + L"\\install.log").find("File: wrote 341000 to"), std::string::npos);
    EXPECT_EQ(InstalledIniValue(L"SETUP", L"CLASSIC"), 1);
    // The sections sub1 to sub3 hold the components in the order of their rows; check is 1 for an
    // installed one.
    EXPECT_EQ(InstalledIniValue(L"sub1", L"check"), 1);
    EXPECT_EQ(InstalledIniValue(L"sub3", L"check"), 0);
    // The settings tool runs once, after Finish, with the workspace the user chose.
    std::vector<std::wstring> settings = journal_.LinesWith(L"WriteRegister.exe");
    ASSERT_EQ(settings.size(), 1u);
    // The two records count in opposite ways: the classic workspace is CLASSIC=1 in Setup.ini but
    // WorkspaceName=0 for the tool. The spaces around the text keep a longer value such as 01 from
    // matching.
    EXPECT_NE(settings[0].find(L" WorkspaceName=0 "), std::wstring::npos) << ToUtf8(settings[0]);
    EXPECT_NE(DiagnosticLog().find("finish page: picture " + std::to_string(IDB_WORKSPACE_CLASSIC)), std::string::npos);
}

TEST_F(WizardTest, MissingSettingsToolIsReportedOnceAndTheWorkspaceIsNotRecorded) {
    // Only the tool that runs after Finish is taken away, so the installation itself still
    // succeeds and the exit code stays 0.
    medium_.Remove(L"files\\WriteRegister.exe");
    ASSERT_TRUE(Start());
    ASSERT_NE(ExpressInstall(), nullptr) << DiagnosticLog();
    HWND finish = wizard_.WaitFor(WizardPage::Finish, 180000);
    ASSERT_NE(finish, nullptr) << DiagnosticLog();
    // The classic workspace is chosen so that a CLASSIC value written in spite of the missing tool
    // would show as 1.
    wizard_.Press(finish, IDC_WORKSPACE_CLASSIC);
    wizard_.Press(finish, IDC_NEXT);
    DriverResult missing = wizard_.AnswerBox(L"OK");
    EXPECT_EQ(missing.text, L"File :'" + medium_.File(L"files\\WriteRegister.exe") + L"' does not exist!");
    EXPECT_TRUE(wizard_.NoBoxWithin(3000)) << "the settings step ran twice";
    EXPECT_EQ(wizard_.WaitForExit(), 0u) << DiagnosticLog();
    // The expected value is 0 and not -1: the key is in the installed file, only unchanged.
    EXPECT_EQ(InstalledIniValue(L"SETUP", L"CLASSIC"), 0) << "CLASSIC is written only after the tool ran";
}

TEST_F(WizardTest, CustomInstallTakesTheComponentsAndTheDestinationOfTheComponentPage) {
    ASSERT_TRUE(Start());
    HWND welcome = wizard_.WaitFor(WizardPage::Welcome);
    ASSERT_NE(welcome, nullptr);
    wizard_.Press(welcome, IDC_CUSTOM);
    HWND components = wizard_.WaitFor(WizardPage::Components);
    ASSERT_NE(components, nullptr) << DiagnosticLog();
    EXPECT_EQ(wizard_.ReadText(components, IDC_COMPONENT_BUTTON_FIRST), L"Drawing converter");
    // The texts are numbered by row like the buttons, so + 2 is the description of the third
    // component.
    EXPECT_EQ(wizard_.ReadText(components, IDC_COMPONENT_TEXT_FIRST + 2), L"Example drawings to learn from.");
    // The rows stand over their placeholders, one pitch apart, wherever the page is.
    RECT first = ScreenRect(components, IDC_COMPONENT_BUTTON_FIRST), second = ScreenRect(components, IDC_COMPONENT_BUTTON_FIRST + 1);
    // The second row's placeholder gives the pitch, so the check needs no pixel numbers and holds
    // at any display scaling.
    RECT place = ScreenRect(components, IDC_ROW_BUTTON_PLACE), nextPlace = ScreenRect(components, IDC_SECOND_ROW_PLACE);
    EXPECT_TRUE(EqualRect(&first, &place)) << first.left << "," << first.top << " not at " << place.left << "," << place.top;
    EXPECT_EQ(second.top - first.top, nextPlace.top - place.top);
    RECT description = ScreenRect(components, IDC_COMPONENT_TEXT_FIRST), descriptionPlace = ScreenRect(components, IDC_ROW_TEXT_PLACE);
    // The description takes its placeholder's columns and its row's height, so it stands on
    // the line of the component's name.
    RECT descriptionOnRow{descriptionPlace.left, first.top, descriptionPlace.right, first.bottom};
    EXPECT_TRUE(EqualRect(&description, &descriptionOnRow));
    // The first component cannot be switched off: after this press sub1 is still expected to be 1,
    // while the next two presses change sub2 to 0 and sub3 to 1.
    wizard_.Press(components, IDC_COMPONENT_BUTTON_FIRST);  // the first component stays selected
    wizard_.Press(components, IDC_COMPONENT_BUTTON_FIRST + 1);  // symbols off
    wizard_.Press(components, IDC_COMPONENT_BUTTON_FIRST + 2);  // samples on
    wizard_.SetText(components, IDC_FEATURE_PATH_EDIT, target_);
    // The refusal must leave the page and its choices as they are, because the same window is
    // ticked and sent on below without choosing again.
    wizard_.Press(components, IDC_NEXT);  // licence not accepted yet
    DriverResult box = wizard_.AnswerBox(L"OK");
    EXPECT_EQ(box.text, L"You must agree to the License Agreement before installing.");
    EXPECT_EQ(box.caption, L"Setup");
    wizard_.Press(components, IDC_LICENSE_TICK);
    wizard_.Press(components, IDC_NEXT);
    ASSERT_NE(wizard_.WaitFor(WizardPage::Progress), nullptr) << DiagnosticLog();
    FinishAfterProgress();
    EXPECT_EQ(wizard_.WaitForExit(), 0u) << DiagnosticLog();

    EXPECT_TRUE(Exists(target_ + L"\\Samples"));
    // IndexOf gives -1 for a program that never ran, so the symbols package was not started at
    // all, while the samples installer was.
    EXPECT_EQ(journal_.IndexOf(L"symbols.msi"), -1);
    EXPECT_GE(journal_.IndexOf(L"samples_setup.exe"), 0);
    EXPECT_EQ(InstalledIniValue(L"sub1", L"check"), 1);
    EXPECT_EQ(InstalledIniValue(L"sub2", L"check"), 0);
    EXPECT_EQ(InstalledIniValue(L"sub3", L"check"), 1);
    EXPECT_EQ(InstalledIniValue(L"SETUP", L"CLASSIC"), 0);
}

// Follows the licence page from both pages that link to it. Back has to lead to the opener each
// time, and the acceptance given on the first visit has to hold on the second.
TEST_F(WizardTest, LicencePageReturnsToThePageThatOpenedIt) {
    ASSERT_TRUE(Start());
    HWND welcome = wizard_.WaitFor(WizardPage::Welcome);
    ASSERT_NE(welcome, nullptr);
    wizard_.Click(welcome, IDC_LICENSE_LINK);
    HWND licence = wizard_.WaitFor(WizardPage::Licence);
    ASSERT_NE(licence, nullptr) << DiagnosticLog();
    EXPECT_FALSE(wizard_.IsEnabled(licence, IDC_NEXT)) << "install before accepting";
    EXPECT_NE(wizard_.ReadText(licence, IDC_RICHEDIT_LICENSE).find(L"Hollenby Software Licence Agreement"), std::wstring::npos);
    wizard_.Press(licence, IDC_ACCEPT);
    // The press is handled by the wizard's own thread, so the button's new state is waited for
    // instead of read at once.
    EXPECT_TRUE(WaitUntil([&] { return wizard_.IsEnabled(licence, IDC_NEXT); }, 5000)) << "accepting enables install";
    wizard_.Press(licence, IDC_DECLINE);
    EXPECT_TRUE(WaitUntil([&] { return !wizard_.IsEnabled(licence, IDC_NEXT); }, 5000)) << "declining disables install again";
    // Accepted again after declining, so that there is an acceptance to carry over to the second
    // visit.
    wizard_.Press(licence, IDC_ACCEPT);
    wizard_.Press(licence, IDC_BACK);

    // The page is looked for anew after each change instead of relying on the handle from before.
    welcome = wizard_.WaitFor(WizardPage::Welcome);
    ASSERT_NE(welcome, nullptr) << "Back from the licence opened by the welcome page";
    wizard_.Press(welcome, IDC_CUSTOM);
    HWND components = wizard_.WaitFor(WizardPage::Components);
    ASSERT_NE(components, nullptr);
    wizard_.Click(components, IDC_LICENSE_LINK);
    licence = wizard_.WaitFor(WizardPage::Licence);
    ASSERT_NE(licence, nullptr);
    EXPECT_TRUE(wizard_.IsEnabled(licence, IDC_NEXT)) << "the acceptance survives the pages";
    wizard_.Press(licence, IDC_BACK);
    components = wizard_.WaitFor(WizardPage::Components);
    ASSERT_NE(components, nullptr) << "Back from the licence opened by the component page";
    // Cancel does not end the program directly: the failure page comes first, and its Next button
    // closes the run with the cancel exit code.
    wizard_.Press(components, IDCANCEL);
    HWND failure = wizard_.WaitFor(WizardPage::Failure);
    ASSERT_NE(failure, nullptr);
    wizard_.Press(failure, IDC_NEXT);
    EXPECT_EQ(wizard_.WaitForExit(), DWORD{kExitUserCancelled});
}

TEST_F(WizardTest, CancelOnEachPageOfTheInstallWizardShowsTheFailurePage) {
    struct Case {
        int linkFromWelcome;  // the welcome page's control that leads to the page, 0 for itself
        WizardPage page;
    };
    // Each case is a run of its own. For the welcome page no link is clicked, and the second wait
    // simply finds the page that already shows.
    const Case cases[] = {{0, WizardPage::Welcome}, {IDC_LICENSE_LINK, WizardPage::Licence}, {IDC_CUSTOM, WizardPage::Components}};
    for (const Case& c : cases) {
        ASSERT_TRUE(Start());
        HWND welcome = wizard_.WaitFor(WizardPage::Welcome);
        ASSERT_NE(welcome, nullptr);
        if (c.linkFromWelcome) wizard_.Click(welcome, c.linkFromWelcome);
        HWND page = wizard_.WaitFor(c.page);
        ASSERT_NE(page, nullptr) << PageName(c.page);
        wizard_.Press(page, IDCANCEL);
        HWND failure = wizard_.WaitFor(WizardPage::Failure);
        ASSERT_NE(failure, nullptr) << PageName(c.page);
        wizard_.Press(failure, IDC_NEXT);
        EXPECT_EQ(wizard_.WaitForExit(), DWORD{kExitUserCancelled}) << PageName(c.page);
    }
    // Checked once for all three runs, as the journal is not emptied between them.
    EXPECT_EQ(journal_.Lines().size(), 0u) << "nothing may be installed";
}

TEST_F(WizardTest, RequirementsLinkOpensTheInformationWindowCentredOverThePage) {
    ASSERT_TRUE(Start());
    HWND welcome = wizard_.WaitFor(WizardPage::Welcome);
    ASSERT_NE(welcome, nullptr);
    wizard_.Click(welcome, IDC_REQUIREMENT);
    WindowQuery query;
    // The window's caption is taken from the link itself, so the test needs no copy of the text.
    query.caption = wizard_.ReadText(welcome, IDC_REQUIREMENT);
    query.processId = wizard_.ProcessId();
    HWND information = WindowFinder::WaitFor(query, 20000);
    ASSERT_NE(information, nullptr) << "no window captioned with the link's text";
    // Being owned by the page keeps the window in front of it; a window that merely lies over the
    // page would not pass.
    EXPECT_EQ(GetWindow(information, GW_OWNER), welcome);
    RECT page{}, window{};
    GetWindowRect(welcome, &page);
    GetWindowRect(information, &window);
    // Halving whole pixels can round: edges at 100 and 501 give 300 instead of 300.5, hence the
    // tolerance of one pixel.
    EXPECT_NEAR((window.left + window.right) / 2, (page.left + page.right) / 2, 1);
    EXPECT_NEAR((window.top + window.bottom) / 2, (page.top + page.bottom) / 2, 1);
    PostMessageW(information, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WindowFinder::WaitUntilGone(information, 10000));
    // Closing the information window must not close the wizard behind it, so the welcome page has
    // to be found again before the run is cancelled.
    ASSERT_NE(wizard_.WaitFor(WizardPage::Welcome, 5000), nullptr) << "the page stays";
    EXPECT_EQ(wizard_.CancelAll(), DWORD{kExitUserCancelled});
}

TEST_F(WizardTest, DestinationChecksTellWhatIsWrongAndKeepThePage) {
    struct Case {
        const wchar_t* typed;
        const wchar_t* message;
    };
    // The kinds of refusal are told apart by their message. A slash after the drive makes the
    // whole path malformed, a bar further on is an invalid character, and a bare network share
    // counts as a root just like C:\.
    const Case cases[] = {
        {L"Apps", L"Path input error, please input again."},
        {L"C:\\", L"The software is not installed on the disk root directory, please input again."},
        {L"D::", L"Path input error, please input again."},
        {L"C:/Apps", L"Path input error, please input again."},
        // The resource library holds one text 2028 for both pages.
        {L"C:\\Apps|New", L"Invalid characters in path name.\nThe following characters are not valid in path "
                          L"names: / : * ? \" < > |"},
        {L"\\\\server\\share", L"The software is not installed on the disk root directory, please input again."},
    };
    ASSERT_TRUE(Start());
    HWND welcome = wizard_.WaitFor(WizardPage::Welcome);
    ASSERT_NE(welcome, nullptr);
    // Pressed before the licence is ticked, since this message can be seen only while the
    // acceptance is missing.
    wizard_.Press(welcome, IDC_INSTALL_NOW);
    DriverResult notAccepted = wizard_.AnswerBox(L"OK");
    EXPECT_EQ(notAccepted.text, L"You must agree to the License Agreement before installing.");
    wizard_.Press(welcome, IDC_LICENSE_TICK);
    for (const Case& c : cases) ExpectDestinationRefused(welcome, c.typed, c.message);
    // Doubled separators and trailing backslashes are normalised in the field.
    CreateDirectoryW(target_.c_str(), nullptr);
    // The file makes the destination non-empty, which is what brings up the question below.
    WriteBytes(target_ + L"\\existing.txt", "a file");
    std::wstring typed = target_;
    typed.insert(2, L"\\");
    wizard_.SetText(welcome, IDC_WELCOME_PATH_EDIT, typed + L"\\\\");
    wizard_.Press(welcome, IDC_INSTALL_NOW);
    DriverResult question = wizard_.AnswerBox(L"No");
    EXPECT_EQ(question.text, target_ + L"\\ is not empty. Are you sure you want to install to this position?");
    EXPECT_EQ(question.caption, L"Tolvera2019");
    // The field itself is rewritten, not only the path in the question, and answering No does not
    // bring the typed form back.
    EXPECT_EQ(wizard_.ReadText(welcome, IDC_WELCOME_PATH_EDIT), target_ + L"\\");
    ASSERT_NE(wizard_.WaitFor(WizardPage::Welcome, 2000), nullptr) << "No keeps the page";
    wizard_.Press(welcome, IDCANCEL);
    HWND failure = wizard_.WaitFor(WizardPage::Failure);
    ASSERT_NE(failure, nullptr);
    wizard_.Press(failure, IDC_NEXT);
    EXPECT_EQ(wizard_.WaitForExit(), DWORD{kExitUserCancelled});
}

TEST_F(WizardTest, MissingHelpToolFailsTheInstallationAndRollsItBack) {
    medium_.Remove(L"files\\tolv_help.exe");
    ASSERT_TRUE(Start());
    ASSERT_NE(ExpressInstall(), nullptr) << DiagnosticLog();
    // Two boxes come one after the other: the first names the missing file, the second the
    // installation step that failed because of it. The long wait allows for the steps that run
    // before the help tool.
    DriverResult missing = wizard_.AnswerBox(L"OK", 120000);
    EXPECT_EQ(missing.text, L"File :'" + medium_.File(L"files\\tolv_help.exe") + L"' does not exist!");
    DriverResult failed = wizard_.AnswerBox(L"OK", 60000);
    EXPECT_EQ(failed.text, L"tolv_help.exe,Failed to install,Please reinstall!");
    HWND failure = wizard_.WaitFor(WizardPage::Failure, 60000);
    ASSERT_NE(failure, nullptr) << DiagnosticLog();
    wizard_.Press(failure, IDC_NEXT);
    EXPECT_EQ(wizard_.WaitForExit(), DWORD{kExitFatalFailure});
    // The roll-back's uninstaller removes what was installed.
    ASSERT_TRUE(WaitUntilNoProcessNamed(L"TUninstall.exe", 60000));
    // Looked at only after the uninstaller's process has gone, since the roll-back can still be
    // removing files when Setup.exe ends.
    EXPECT_FALSE(Exists(target_ + L"\\tolv.exe")) << DiagnosticLog();
}

TEST_F(WizardTest, SubInstallerErrorCodeFailsTheInstallationAndRollsItBack) {
    // The end of the variable's name picks the program, here tolv_local.exe. 1603 is Windows
    // Installer's code for a fatal error.
    SetEnvironmentVariableW(L"TOLV_STUB_EXIT_TOLV_LOCAL", L"1603");
    ASSERT_TRUE(Start());
    ASSERT_NE(ExpressInstall(), nullptr) << DiagnosticLog();
    // The program is on the medium this time, so there is no box about a missing file before this
    // one.
    DriverResult failed = wizard_.AnswerBox(L"OK", 120000);
    EXPECT_EQ(failed.caption, L"Tolvera2019");
    EXPECT_EQ(failed.text, L"tolv_local.exe,Failed to install,Please reinstall!");
    HWND failure = wizard_.WaitFor(WizardPage::Failure, 60000);
    ASSERT_NE(failure, nullptr) << DiagnosticLog();
    wizard_.Press(failure, IDC_NEXT);
    EXPECT_EQ(wizard_.WaitForExit(), DWORD{kExitFatalFailure});
    // The sequence stops at the first failure: tolv_help.exe, which comes after tolv_local.exe, is
    // never started.
    EXPECT_EQ(journal_.IndexOf(L"tolv_help.exe"), -1);
    // What tolv_global.exe installed is removed by the roll-back's uninstaller; no entry is left.
    ASSERT_TRUE(WaitUntilNoProcessNamed(L"TUninstall.exe", 60000));
    EXPECT_FALSE(Exists(target_ + L"\\tolv.exe")) << DiagnosticLog();
    EXPECT_FALSE(Exists(target_));
    UniqueRegKey entry;
    // An entry left behind would list a product in Windows that is no longer there.
    EXPECT_NE(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kUninstallEntry, 0, KEY_READ, entry.Put()), ERROR_SUCCESS);
}

TEST_F(WizardTest, SubInstallerAskingForARestartFinishesAndEndsWith3010) {
    // 3010 is Windows Installer's code for success with a restart still needed, so it must not be
    // taken for a failure like 1603.
    SetEnvironmentVariableW(L"TOLV_STUB_EXIT_TOLV_HELP", L"3010");
    ASSERT_TRUE(Start());
    ASSERT_NE(ExpressInstall(), nullptr) << DiagnosticLog();
    HWND finish = wizard_.WaitFor(WizardPage::Finish, 180000);
    ASSERT_NE(finish, nullptr) << DiagnosticLog();
    // The restart is reported through the exit code and the log only; the user gets no box on the
    // finish page.
    EXPECT_TRUE(wizard_.NoBoxWithin(1000));
    wizard_.Press(finish, IDC_NEXT);
    EXPECT_EQ(wizard_.WaitForExit(), DWORD{kExitRestartRequired}) << DiagnosticLog();
    EXPECT_NE(DiagnosticLog().find("tolv_help.exe (exit code 3010) asked for a restart"), std::string::npos);
    UniqueRegKey entry;
    // The entry and the help file show that the installation was completed and not rolled back.
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kUninstallEntry, 0, KEY_READ, entry.Put()), ERROR_SUCCESS);
    EXPECT_TRUE(Exists(target_ + L"\\Help\\Tolvera.txt"));
}

TEST_F(WizardTest, MaintenanceChangeKeepsInstalledComponentsThenRemovalUninstalls) {
    InstallWithTheWizard();
    // An assertion that failed inside the helper has returned only from there; without this line
    // the test would go on with no product installed.
    ASSERT_FALSE(HasFailure());

    ASSERT_TRUE(Start());
    HWND maintenance = wizard_.WaitFor(WizardPage::Maintenance);
    ASSERT_NE(maintenance, nullptr) << DiagnosticLog();
    // The following presses go to the same window, so they would fail if Back had led anywhere.
    wizard_.Press(maintenance, IDC_BACK);  // Back does nothing here
    wizard_.Press(maintenance, IDC_CHANGE);
    wizard_.Press(maintenance, IDC_NEXT);
    HWND components = wizard_.WaitFor(WizardPage::Components);
    ASSERT_NE(components, nullptr) << DiagnosticLog();
    wizard_.Press(components, IDC_BACK);
    maintenance = wizard_.WaitFor(WizardPage::Maintenance);
    ASSERT_NE(maintenance, nullptr) << "Back returns to the maintenance page";
    wizard_.Press(maintenance, IDC_NEXT);  // the option chosen before is still chosen
    components = wizard_.WaitFor(WizardPage::Components);
    ASSERT_NE(components, nullptr);
    // Destination and licence were settled by the first installation, so their controls are hidden
    // on the page that the custom installation shows in full.
    for (UINT hidden : {IDC_FEATURE_PATH_EDIT, IDC_FEATURE_BROWSE, IDC_DESTINATION_CAPTION, IDC_FEATURE_PATH_LABEL,
                        IDC_LICENSE_TICK, IDC_LICENSE_LINK, IDC_TEXT_1042})
        EXPECT_FALSE(wizard_.IsVisible(components, hidden)) << hidden;
    // An installed component cannot be dropped by a change: this press must leave sub2 at 1, where
    // the same press in a new installation turns it to 0.
    wizard_.Press(components, IDC_COMPONENT_BUTTON_FIRST + 1);  // installed: stays selected
    wizard_.Press(components, IDC_COMPONENT_BUTTON_FIRST + 2);  // not installed: selected now
    wizard_.Press(components, IDC_NEXT);
    ASSERT_NE(wizard_.WaitFor(WizardPage::Progress), nullptr) << DiagnosticLog();
    HWND finish = wizard_.WaitFor(WizardPage::Finish, 180000);
    ASSERT_NE(finish, nullptr) << DiagnosticLog();
    // The page was found by this very control, so it exists here and is only hidden.
    EXPECT_FALSE(wizard_.IsVisible(finish, IDC_WORKSPACE_MODERN)) << "no workspace choice in maintenance";
    wizard_.Press(finish, IDC_NEXT);
    EXPECT_EQ(wizard_.WaitForExit(), 0u) << DiagnosticLog();
    EXPECT_EQ(InstalledIniValue(L"sub2", L"check"), 1);
    EXPECT_EQ(InstalledIniValue(L"sub3", L"check"), 1);
    EXPECT_TRUE(journal_.LinesWith(L"WriteRegister.exe").size() == 1u) << "run by the install sequence only";

    // A second journal, set up before the removal is started, keeps its programs apart from those
    // of the change above.
    ProgramJournal removal(medium_.File(L"journal-removal.txt"));
    ASSERT_TRUE(Start());
    maintenance = wizard_.WaitFor(WizardPage::Maintenance);
    ASSERT_NE(maintenance, nullptr);
    wizard_.Press(maintenance, IDC_REMOVE);
    wizard_.Press(maintenance, IDC_NEXT);
    DriverResult question = wizard_.AnswerBox(L"Yes");
    EXPECT_EQ(question.text, L"\nAre you sure you want to uninstall this product?\n");
    EXPECT_EQ(question.caption, L"Tolvera2019");
    // Unlike the quiet removal, Setup.exe ends here before the uninstaller does, so 0 does not yet
    // mean that the product is gone. The closing box belongs to another process, where AnswerBox
    // would not look, and is therefore found by its caption.
    EXPECT_EQ(wizard_.WaitForExit(), 0u) << DiagnosticLog();
    EXPECT_GE(removal.IndexOf(L"kvrunist.exe\" /S"), 0);
    // The uninstaller finishes the removal and says so.
    DriverResult removed = RunDriver(L"--timeout 120000 --caption Tolvera2019 answer-box OK");
    EXPECT_EQ(removed.text, L"Tolvera2019 was removed from your computer.");
    EXPECT_TRUE(WaitUntilNoProcessNamed(L"TUninstall.exe", 60000));
    EXPECT_FALSE(Exists(target_ + L"\\tolv.exe"));
}

TEST_F(WizardTest, InstallAgainTakesTheInstalledChoices) {
    InstallWithTheWizard();
    ASSERT_FALSE(HasFailure());
    // What the installed product recorded: the classic workspace and the sample drawings.
    std::wstring installedIni = target_ + L"\\Setup.ini";
    // Both values differ from what the express installation records, which is 0 for each. Only a
    // run that reads the installed Setup.ini can end up with them.
    WritePrivateProfileStringW(L"SETUP", L"CLASSIC", L"1", installedIni.c_str());
    WritePrivateProfileStringW(L"sub3", L"check", L"1", installedIni.c_str());

    ASSERT_TRUE(Start());
    HWND maintenance = wizard_.WaitFor(WizardPage::Maintenance);
    ASSERT_NE(maintenance, nullptr) << DiagnosticLog();
    wizard_.Press(maintenance, IDC_REINSTALL);
    wizard_.Press(maintenance, IDC_NEXT);
    ASSERT_NE(wizard_.WaitFor(WizardPage::Progress), nullptr) << "install again goes straight to the progress page";
    HWND finish = wizard_.WaitFor(WizardPage::Finish, 180000);
    ASSERT_NE(finish, nullptr) << DiagnosticLog();
    EXPECT_FALSE(wizard_.IsVisible(finish, IDC_WORKSPACE_CLASSIC));
    wizard_.Press(finish, IDC_NEXT);
    EXPECT_EQ(wizard_.WaitForExit(), 0u) << DiagnosticLog();
    // Shows that sub3 was taken from the installed file: by default the samples are not selected.
    EXPECT_GE(journal_.IndexOf(L"samples_setup.exe"), 0);
    std::vector<std::wstring> settings = journal_.LinesWith(L"WriteRegister.exe");
    ASSERT_EQ(settings.size(), 1u) << "run by the install sequence, not again by the finish page";
    // CLASSIC=1 from the installed file reaches the tool as WorkspaceName=0, although this finish
    // page offers no workspace choice.
    EXPECT_NE(settings[0].find(L" WorkspaceName=0 "), std::wstring::npos) << ToUtf8(settings[0]);
    EXPECT_NE(DiagnosticLog().find("finish page: picture " + std::to_string(IDB_FINISH_MAINTENANCE)), std::string::npos);
}

TEST_F(WizardTest, SetupStartedFromTheInstalledFolderAsksToUninstallAtOnce) {
    InstallWithTheWizard();
    ASSERT_FALSE(HasFailure());
    // A session of its own with its own log, because the program started is the installed copy and
    // not the one on the medium.
    WizardSession installed;
    ASSERT_TRUE(installed.Start(target_ + L"\\Setup.exe", L"", medium_.File(L"installed.log")));
    // The question comes with no maintenance page before it. Answering No counts as a cancel, with
    // the failure page and the matching exit code.
    DriverResult question = installed.AnswerBox(L"No");
    EXPECT_EQ(question.text, L"\nAre you sure you want to uninstall this product?\n");
    HWND failure = installed.WaitFor(WizardPage::Failure);
    ASSERT_NE(failure, nullptr);
    installed.Press(failure, IDC_NEXT);
    EXPECT_EQ(installed.WaitForExit(), DWORD{kExitUserCancelled});
}
}  // namespace

// Where the start-up spends its time is in the diagnostic log: each phase once, in the order it
// runs, with its own milliseconds and those since the process was created, up to the first
// paint of the welcome page; the pages after it log no phases.
TEST_F(WizardTest, StartUpPhasesAreTimedInTheDiagnosticLogOnceUpToTheFirstPaint) {
    // The order of this list is part of the test: each phase is searched for from the line of the
    // one before it.
    const char* const phases[] = {"program start and diagnostic log", "rich edit and common controls",
                                  "resource library", "shell manager (OLE)", "command line", "elevation check",
                                  "single-instance mutex", "running-product probe", "configuration",
                                  "installed-product probe", "window creation", "controls attached", "pictures",
                                  "page set-up", "first paint"};
    ASSERT_TRUE(Start());
    HWND welcome = wizard_.WaitFor(WizardPage::Welcome);
    ASSERT_NE(welcome, nullptr) << DiagnosticLog();
    // The page can be found before its first paint has been logged, so the line is waited for.
    EXPECT_TRUE(WaitUntil([&] { return DiagnosticLog().find("start-up: first paint ") != std::string::npos; }, 10000, 50))
        << "the first paint was not logged";
    // One more page is shown before the log is read, so that phases wrongly logged by a later page
    // would turn up as second entries.
    wizard_.Press(welcome, IDC_CUSTOM);
    ASSERT_NE(wizard_.WaitFor(WizardPage::Components), nullptr) << DiagnosticLog();
    wizard_.CancelAll();
    EXPECT_EQ(wizard_.WaitForExit(), DWORD{kExitUserCancelled});

    // Read once, after the program has ended, so that all positions below refer to the same
    // complete text.
    const std::string log = DiagnosticLog();
    size_t at = 0;
    double lastSinceCreated = 0;
    for (const char* phase : phases) {
        const std::string line = std::string("start-up: ") + phase + " ";
        const size_t found = log.find(line, at);
        ASSERT_NE(found, std::string::npos) << phase << " after the phase before it\n" << log;
        // The search goes on one character behind the match, so the line cannot find itself.
        EXPECT_EQ(log.find(line, found + 1), std::string::npos) << phase << " logged once";
        const size_t end = log.find("\r\n", found);
        // For a line "start-up: pictures 12.5 ms, 340.0 ms since the process was created" this
        // leaves the part from 12.5 on. If the log ended without a line break, the rest of the
        // text would be taken.
        const std::string rest = log.substr(found + line.size(), end - found - line.size());
        double own = -1, sinceCreated = -1;
        char tail[64] = "";
        // All three parts have to be read. The width 63 leaves room for the closing null in the 64
        // characters of tail.
        ASSERT_EQ(sscanf(rest.c_str(), "%lf ms, %lf ms %63[^\r]", &own, &sinceCreated, tail), 3) << rest;
        EXPECT_STREQ(tail, "since the process was created") << rest;
        EXPECT_GE(own, 0.0) << rest;
        // The time since the process was created only grows: after a phase at 340.0 the next may
        // show 340.0 or more, but not 339.9.
        EXPECT_GE(sinceCreated, lastSinceCreated) << rest;
        lastSinceCreated = sinceCreated;
        at = found;
    }
}
