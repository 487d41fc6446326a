// The installation's step table, run for real: the sample medium's plan for a fresh install
// into a folder of the test's own, once as the wizard and once as the quiet install, each time
// with one of the medium's stand-in programs told to end with an exit code. The table says what
// that code must do to each run: the installation goes on, or it stops at that program.
#include "config/InstallRequest.h"
#include "config/SetupConfig.h"
#include "config/SetupEnvironment.h"
#include "engine/ChildExitCodes.h"
#include "engine/InstallPlan.h"
#include "engine/InstallSequence.h"
#include "engine/ProcessRunners.h"
#include "framework/ComInitialization.h"
#include "MessageBoxResponder.h"
#include "SampleProduct.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {
enum class Outcome { GoesOn, Stops };
constexpr Outcome kGoesOn = Outcome::GoesOn;
constexpr Outcome kStops = Outcome::Stops;

struct StepCase {
    const wchar_t* program;  // the stand-in, as its TOLV_STUB_EXIT_<program> variable names it
    const wchar_t* file;     // its file name
    const wchar_t* exitCode;
    Outcome wizard;
    Outcome quiet;
};

// 0, 3010 and 1641 are successes everywhere, 1638 (a newer version is there) for the runtimes
// only; the side component and the usage tool only warn; the settings tool belongs to the finish
// page on a fresh wizard install.
const StepCase kStepTable[] = {
    {L"VCREDIST_X86_10", L"vcredist_x86_10.exe", L"1603", kStops, kStops},
    {L"VCREDIST_X86_10", L"vcredist_x86_10.exe", L"1638", kGoesOn, kGoesOn},
    {L"VCREDIST_X64_10", L"vcredist_x64_10.exe", L"1603", kStops, kStops},
    {L"VCREDIST_X64_10", L"vcredist_x64_10.exe", L"1638", kGoesOn, kGoesOn},
    {L"TOLV_GLOBAL", L"tolv_global.exe", L"1603", kStops, kStops},
    {L"TOLV_LOCAL", L"tolv_local.exe", L"2", kStops, kStops},
    {L"DOCONV_SETUP", L"doconv_setup.exe", L"1603", kStops, kStops},
    {L"TOLV_HELP", L"tolv_help.exe", L"3010", kGoesOn, kGoesOn},
    {L"TOLV_HELP", L"tolv_help.exe", L"1638", kStops, kStops},
    {L"TOLV_ENCRYPTION", L"tolv_encryption.exe", L"1603", kStops, kStops},
    {L"TOLV_ENCRYPTION", L"tolv_encryption.exe", L"1641", kGoesOn, kGoesOn},
    {L"KVRINST_X86", L"kvrinst_x86.exe", L"2", kGoesOn, kGoesOn},
    {L"DAVEVARIVEZID", L"DaveVarivezid.exe", L"5", kGoesOn, kGoesOn},
    {L"WRITEREGISTER", L"WriteRegister.exe", L"2", kGoesOn, kStops},
};

// What the steps reported.
class RecordingSink : public InstallSink {
public:
    void Started() override {}
    void StepBegun(const InstallStep&) override {}
    void StepDone(const InstallStep&) override {}
    void ProgramMissing(const InstallStep& step) override { missing.push_back(step.name); }
    void PackageFailed(const InstallStep& step) override { missing.push_back(step.name); }
    void Warning(const InstallStep& step, const std::wstring&) override { warned.push_back(step.name); }
    void RestartAsked(const InstallStep& step, DWORD) override { restarts.push_back(step.name); }
    void Failed(const InstallStep&, const std::wstring& failedName, const std::wstring&) override {
        failed.push_back(failedName);
    }
    void Finished(bool) override {}

    std::vector<std::wstring> missing;
    std::vector<std::wstring> warned;
    std::vector<std::wstring> restarts;
    std::vector<std::wstring> failed;
};

class StepTableTest : public ::testing::Test {
protected:
    StepTableTest() : medium_(L"steps"), journal_(medium_.File(L"journal.txt")), com_(ComInitialization::SingleThreaded) {
        target_ = medium_.Path() + L"-target";
        RemoveSampleProduct(target_);
        SetupFolderPath = medium_.Path();
        machine_.setupFolder = medium_.Path();
        machine_.windows64 = true;
        machine_.windowsInstallerRegistered = true;
    }
    ~StepTableTest() override {
        RemoveSampleProduct(target_);
        SetupFolderPath.clear();
        ResetChildResults();
    }

    // The sample Setup.ini's fresh install of the 32-bit build into the test's folder.
    InstallRequest Request(bool quiet) {
        EXPECT_EQ(CGlobalUtils::ReadSetupConfigFrom(medium_.File(L"Setup.ini")), 1);
        ChooseTargetDir(target_);  // the record, the manifest and the uninstall entry read it
        InstallRequest request = CurrentInstallRequest(quiet, false);
        request.destination = target_;
        request.maintenanceChoice = kMaintenanceFreshInstall;
        CGlobalUtils::WriteSetupRegistryKey(request);
        return request;
    }

