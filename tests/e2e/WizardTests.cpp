// The install and maintenance wizards of Setup.exe on a copy of the sample medium, driven
// through their real windows; the machine is cleaned after each test.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include "framework/UniqueResource.h"
#include "SampleProduct.h"
#include "WindowFinder.h"
#include "WizardSession.h"

namespace {
constexpr wchar_t kUninstallEntry[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tolvera2019_";

class WizardTest : public ::testing::Test {
protected:
    WizardTest() : medium_(L"wizard"), journal_(medium_.File(L"journal.txt")) {
        target_ = medium_.Path() + L"-Tolvera Target";
        RemoveSampleProduct(target_);
    }
    ~WizardTest() override {
        // A roll-back or removal may still run on its own; its final box is answered first.
        if (!WaitUntilNoProcessNamed(L"TUninstall.exe", 1000)) RunDriver(L"--timeout 60000 --caption Tolvera2019 answer-box OK");
        WaitUntilNoProcessNamed(L"TUninstall.exe", 60000);
        RemoveSampleProduct(target_);
        SetEnvironmentVariableW(L"TOLV_STUB_SLEEP_TOLV_HELP", nullptr);
        SetEnvironmentVariableW(L"TOLV_STUB_EXIT_TOLV_LOCAL", nullptr);
        SetEnvironmentVariableW(L"TOLV_STUB_EXIT_TOLV_HELP", nullptr);
    }

    bool Start(const std::wstring& arguments = L"") {
        return wizard_.Start(medium_.File(L"Setup.exe"), arguments, medium_.File(L"diagnostic.log"));
    }
    std::string DiagnosticLog() const { return ReadBytes(medium_.File(L"diagnostic.log")); }
    bool Exists(const std::wstring& path) const { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }
    int InstalledIniValue(const wchar_t* section, const wchar_t* key) const {
        return static_cast<int>(GetPrivateProfileIntW(section, key, -1, (target_ + L"\\Setup.ini").c_str()));
    }

    // Welcome page: destination typed, licence ticked, Install now; returns the progress page.
    HWND ExpressInstall() {
        HWND welcome = wizard_.WaitFor(WizardPage::Welcome);
        if (!welcome) return nullptr;
        wizard_.SetText(welcome, 1023, target_);
        wizard_.Press(welcome, 1037);
        wizard_.Press(welcome, 1018);
        return wizard_.WaitFor(WizardPage::Progress);
    }
    // Finish page reached and closed with Finish.
    void FinishAfterProgress() {
        HWND finish = wizard_.WaitFor(WizardPage::Finish, 180000);
        ASSERT_NE(finish, nullptr) << DiagnosticLog();
        wizard_.Press(finish, 1001);
    }
    // A complete express installation, for the maintenance tests.
    void InstallWithTheWizard() {
        ASSERT_TRUE(Start());
        ASSERT_NE(ExpressInstall(), nullptr) << DiagnosticLog();
        FinishAfterProgress();
        ASSERT_EQ(wizard_.WaitForExit(), 0u) << DiagnosticLog();
        DeleteFileW(medium_.File(L"journal.txt").c_str());
    }

    static RECT ScreenRect(HWND page, int controlId) {
        RECT r{};
        GetWindowRect(GetDlgItem(page, controlId), &r);
        return r;
    }

    MediumCopy medium_;
    ProgramJournal journal_;
    std::wstring target_;
    WizardSession wizard_;
};

TEST_F(WizardTest, ExpressInstallRunsToTheFinishPageAndRecordsTheChoices) {
    // A slow sub-installer keeps the progress page on screen long enough to try to close it.
    SetEnvironmentVariableW(L"TOLV_STUB_SLEEP_TOLV_HELP", L"3000");
    ASSERT_TRUE(Start());
    HWND progress = ExpressInstall();
    ASSERT_NE(progress, nullptr) << DiagnosticLog();

    // 7 steps, one for the 64-bit system, one for the 32-bit product, one per selected item.
    HWND bar = GetDlgItem(progress, 1013);
    EXPECT_EQ(SendMessageW(bar, PBM_GETRANGE, FALSE, 0), 7 + 1 + 1 + 2);
    EXPECT_GE(SendMessageW(bar, PBM_GETPOS, 0, 0), 1);
    PostMessageW(progress, WM_COMMAND, IDCANCEL, 0);  // Escape
    PostMessageW(progress, WM_COMMAND, IDOK, 0);      // Enter
    PostMessageW(progress, WM_CLOSE, 0, 0);           // the close box
    wizard_.Press(progress, IDCANCEL);
    Sleep(800);
    EXPECT_TRUE(IsWindow(progress) && IsWindowVisible(progress)) << "the running installation's page was closed";

    HWND finish = wizard_.WaitFor(WizardPage::Finish, 180000);
    ASSERT_NE(finish, nullptr) << DiagnosticLog();
    EXPECT_TRUE(wizard_.IsVisible(finish, 1014));
    wizard_.Press(finish, 1015);  // the classic workspace
    Sleep(300);
    wizard_.Press(finish, 1001);
    EXPECT_EQ(wizard_.WaitForExit(), 0u) << DiagnosticLog();

    UniqueRegKey entry;
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kUninstallEntry, 0, KEY_READ, entry.Put()), ERROR_SUCCESS);
    EXPECT_TRUE(Exists(CommonDesktopFolder() + L"\\Tolvera2019.lnk"));
    EXPECT_NE(ReadBytes(target_ + L"\\install.log").find("File: wrote 341000 to"), std::string::npos);
    EXPECT_EQ(InstalledIniValue(L"SETUP", L"CLASSIC"), 1);
    EXPECT_EQ(InstalledIniValue(L"sub1", L"check"), 1);
    EXPECT_EQ(InstalledIniValue(L"sub3", L"check"), 0);
    // The settings tool runs once, after Finish, with the workspace the user chose.
    std::vector<std::wstring> settings = journal_.LinesWith(L"WriteRegister.exe");
    ASSERT_EQ(settings.size(), 1u);
    EXPECT_NE(settings[0].find(L" WorkspaceName=0 "), std::wstring::npos) << ToUtf8(settings[0]);
    EXPECT_NE(DiagnosticLog().find("finish page: picture 188"), std::string::npos);
}

