#include "config/SetupConfig.h"
#include "engine/ChildExitCodes.h"
#include "engine/ProcessRunners.h"
#include "engine/ProgressMessages.h"
#include "MessageBoxResponder.h"
#include "ProgressRecorder.h"
#include "SampleProduct.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <shellapi.h>

#include <functional>

namespace {
// Programs of a medium, all copies of the stub, each recording its command line in a journal.
class RunnerTest : public ::testing::Test {
protected:
    RunnerTest() : folder_(L"runners"), journal_(folder_.File(L"journal.txt")) { ResetChildResults(); }
    ~RunnerTest() override {
        // A null value deletes the variable. Left in place, it would be inherited by the children
        // of later tests and change their exit codes.
        SetEnvironmentVariableW(L"TOLV_STUB_EXIT", nullptr);
        ResetChildResults();
    }
    // The copy's name matters, since it appears in command lines and warnings. An existing copy is
    // overwritten, so a test may ask for the same name repeatedly.
    std::wstring Program(const std::wstring& name) {
        std::wstring path = folder_.File(name);
        CopyFileW((BinFolder() + L"\\StubProgram.exe").c_str(), path.c_str(), FALSE);
        return path;
    }
    std::vector<std::wstring> CommandLines() const { return journal_.Lines(); }