    // Runs the plan as the sequence does; true when it went to its end.
    bool Install(const InstallRequest& request, RecordingSink& sink) {
        ResetChildResults();
        DeleteFileW(medium_.File(L"journal.txt").c_str());
        MessageBoxResponder responder(IDOK, MessageBoxResponder::kEveryBox);
        bool finished = RunInstallSteps(InstallPlan::Build(request, machine_), request, machine_, sink);
        EXPECT_TRUE(responder.Finish());
        EXPECT_EQ(responder.Count(), 0u) << "a box was shown";
        return finished;
    }

    void CheckColumn(bool quiet) {
        for (const StepCase& row : kStepTable) {
            const Outcome expected = quiet ? row.quiet : row.wizard;
            const std::wstring variable = std::wstring(L"TOLV_STUB_EXIT_") + row.program;
            SCOPED_TRACE(ToUtf8(std::wstring(row.file) + L" ends with " + row.exitCode));
            SetEnvironmentVariableW(variable.c_str(), row.exitCode);
            RecordingSink sink;
            const bool finished = Install(Request(quiet), sink);
            SetEnvironmentVariableW(variable.c_str(), nullptr);
            const std::vector<std::wstring> lines = journal_.Lines();
            if (expected == kStops) {
                EXPECT_FALSE(finished);
                EXPECT_EQ(sink.failed, std::vector<std::wstring>{row.file});
                // Nothing runs after the program that failed.
                ASSERT_FALSE(lines.empty());
                EXPECT_NE(lines.back().find(row.file), std::wstring::npos) << ToUtf8(lines.back());
            } else {
                EXPECT_TRUE(finished);
                EXPECT_TRUE(sink.failed.empty()) << ToUtf8(sink.failed.empty() ? L"" : sink.failed[0]);
                // The run's last program ran.
                ASSERT_FALSE(lines.empty());
                const wchar_t* last = quiet ? L"WriteRegister.exe\"" : L"DaveVarivezid.exe\"";
                EXPECT_NE(lines.back().find(last), std::wstring::npos) << ToUtf8(lines.back());
            }
            RemoveSampleProduct(target_);
        }
    }

    MediumCopy medium_;
    ProgramJournal journal_;
    ComInitialization com_;  // the shortcuts of the wizard's uninstall entry need it
    std::wstring target_;
    InstallMachine machine_;
};

TEST_F(StepTableTest, WizardStopsExactlyAtTheFatalStepsThatFail) { CheckColumn(false); }

TEST_F(StepTableTest, QuietInstallStopsExactlyAtTheFatalStepsThatFail) { CheckColumn(true); }

// Without a failure each run starts the programs of its plan, in the plan's order, each with
// the plan's command line; the restart codes are remembered and only the side component warns.
TEST_F(StepTableTest, EachRunStartsItsPlansProgramsInOrder) {
    SetEnvironmentVariableW(L"TOLV_STUB_EXIT_TOLV_HELP", L"3010");
    SetEnvironmentVariableW(L"TOLV_STUB_EXIT_KVRINST_X86", L"2");
    for (bool quiet : {false, true}) {
        SCOPED_TRACE(quiet ? "quiet install" : "wizard");
        const InstallRequest request = Request(quiet);
        std::vector<std::wstring> expected;
        for (const InstallStep& step : InstallPlan::Build(request, machine_)) {
            if (step.program.empty() || step.action == StepAction::RunMsiPackage) continue;
            const std::wstring tail = step.action == StepAction::RunSettingsTool ? ProductPropertyList(request) : step.arguments;
            expected.push_back(L"\"" + step.program + L"\"" + tail);
        }
        RecordingSink sink;
        EXPECT_TRUE(Install(request, sink));
        EXPECT_EQ(journal_.Lines(), expected);
        EXPECT_EQ(sink.restarts, std::vector<std::wstring>{L"tolv_help.exe"});
        EXPECT_EQ(sink.warned, std::vector<std::wstring>{L"kvrinst_x86.exe"});
        EXPECT_TRUE(RestartNeeded);
        RemoveSampleProduct(target_);
    }
    SetEnvironmentVariableW(L"TOLV_STUB_EXIT_TOLV_HELP", nullptr);
    SetEnvironmentVariableW(L"TOLV_STUB_EXIT_KVRINST_X86", nullptr);
}

// The engine shows no box of its own: an uninstall entry that cannot be written is a warning
// that the sink tells (text 2003 on the page, logged in quiet mode), and the installation ends.
TEST_F(StepTableTest, AnUninstallEntryThatCannotBeWrittenIsAWarningForTheSinkToTell) {
    for (bool quiet : {false, true}) {
        SCOPED_TRACE(quiet ? "quiet" : "wizard");
        InstallRequest request = Request(quiet);
        const std::wstring product = ProductName;
        ProductName = product + std::wstring(300, L'p');  // a key name longer than the registry allows
        RecordingSink sink;
        const bool finished = Install(request, sink);  // fails when a box is shown
        ProductName = product;
        EXPECT_TRUE(finished);
        EXPECT_EQ(sink.warned, std::vector<std::wstring>{L"the uninstall entry"});
        EXPECT_TRUE(sink.failed.empty());
        RemoveSampleProduct(target_);
    }
}
}  // namespace