TEST_F(WizardTest, MissingSettingsToolIsReportedOnceAndTheWorkspaceIsNotRecorded) {
    medium_.Remove(L"files\\WriteRegister.exe");
    ASSERT_TRUE(Start());
    ASSERT_NE(ExpressInstall(), nullptr) << DiagnosticLog();
    HWND finish = wizard_.WaitFor(WizardPage::Finish, 180000);
    ASSERT_NE(finish, nullptr) << DiagnosticLog();
    wizard_.Press(finish, 1015);
    Sleep(300);
    wizard_.Press(finish, 1001);
    DriverResult missing = wizard_.AnswerBox(L"OK");
    EXPECT_EQ(missing.text, L"File :'" + medium_.File(L"files\\WriteRegister.exe") + L"' does not exist!");
    EXPECT_TRUE(wizard_.NoBoxWithin(3000)) << "the settings step ran twice";
    EXPECT_EQ(wizard_.WaitForExit(), 0u) << DiagnosticLog();
    EXPECT_EQ(InstalledIniValue(L"SETUP", L"CLASSIC"), 0) << "CLASSIC is written only after the tool ran";
}

TEST_F(WizardTest, CustomInstallTakesTheComponentsAndTheDestinationOfTheComponentPage) {
    ASSERT_TRUE(Start());
    HWND welcome = wizard_.WaitFor(WizardPage::Welcome);
    ASSERT_NE(welcome, nullptr);
    wizard_.Press(welcome, 1017);
    HWND components = wizard_.WaitFor(WizardPage::Components);
    ASSERT_NE(components, nullptr) << DiagnosticLog();
    EXPECT_EQ(wizard_.ReadText(components, 3001), L"Drawing converter");
    EXPECT_EQ(wizard_.ReadText(components, 4003), L"Example drawings to learn from.");
    // The rows stand over their placeholders, one pitch apart, wherever the page is.
    RECT first = ScreenRect(components, 3001), second = ScreenRect(components, 3002);
    RECT place = ScreenRect(components, 1034), nextPlace = ScreenRect(components, 1036);
    EXPECT_TRUE(EqualRect(&first, &place)) << first.left << "," << first.top << " not at " << place.left << "," << place.top;
    EXPECT_EQ(second.top - first.top, nextPlace.top - place.top);
    RECT description = ScreenRect(components, 4001), descriptionPlace = ScreenRect(components, 1035);
    EXPECT_TRUE(EqualRect(&description, &descriptionPlace));
    wizard_.Press(components, 3001);  // the first component stays selected
    wizard_.Press(components, 3002);  // symbols off
    wizard_.Press(components, 3003);  // samples on
    wizard_.SetText(components, 1025, target_);
    wizard_.Press(components, 1001);  // licence not accepted yet
    DriverResult box = wizard_.AnswerBox(L"OK");
    EXPECT_EQ(box.text, L"You must agree to the License Agreement before installing.");
    EXPECT_EQ(box.caption, L"Setup");
    wizard_.Press(components, 1037);
    wizard_.Press(components, 1001);
    ASSERT_NE(wizard_.WaitFor(WizardPage::Progress), nullptr) << DiagnosticLog();
    FinishAfterProgress();
    EXPECT_EQ(wizard_.WaitForExit(), 0u) << DiagnosticLog();

    EXPECT_TRUE(Exists(target_ + L"\\Samples"));
    EXPECT_EQ(journal_.IndexOf(L"symbols.msi"), -1);
    EXPECT_GE(journal_.IndexOf(L"samples_setup.exe"), 0);
    EXPECT_EQ(InstalledIniValue(L"sub1", L"check"), 1);
    EXPECT_EQ(InstalledIniValue(L"sub2", L"check"), 0);
    EXPECT_EQ(InstalledIniValue(L"sub3", L"check"), 1);
    EXPECT_EQ(InstalledIniValue(L"SETUP", L"CLASSIC"), 0);
}