    // The folder must be declared before the journal: members are built in the order of
    // declaration, and the journal's path comes from the folder.
    TempFolder folder_;
    ProgramJournal journal_;
    ProgressRecorder page_;
};

TEST_F(RunnerTest, EachRunnerGivesItsChildItsCommandLine) {
    std::wstring passive = Program(L"tolv_global.exe"), redist = Program(L"vcredist_x86_10.exe"),
                 side = Program(L"kvrinst_x86.exe"), hidden = Program(L"tolv.exe");
    EXPECT_EQ(RunPassivePackage(passive, page_.Window()), 1);
    EXPECT_EQ(RunQuietRedist(redist, page_.Window()), 1);
    // The runner puts the program in quotes and appends the arguments exactly as given. The caller
    // therefore supplies the leading blank, and the path after /D= stays unquoted although it
    // contains blanks.
    EXPECT_EQ(RunPackageWithArgs(page_.Window(), side, L" /S /D=C:\\Program Files (x86)\\Hollenby\\Tolvera2019"), 1);
    EXPECT_EQ(RunHiddenCommand(hidden, L" -Regserver -nologo"), 1);
    EXPECT_EQ(RunHiddenCommand(hidden, L""), 1);
    std::vector<std::wstring> expected = {
        L"\"" + passive + L"\" -passive -norestart",
        L"\"" + redist + L"\" -q -norestart",
        L"\"" + side + L"\" /S /D=C:\\Program Files (x86)\\Hollenby\\Tolvera2019",
        L"\"" + hidden + L"\" -Regserver -nologo",
        L"\"" + hidden + L"\"",
    };
    // Comparing the whole list also checks the order, and that the last child had written its line
    // before its runner returned.
    EXPECT_EQ(CommandLines(), expected);
    // Only the three progress-reporting runners post, each a begin and a done.
    EXPECT_EQ(page_.Drain(), (std::vector<UINT>{WM_INSTALL_STEP_BEGIN, WM_INSTALL_STEP_DONE, WM_INSTALL_STEP_BEGIN,
                                                WM_INSTALL_STEP_DONE, WM_INSTALL_STEP_BEGIN, WM_INSTALL_STEP_DONE}));
}

TEST_F(RunnerTest, EachRunnerReportsItsChildsExitCodeAndKeepsItsResult) {
    SetEnvironmentVariableW(L"TOLV_STUB_EXIT", L"1603");
    const std::wstring passive = Program(L"tolv_local.exe"), redist = Program(L"vcredist_x64_10.exe"),
                       side = Program(L"kvrinst_x64.exe"), tool = Program(L"WriteRegister.exe"),
                       hidden = Program(L"DaveVarivezid.exe");
    struct Case {
        const char* runner;
        // The runners take different parameters, so each is wrapped in a lambda that leaves only
        // the ChildExit pointer open.
        std::function<int(ChildExit*)> run;
    } cases[] = {
        {"RunPassivePackage", [&](ChildExit* child) { return RunPassivePackage(passive, page_.Window(), child); }},
        {"RunQuietRedist", [&](ChildExit* child) { return RunQuietRedist(redist, page_.Window(), child); }},
        {"RunPackageWithArgs", [&](ChildExit* child) { return RunPackageWithArgs(page_.Window(), side, L" /S", child); }},
        {"RunWithProductProperties", [&](ChildExit* child) { return RunWithProductProperties(tool, nullptr, child); }},
        {"RunHiddenCommand", [&](ChildExit* child) { return RunHiddenCommand(hidden, L" -x", child); }},
    };
    for (const Case& test : cases) {
        // A new object for each runner keeps the 1603 of the previous one from satisfying the
        // checks.
        ChildExit child;
        // The child ran to its end: the runner's own result stays 1, the code goes to the caller.
        EXPECT_EQ(test.run(&child), 1) << test.runner;
        EXPECT_TRUE(child.ran) << test.runner;
        EXPECT_EQ(child.exitCode, 1603u) << test.runner;
    }
    // A caller that judged the code itself leaves no warning behind.
    EXPECT_TRUE(ChildWarnings().empty());
    EXPECT_FALSE(RestartNeeded);
}

// No ChildExit is passed here, so nobody has judged the code and it ends up in the warning list,
// while the runner still returns 1. A hidden command is listed with its arguments, a package with
// its file name alone.
TEST_F(RunnerTest, ErrorCodeOfAChildWhoseFailureIsNotFatalIsAWarning) {
    SetEnvironmentVariableW(L"TOLV_STUB_EXIT", L"5");
    EXPECT_EQ(RunHiddenCommand(Program(L"tolv.exe"), L" -Regserver -nologo"), 1);
    EXPECT_EQ(RunPackageWithArgs(nullptr, Program(L"kvrinst_x86.exe"), L" /S /D=C:\\x"), 1);
    EXPECT_EQ(ChildWarnings(), (std::vector<std::wstring>{L"tolv.exe -Regserver -nologo (exit code 5)",
                                                          L"kvrinst_x86.exe (exit code 5)"}));
    // The summary begins with a semicolon because it is meant to follow other text; the entries
    // are joined with commas.
    EXPECT_EQ(ChildWarningSummary(), L"; warnings: tolv.exe -Regserver -nologo (exit code 5), kvrinst_x86.exe (exit code 5)");
    EXPECT_FALSE(RestartNeeded);
}

TEST_F(RunnerTest, ChildAskingForARestartIsRememberedNotWarnedAbout) {
    const std::pair<const wchar_t*, bool> cases[] = {{L"0", false}, {L"3010", true}, {L"1641", true}};
    for (const auto& test : cases) {
        // RestartNeeded stays set once a child has asked for it, so without this reset the 3010
        // case would already make the 1641 case pass.
        ResetChildResults();
        SetEnvironmentVariableW(L"TOLV_STUB_EXIT", test.first);
        ChildExit child;
        // This call receives the exit code itself and the next one does not. Neither may leave a
        // warning, because a request for a restart counts as success.
        EXPECT_EQ(RunPassivePackage(Program(L"tolv_help.exe"), nullptr, &child), 1) << ToUtf8(test.first);
        EXPECT_EQ(RunHiddenCommand(Program(L"DaveVarivezid.exe"), L""), 1) << ToUtf8(test.first);
        EXPECT_EQ(RestartNeeded, test.second) << ToUtf8(test.first);
        EXPECT_TRUE(ChildWarnings().empty()) << ToUtf8(test.first);
    }
}

// 3010 and 1641 are the Windows Installer codes for success with a restart required or already
// begun, so they pass under both rules. 1638 means that another version of the product is
// installed, which is a success only under NewerVersionIsSuccess.
TEST(ChildExitCodes, SuccessCodesFollowTheRule) {
    struct Case {
        DWORD code;
        bool standard;
        bool newerVersionRule;
        bool restart;
    } cases[] = {
        {0, true, true, false},        {3010, true, true, true},   {1641, true, true, true},
        {1638, false, true, false},    {1603, false, false, false}, {1, false, false, false},
        {0xC0000005, false, false, false},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(IsSuccessExitCode(test.code, SuccessRule::Standard), test.standard) << test.code;
        EXPECT_EQ(IsSuccessExitCode(test.code, SuccessRule::NewerVersionIsSuccess), test.newerVersionRule) << test.code;
        EXPECT_EQ(AsksForRestart(test.code), test.restart) << test.code;
    }
}

// The runner tells its caller, which shows "File :'%s' does not exist!" where a person may see it
// (the installation's sink, the finish page; InstallSequenceTest and WizardTest see the box).
TEST_F(RunnerTest, MissingProgramIsReportedToTheCallerWithoutABox) {
    const std::wstring missing = folder_.File(L"tolv_help.exe");
    MessageBoxResponder responder(IDOK, MessageBoxResponder::kEveryBox);
    ChildExit child;
    EXPECT_EQ(RunPassivePackage(missing, page_.Window(), &child), 0);
    ASSERT_TRUE(responder.Finish());
    EXPECT_EQ(responder.Count(), 0u);
    EXPECT_TRUE(child.missing);
    EXPECT_FALSE(child.ran);
    EXPECT_EQ(page_.Drain(), std::vector<UINT>{WM_INSTALL_STEP_BEGIN});
}

// Unlike a missing package, a missing hidden program or server DLL gives 1 and shows no box, so
// the sequence can go on without it. The journal confirms that nothing was started.
TEST_F(RunnerTest, MissingHiddenProgramIsSkippedAsSuccess) {
    EXPECT_EQ(RunHiddenCommand(folder_.File(L"DaveVarivezid.exe"), L""), 1);
    EXPECT_EQ(RegisterServerDll(folder_.File(L"dwgthumb.dll")), 1);
    EXPECT_TRUE(CommandLines().empty());
}

TEST_F(RunnerTest, ProgramThatCannotStartFailsWithoutABox) {
    // The file exists, so the check for a missing file passes and the failure comes from starting
    // it.
    const std::wstring broken = folder_.File(L"tolv_encryption.exe");
    ASSERT_TRUE(WriteBytes(broken, "this is not a program"));
    EXPECT_EQ(RunPassivePackage(broken, page_.Window()), 0);
    EXPECT_EQ(RunHiddenCommand(broken, L" -x"), 0);
    // The hidden command has no window to post to, so the single begin message is from the passive
    // package.
    EXPECT_EQ(page_.Drain(), std::vector<UINT>{WM_INSTALL_STEP_BEGIN});
}

TEST_F(RunnerTest, CommandLineThatDoesNotFitIsRefusedNotCut) {
    const std::wstring program = Program(L"kvrinst_x64.exe");
    // The 260 letters exceed the limit by themselves, however short the temporary folder's path
    // may be.
    const std::wstring arguments = L" /S /D=C:\\" + std::wstring(260, L'd');
    EXPECT_EQ(RunPackageWithArgs(page_.Window(), program, arguments), 0);
    EXPECT_EQ(RunHiddenCommand(program, arguments), 0);
    EXPECT_TRUE(CommandLines().empty());
    // 259 characters still fit.
    std::wstring fits = L" " + std::wstring(259 - 3 - program.size(), L'f');
    EXPECT_EQ(RunHiddenCommand(program, fits), 1);
    EXPECT_EQ(CommandLines(), std::vector<std::wstring>{L"\"" + program + L"\"" + fits});
}

TEST_F(RunnerTest, SettingsToolReceivesTheProductProperties) {
    const std::wstring tool = Program(L"WriteRegister_x64.exe");
    TargetDir = L"C:\\Program Files\\Hollenby\\Tolvera2019\\";
    LANGUAGE = L"zh_cn";
    WOW64 = 1;
    NUM = 1;
    CLASSIC = 0;
    ProductName = L"Tolvera2019";
    VERSION = L"18.0";
    COMPANYNAME = L"Hollenby";
    EXPECT_EQ(RunWithProductProperties(tool, page_.Window()), 1);
    // The tool gets the folder without its trailing backslash; the runner writes no shared state.
    EXPECT_EQ(TargetDir, L"C:\\Program Files\\Hollenby\\Tolvera2019\\");
    EXPECT_EQ(CommandLines(), std::vector<std::wstring>{L"\"" + tool +
                                                        L"\" lang=zh-cn TARGETDIR=\"C:\\Program Files\\Hollenby\\Tolvera2019\" "
                                                        L"PRODUCTNAME=\"Tolvera2019\" VERSION=18.0 PLATFORM=x64 NUM=1 "
                                                        L"WorkspaceName=1 COMPANYNAME=\"Hollenby\" PRODUCTREG=\"Tolvera\" -q"});
    EXPECT_TRUE(page_.Drain().empty());
}

// The values hold quotes, blanks and backslashes, so the line is split again by the system's own
// parser and compared argument by argument. An empty language still yields "lang=", which keeps
// the number of arguments the same.
TEST_F(RunnerTest, QuotedPropertyValuesStayOneArgumentEach) {
    const std::wstring tool = Program(L"WriteRegister.exe");
    TargetDir = L"D:\\Apps\\";
    ProductName = L"Tolvera \"Pro\" 2019";
    VERSION = L"18.0";
    // The hard case: a backslash before a quote and another at the end. If the last one were not
    // doubled, it would escape the closing quote and join this argument to the next.
    COMPANYNAME = L"Hollenby \\\"Ltd\\";
    LANGUAGE = L"";
    WOW64 = 0;
    NUM = -7;
    CLASSIC = 1;
    ASSERT_EQ(RunWithProductProperties(tool, nullptr), 1);
    std::vector<std::wstring> lines = CommandLines();
    ASSERT_EQ(lines.size(), 1u);
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(lines[0].c_str(), &count);
    ASSERT_NE(arguments, nullptr);
    // The strings are copied out first, because CommandLineToArgvW returns one block that
    // LocalFree releases with all its text.
    std::vector<std::wstring> parsed(arguments, arguments + count);
    LocalFree(arguments);
    EXPECT_EQ(parsed, (std::vector<std::wstring>{tool, L"lang=", L"TARGETDIR=D:\\Apps", L"PRODUCTNAME=Tolvera \"Pro\" 2019",
                                                 L"VERSION=18.0", L"PLATFORM=x86", L"NUM=-7", L"WorkspaceName=0",
                                                 L"COMPANYNAME=Hollenby \\\"Ltd\\", L"PRODUCTREG=Tolvera", L"-q"}));
}

TEST_F(RunnerTest, MissingSettingsToolIsReportedAndChangesNoSharedState) {
    TargetDir = L"D:\\Apps\\\\";
    MessageBoxResponder responder(IDOK, MessageBoxResponder::kEveryBox);
    ChildExit child;
    EXPECT_EQ(RunWithProductProperties(folder_.File(L"WriteRegister.exe"), page_.Window(), &child), 0);
    ASSERT_TRUE(responder.Finish());
    EXPECT_EQ(responder.Count(), 0u);
    EXPECT_TRUE(child.missing);
    EXPECT_EQ(TargetDir, L"D:\\Apps\\\\");
}

// A backslash is doubled only where a quote follows, either one in the text or the closing one. So
// a\"b gets two backslashes for its own and a third for the quote, while those in C:\Program
// Files\X stay single. Empty text becomes a pair of quotes, as it would otherwise vanish from the
// command line.
TEST(QuoteArgument, FollowsTheCommandLineRules) {
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"plain", L"\"plain\""},
        {L"C:\\Program Files\\X", L"\"C:\\Program Files\\X\""},
        {L"a\"b", L"\"a\\\"b\""},
        {L"a\\\"b", L"\"a\\\\\\\"b\""},
        {L"ends\\", L"\"ends\\\\\""},
        {L"", L"\"\""},
    };
    for (const auto& test : cases) EXPECT_EQ(QuoteArgument(test.first), test.second) << ToUtf8(test.first);
}
}  // namespace
