// A selected component whose program is missing from the medium fails the installation: quiet
// mode logs the runner's box and ends with 1603; the wizard shows the box, its failure box and
// the failure page, and rolls back.
#include "framework/DiagnosticLog.h"
#include "pages/PageIds.h"
#include "SampleMediumTest.h"
#include "texts/ExitCodes.h"

#include <gtest/gtest.h>

namespace {
class ComponentFailureTest : public SampleMediumTest {
protected:
    ComponentFailureTest() : SampleMediumTest(L"component") {
        // doconv_setup.exe is the medium's selected component program.
        medium_.Remove(L"files\\doconv_setup.exe");
    }
    std::wstring MissingProgramText() const {
        return L"File :'" + medium_.File(L"files\\doconv_setup.exe") + L"' does not exist!";
    }
};

TEST_F(ComponentFailureTest, QuietInstallStopsWithFatalExitCode) {
    EXPECT_EQ(RunSetup(L"quiet=1 TARGETDIR=\"" + target_ + L"\"", L"", 60000), DWORD{kExitFatalFailure}) << DiagnosticLog();
    // Quiet mode shows no box: the runner's text is in the log, answered with its default.
    EXPECT_NE(DiagnosticLog().find("box not shown (quiet mode)"), std::string::npos) << DiagnosticLog();
    EXPECT_NE(DiagnosticLog().find(ToUtf8(LogQuote(MissingProgramText()))), std::string::npos) << DiagnosticLog();
    EXPECT_GE(journal_.IndexOf(L"tolv_local.exe"), 0);
    EXPECT_EQ(journal_.IndexOf(L"tolv_help.exe"), -1) << "the installation went on after the component";
    EXPECT_FALSE(Exists(target_ + L"\\Setup.exe"));
}

TEST_F(ComponentFailureTest, WizardShowsTheFailurePageAndRollsBack) {
    ASSERT_TRUE(Start());
    ASSERT_NE(ExpressInstall(), nullptr) << DiagnosticLog();
    DriverResult missing = wizard_.AnswerBox(L"OK", 120000);
    EXPECT_EQ(missing.text, MissingProgramText());
    DriverResult failed = wizard_.AnswerBox(L"OK", 60000);
    EXPECT_EQ(failed.text, L"doconv_setup.exe,Failed to install,Please reinstall!");
    HWND failure = wizard_.WaitFor(WizardPage::Failure, 60000);
    ASSERT_NE(failure, nullptr) << DiagnosticLog();
    wizard_.Press(failure, IDC_NEXT);
    EXPECT_EQ(wizard_.WaitForExit(), DWORD{kExitFatalFailure});
    EXPECT_EQ(journal_.IndexOf(L"tolv_help.exe"), -1) << "the installation went on after the component";
    ASSERT_TRUE(WaitUntilNoProcessNamed(L"TUninstall.exe", 60000));
    EXPECT_FALSE(Exists(target_ + L"\\tolv.exe")) << DiagnosticLog();
}
}  // namespace