TEST_F(WizardTest, LicencePageReturnsToThePageThatOpenedIt) {
    ASSERT_TRUE(Start());
    HWND welcome = wizard_.WaitFor(WizardPage::Welcome);
    ASSERT_NE(welcome, nullptr);
    wizard_.Click(welcome, 1038);
    HWND licence = wizard_.WaitFor(WizardPage::Licence);
    ASSERT_NE(licence, nullptr) << DiagnosticLog();
    EXPECT_FALSE(wizard_.IsEnabled(licence, 1001)) << "install before accepting";
    EXPECT_NE(wizard_.ReadText(licence, 1002).find(L"Hollenby Software Licence Agreement"), std::wstring::npos);
    wizard_.Press(licence, 1003);
    Sleep(200);
    EXPECT_TRUE(wizard_.IsEnabled(licence, 1001));
    wizard_.Press(licence, 1004);
    Sleep(200);
    EXPECT_FALSE(wizard_.IsEnabled(licence, 1001)) << "declining disables install again";
    wizard_.Press(licence, 1003);
    wizard_.Press(licence, 1000);

    welcome = wizard_.WaitFor(WizardPage::Welcome);
    ASSERT_NE(welcome, nullptr) << "Back from the licence opened by the welcome page";
    wizard_.Press(welcome, 1017);
    HWND components = wizard_.WaitFor(WizardPage::Components);
    ASSERT_NE(components, nullptr);
    wizard_.Click(components, 1038);
    licence = wizard_.WaitFor(WizardPage::Licence);
    ASSERT_NE(licence, nullptr);
    EXPECT_TRUE(wizard_.IsEnabled(licence, 1001)) << "the acceptance survives the pages";
    wizard_.Press(licence, 1000);
    components = wizard_.WaitFor(WizardPage::Components);
    ASSERT_NE(components, nullptr) << "Back from the licence opened by the component page";
    wizard_.Press(components, IDCANCEL);
    HWND failure = wizard_.WaitFor(WizardPage::Failure);
    ASSERT_NE(failure, nullptr);
    wizard_.Press(failure, 1001);
    EXPECT_EQ(wizard_.WaitForExit(), 1602u);
}

TEST_F(WizardTest, CancelOnEachPageOfTheInstallWizardShowsTheFailurePage) {
    struct Case {
        int linkFromWelcome;  // the welcome page's control that leads to the page, 0 for itself
        WizardPage page;
    };
    for (const Case& c : {Case{0, WizardPage::Welcome}, Case{1038, WizardPage::Licence}, Case{1017, WizardPage::Components}}) {
        ASSERT_TRUE(Start());
        HWND welcome = wizard_.WaitFor(WizardPage::Welcome);
        ASSERT_NE(welcome, nullptr);
        if (c.linkFromWelcome) wizard_.Click(welcome, c.linkFromWelcome);
        HWND page = wizard_.WaitFor(c.page);
        ASSERT_NE(page, nullptr) << PageName(c.page);
        wizard_.Press(page, IDCANCEL);
        HWND failure = wizard_.WaitFor(WizardPage::Failure);
        ASSERT_NE(failure, nullptr) << PageName(c.page);
        wizard_.Press(failure, 1001);
        EXPECT_EQ(wizard_.WaitForExit(), 1602u) << PageName(c.page);
    }
    EXPECT_EQ(journal_.Lines().size(), 0u) << "nothing may be installed";
}

