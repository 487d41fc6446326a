// A selected component whose program is missing from the medium fails the installation: quiet
// mode logs the runner's box and ends with 1603; the wizard shows the box, its failure box and
// the failure page, and rolls back.
#include "framework/DiagnosticLog.h"
#include "SampleProduct.h"
#include "SetupRun.h"
#include "WizardSession.h"

#include <gtest/gtest.h>

namespace {
class ComponentFailureTest : public ::testing::Test {
protected:
    ComponentFailureTest() : medium_(L"component"), journal_(medium_.File(L"journal.txt")) {
        target_ = medium_.Path() + L"-Tolvera Target";
        RemoveSampleProduct(target_);
        // doconv_setup.exe is the medium's selected component program.
        medium_.Remove(L"files\\doconv_setup.exe");
    }
    ~ComponentFailureTest() override {
        if (!WaitUntilNoProcessNamed(L"TUninstall.exe", 1000)) RunDriver(L"--timeout 60000 --caption Tolvera2019 answer-box OK");
        WaitUntilNoProcessNamed(L"TUninstall.exe", 60000);
        RemoveSampleProduct(target_);
    }
    std::wstring MissingProgramText() const {
        return L"File :'" + medium_.File(L"files\\doconv_setup.exe") + L"' does not exist!";
    }
    std::string DiagnosticLog() const { return ReadBytes(medium_.File(L"diagnostic.log")); }
    bool Exists(const std::wstring& path) const { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

    MediumCopy medium_;
    ProgramJournal journal_;
    std::wstring target_;
};

TEST_F(ComponentFailureTest, QuietInstallStopsWithFatalExitCode) {
    ChildProcess setup;
    ASSERT_TRUE(setup.Start(Quote(medium_.File(L"Setup.exe")) + L" quiet=1 TARGETDIR=\"" + target_ + L"\" LOG=" +
                            Quote(medium_.File(L"diagnostic.log"))));
    ASSERT_TRUE(setup.Wait(60000));
    EXPECT_EQ(setup.ExitCode(), 1603u) << DiagnosticLog();
    // Quiet mode shows no box: the runner's text is in the log, answered with its default.
    EXPECT_NE(DiagnosticLog().find("box not shown (quiet mode)"), std::string::npos) << DiagnosticLog();
    EXPECT_NE(DiagnosticLog().find(ToUtf8(LogQuote(MissingProgramText()))), std::string::npos) << DiagnosticLog();
    EXPECT_GE(journal_.IndexOf(L"tolv_local.exe"), 0);
    EXPECT_EQ(journal_.IndexOf(L"tolv_help.exe"), -1) << "the installation went on after the component";
    EXPECT_FALSE(Exists(target_ + L"\\Setup.exe"));
}

TEST_F(ComponentFailureTest, WizardShowsTheFailurePageAndRollsBack) {
    WizardSession wizard;
    ASSERT_TRUE(wizard.Start(medium_.File(L"Setup.exe"), L"", medium_.File(L"diagnostic.log")));
    HWND welcome = wizard.WaitFor(WizardPage::Welcome);
    ASSERT_NE(welcome, nullptr);
    wizard.SetText(welcome, 1023, target_);
    wizard.Press(welcome, 1037);
    wizard.Press(welcome, 1018);
    ASSERT_NE(wizard.WaitFor(WizardPage::Progress), nullptr) << DiagnosticLog();
    DriverResult missing = wizard.AnswerBox(L"OK", 120000);
    EXPECT_EQ(missing.text, MissingProgramText());
    DriverResult failed = wizard.AnswerBox(L"OK", 60000);
    EXPECT_EQ(failed.text, L"doconv_setup.exe,Failed to install,Please reinstall!");
    HWND failure = wizard.WaitFor(WizardPage::Failure, 60000);
    ASSERT_NE(failure, nullptr) << DiagnosticLog();
    wizard.Press(failure, 1001);
    EXPECT_EQ(wizard.WaitForExit(), 1603u);
    EXPECT_EQ(journal_.IndexOf(L"tolv_help.exe"), -1) << "the installation went on after the component";
    ASSERT_TRUE(WaitUntilNoProcessNamed(L"TUninstall.exe", 60000));
    EXPECT_FALSE(Exists(target_ + L"\\tolv.exe")) << DiagnosticLog();
}
}  // namespace