TEST_F(WizardTest, RequirementsLinkOpensTheInformationWindowCentredOverThePage) {
    ASSERT_TRUE(Start());
    HWND welcome = wizard_.WaitFor(WizardPage::Welcome);
    ASSERT_NE(welcome, nullptr);
    wizard_.Click(welcome, 1020);
    WindowQuery query;
    query.caption = wizard_.ReadText(welcome, 1020);
    query.processId = wizard_.ProcessId();
    HWND information = WindowFinder::WaitFor(query, 20000);
    ASSERT_NE(information, nullptr) << "no window captioned with the link's text";
    EXPECT_EQ(GetWindow(information, GW_OWNER), welcome);
    RECT page{}, window{};
    GetWindowRect(welcome, &page);
    GetWindowRect(information, &window);
    EXPECT_NEAR((window.left + window.right) / 2, (page.left + page.right) / 2, 1);
    EXPECT_NEAR((window.top + window.bottom) / 2, (page.top + page.bottom) / 2, 1);
    PostMessageW(information, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WindowFinder::WaitUntilGone(information, 10000));
    ASSERT_NE(wizard_.WaitFor(WizardPage::Welcome, 5000), nullptr) << "the page stays";
    EXPECT_EQ(wizard_.CancelAll(), 1602u);
}

TEST_F(WizardTest, DestinationChecksTellWhatIsWrongAndKeepThePage) {
    struct Case {
        const wchar_t* typed;
        const wchar_t* message;
    };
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
    wizard_.Press(welcome, 1018);
    DriverResult notAccepted = wizard_.AnswerBox(L"OK");
    EXPECT_EQ(notAccepted.text, L"You must agree to the License Agreement before installing.");
    wizard_.Press(welcome, 1037);
    for (const Case& c : cases) {
        wizard_.SetText(welcome, 1023, c.typed);
        wizard_.Press(welcome, 1018);
        DriverResult box = wizard_.AnswerBox(L"OK");
        EXPECT_EQ(box.text, c.message) << ToUtf8(c.typed);
        EXPECT_EQ(box.caption, L"Setup") << ToUtf8(c.typed);
        EXPECT_TRUE(wizard_.IsVisible(welcome, 1023)) << "the page stays in path editing";
    }
    // Doubled separators and trailing backslashes are normalised in the field.
    CreateDirectoryW(target_.c_str(), nullptr);
    WriteBytes(target_ + L"\\existing.txt", "a file");
    std::wstring typed = target_;
    typed.insert(2, L"\\");
    wizard_.SetText(welcome, 1023, typed + L"\\\\");
    wizard_.Press(welcome, 1018);
    DriverResult question = wizard_.AnswerBox(L"No");
    EXPECT_EQ(question.text, target_ + L"\\ is not empty. Are you sure you want to install to this position?");
    EXPECT_EQ(question.caption, L"Tolvera2019");
    EXPECT_EQ(wizard_.ReadText(welcome, 1023), target_ + L"\\");
    ASSERT_NE(wizard_.WaitFor(WizardPage::Welcome, 2000), nullptr) << "No keeps the page";
    wizard_.Press(welcome, IDCANCEL);
    HWND failure = wizard_.WaitFor(WizardPage::Failure);
    ASSERT_NE(failure, nullptr);
    wizard_.Press(failure, 1001);
    EXPECT_EQ(wizard_.WaitForExit(), 1602u);
}

TEST_F(WizardTest, MissingHelpToolFailsTheInstallationAndRollsItBack) {
    medium_.Remove(L"files\\tolv_help.exe");
    ASSERT_TRUE(Start());
    ASSERT_NE(ExpressInstall(), nullptr) << DiagnosticLog();
    DriverResult missing = wizard_.AnswerBox(L"OK", 120000);
    EXPECT_EQ(missing.text, L"File :'" + medium_.File(L"files\\tolv_help.exe") + L"' does not exist!");
    DriverResult failed = wizard_.AnswerBox(L"OK", 60000);
    EXPECT_EQ(failed.text, L"tolv_help.exe,Failed to install,Please reinstall!");
    HWND failure = wizard_.WaitFor(WizardPage::Failure, 60000);
    ASSERT_NE(failure, nullptr) << DiagnosticLog();
    wizard_.Press(failure, 1001);
    EXPECT_EQ(wizard_.WaitForExit(), 1603u);
    // The roll-back's uninstaller removes what was installed.
    ASSERT_TRUE(WaitUntilNoProcessNamed(L"TUninstall.exe", 60000));
    EXPECT_FALSE(Exists(target_ + L"\\tolv.exe")) << DiagnosticLog();
}

TEST_F(WizardTest, SubInstallerErrorCodeFailsTheInstallationAndRollsItBack) {
    SetEnvironmentVariableW(L"TOLV_STUB_EXIT_TOLV_LOCAL", L"1603");
    ASSERT_TRUE(Start());
    ASSERT_NE(ExpressInstall(), nullptr) << DiagnosticLog();
    DriverResult failed = wizard_.AnswerBox(L"OK", 120000);
    EXPECT_EQ(failed.caption, L"Tolvera2019");
    EXPECT_EQ(failed.text, L"tolv_local.exe,Failed to install,Please reinstall!");
    HWND failure = wizard_.WaitFor(WizardPage::Failure, 60000);
    ASSERT_NE(failure, nullptr) << DiagnosticLog();
    wizard_.Press(failure, 1001);
    EXPECT_EQ(wizard_.WaitForExit(), 1603u);
    EXPECT_EQ(journal_.IndexOf(L"tolv_help.exe"), -1);
    // What tolv_global.exe installed is removed by the roll-back's uninstaller; no entry is left.
    ASSERT_TRUE(WaitUntilNoProcessNamed(L"TUninstall.exe", 60000));
    EXPECT_FALSE(Exists(target_ + L"\\tolv.exe")) << DiagnosticLog();
    EXPECT_FALSE(Exists(target_));
    UniqueRegKey entry;
    EXPECT_NE(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kUninstallEntry, 0, KEY_READ, entry.Put()), ERROR_SUCCESS);
}

TEST_F(WizardTest, SubInstallerAskingForARestartFinishesAndEndsWith3010) {
    SetEnvironmentVariableW(L"TOLV_STUB_EXIT_TOLV_HELP", L"3010");
    ASSERT_TRUE(Start());
    ASSERT_NE(ExpressInstall(), nullptr) << DiagnosticLog();
    HWND finish = wizard_.WaitFor(WizardPage::Finish, 180000);
    ASSERT_NE(finish, nullptr) << DiagnosticLog();
    EXPECT_TRUE(wizard_.NoBoxWithin(1000));
    wizard_.Press(finish, 1001);
    EXPECT_EQ(wizard_.WaitForExit(), 3010u) << DiagnosticLog();
    EXPECT_NE(DiagnosticLog().find("tolv_help.exe (exit code 3010) asked for a restart"), std::string::npos);
    UniqueRegKey entry;
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kUninstallEntry, 0, KEY_READ, entry.Put()), ERROR_SUCCESS);
    EXPECT_TRUE(Exists(target_ + L"\\Help\\Tolvera.txt"));
}

TEST_F(WizardTest, MaintenanceChangeKeepsInstalledComponentsThenRemovalUninstalls) {
    InstallWithTheWizard();
    ASSERT_FALSE(HasFailure());

    ASSERT_TRUE(Start());
    HWND maintenance = wizard_.WaitFor(WizardPage::Maintenance);
    ASSERT_NE(maintenance, nullptr) << DiagnosticLog();
    wizard_.Press(maintenance, 1000);  // Back does nothing here
    wizard_.Press(maintenance, 1011);
    wizard_.Press(maintenance, 1001);
    HWND components = wizard_.WaitFor(WizardPage::Components);
    ASSERT_NE(components, nullptr) << DiagnosticLog();
    wizard_.Press(components, 1000);
    maintenance = wizard_.WaitFor(WizardPage::Maintenance);
    ASSERT_NE(maintenance, nullptr) << "Back returns to the maintenance page";
    wizard_.Press(maintenance, 1001);  // the option chosen before is still chosen
    components = wizard_.WaitFor(WizardPage::Components);
    ASSERT_NE(components, nullptr);
    for (int hidden : {1025, 1026, 1027, 1041, 1037, 1038, 1042})
        EXPECT_FALSE(wizard_.IsVisible(components, hidden)) << hidden;
    wizard_.Press(components, 3002);  // installed: stays selected
    wizard_.Press(components, 3003);  // not installed: selected now
    wizard_.Press(components, 1001);
    ASSERT_NE(wizard_.WaitFor(WizardPage::Progress), nullptr) << DiagnosticLog();
    HWND finish = wizard_.WaitFor(WizardPage::Finish, 180000);
    ASSERT_NE(finish, nullptr) << DiagnosticLog();
    EXPECT_FALSE(wizard_.IsVisible(finish, 1014)) << "no workspace choice in maintenance";
    wizard_.Press(finish, 1001);
    EXPECT_EQ(wizard_.WaitForExit(), 0u) << DiagnosticLog();
    EXPECT_EQ(InstalledIniValue(L"sub2", L"check"), 1);
    EXPECT_EQ(InstalledIniValue(L"sub3", L"check"), 1);
    EXPECT_TRUE(journal_.LinesWith(L"WriteRegister.exe").size() == 1u) << "run by the install sequence only";

    ProgramJournal removal(medium_.File(L"journal-removal.txt"));
    ASSERT_TRUE(Start());
    maintenance = wizard_.WaitFor(WizardPage::Maintenance);
    ASSERT_NE(maintenance, nullptr);
    wizard_.Press(maintenance, 1007);
    wizard_.Press(maintenance, 1001);
    DriverResult question = wizard_.AnswerBox(L"Yes");
    EXPECT_EQ(question.text, L"\nAre you sure you want to uninstall this product?\n");
    EXPECT_EQ(question.caption, L"Tolvera2019");
    EXPECT_EQ(wizard_.WaitForExit(), 0u) << DiagnosticLog();
    EXPECT_GE(removal.IndexOf(L"kvrunist.exe\" /S"), 0);
    // The uninstaller finishes the removal and says so.
    DriverResult removed = RunDriver(L"--timeout 120000 --caption Tolvera2019 answer-box OK");
    EXPECT_EQ(removed.text, L"Tolvera2019 was removed from your computer.");
    EXPECT_TRUE(WaitUntilNoProcessNamed(L"TUninstall.exe", 60000));
    EXPECT_FALSE(Exists(target_ + L"\tolv.exe"));
}

TEST_F(WizardTest, InstallAgainTakesTheInstalledChoices) {
    InstallWithTheWizard();
    ASSERT_FALSE(HasFailure());
    // What the installed product recorded: the classic workspace and the sample drawings.
    std::wstring installedIni = target_ + L"\\Setup.ini";
    WritePrivateProfileStringW(L"SETUP", L"CLASSIC", L"1", installedIni.c_str());
    WritePrivateProfileStringW(L"sub3", L"check", L"1", installedIni.c_str());

    ASSERT_TRUE(Start());
    HWND maintenance = wizard_.WaitFor(WizardPage::Maintenance);
    ASSERT_NE(maintenance, nullptr) << DiagnosticLog();
    wizard_.Press(maintenance, 1012);
    wizard_.Press(maintenance, 1001);
    ASSERT_NE(wizard_.WaitFor(WizardPage::Progress), nullptr) << "install again goes straight to the progress page";
    HWND finish = wizard_.WaitFor(WizardPage::Finish, 180000);
    ASSERT_NE(finish, nullptr) << DiagnosticLog();
    EXPECT_FALSE(wizard_.IsVisible(finish, 1015));
    wizard_.Press(finish, 1001);
    EXPECT_EQ(wizard_.WaitForExit(), 0u) << DiagnosticLog();
    EXPECT_GE(journal_.IndexOf(L"samples_setup.exe"), 0);
    std::vector<std::wstring> settings = journal_.LinesWith(L"WriteRegister.exe");
    ASSERT_EQ(settings.size(), 1u) << "run by the install sequence, not again by the finish page";
    EXPECT_NE(settings[0].find(L" WorkspaceName=0 "), std::wstring::npos) << ToUtf8(settings[0]);
    EXPECT_NE(DiagnosticLog().find("finish page: picture 140"), std::string::npos);
}

TEST_F(WizardTest, SetupStartedFromTheInstalledFolderAsksToUninstallAtOnce) {
    InstallWithTheWizard();
    ASSERT_FALSE(HasFailure());
    WizardSession installed;
    ASSERT_TRUE(installed.Start(target_ + L"\\Setup.exe", L"", medium_.File(L"installed.log")));
    DriverResult question = installed.AnswerBox(L"No");
    EXPECT_EQ(question.text, L"\nAre you sure you want to uninstall this product?\n");
    HWND failure = installed.WaitFor(WizardPage::Failure);
    ASSERT_NE(failure, nullptr);
    installed.Press(failure, 1001);
    EXPECT_EQ(installed.WaitForExit(), 1602u);
}
}  // namespace
