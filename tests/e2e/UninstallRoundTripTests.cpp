// Install the sample product quietly, remove it with Setup.exe Uninstall=1, and compare the
// machine with how it was before: only the shared Windows Installer packages may stay. A quiet
// removal shows no window at all and ends with the uninstaller's exit code.
#include "framework/DiagnosticLog.h"
#include "MachineSnapshot.h"
#include "SampleMediumTest.h"
#include "SetupRun.h"
#include "WindowWatcher.h"
#include "texts/ExitCodes.h"

#include <gtest/gtest.h>

namespace {
class UninstallRoundTripTest : public SampleMediumTest {
protected:
    UninstallRoundTripTest() : SampleMediumTest(L"roundtrip", L"-Round Trip") {}

    DWORD InstallQuietly() { return RunSetup(L"quiet=1 TARGETDIR=\"" + target_ + L"\""); }
};

TEST_F(UninstallRoundTripTest, RemovalLeavesTheMachineAsItWasAndInstallingAgainWorks) {
    MachineSnapshot before = MachineSnapshot::Take();
    ASSERT_EQ(InstallQuietly(), 0u);
    ASSERT_TRUE(Exists(target_ + L"\\tolv.exe"));

    WindowWatcher watcher({L"Setup.exe", L"TUninstall.exe"});
    ASSERT_EQ(RunSetup(L"Uninstall=1 TARGETDIR=\"" + target_ + L"\\\""), 0u) << DiagnosticLog();
    // The run waited for the uninstaller: when it ends, the removal is done.
    EXPECT_TRUE(WaitUntilNoProcessNamed(L"TUninstall.exe", 0));
    EXPECT_FALSE(Exists(target_));
    watcher.Stop();
    EXPECT_EQ(watcher.Seen().size(), 0u) << watcher.Describe();
    EXPECT_GE(journal_.IndexOf(L"tolv.exe\" -UnRegserver -nologo"), 0);
    EXPECT_GE(journal_.IndexOf(L"kvrunist.exe\" /S"), 0);
    EXPECT_NE(DiagnosticLog().find("uninstaller ended with exit code 0"), std::string::npos) << DiagnosticLog();

    MachineSnapshot after = MachineSnapshot::Take();
    EXPECT_EQ(DescribeUnexpected(after.Minus(before)), "") << "left behind by the installation";
    EXPECT_EQ(DescribeUnexpected(before.Minus(after)), "") << "removed though it was not the product's";

    ASSERT_EQ(InstallQuietly(), 0u);
    EXPECT_TRUE(Exists(target_ + L"\\tolv.exe"));
}

// The uninstaller refuses a log that is not the setup program's: asked before anything runs, it
// says so, nothing of the product is run or removed, and the quiet removal ends with the
// uninstaller's own exit code.
TEST_F(UninstallRoundTripTest, FailingUninstallerIsTheExitCodeOfTheQuietRemoval) {
    ASSERT_EQ(InstallQuietly(), 0u);
    const std::wstring log = target_ + L"\\install.log";
    ASSERT_TRUE(WriteBytes(log, ReadBytes(log) + "\r\r\nthis line is no entry of the setup program"));

    WindowWatcher watcher({L"Setup.exe", L"TUninstall.exe"});
    EXPECT_EQ(RunSetup(L"Uninstall=1 TARGETDIR=\"" + target_ + L"\""), DWORD{kExitFatalFailure}) << DiagnosticLog();
    watcher.Stop();
    EXPECT_EQ(watcher.Seen().size(), 0u) << watcher.Describe();
    EXPECT_TRUE(WaitUntilNoProcessNamed(L"TUninstall.exe", 0));
    EXPECT_NE(DiagnosticLog().find("the uninstaller's check ended with exit code 1603"), std::string::npos) << DiagnosticLog();
    EXPECT_LT(journal_.IndexOf(L"-UnRegserver"), 0) << "the product was unregistered";
    EXPECT_LT(journal_.IndexOf(L"kvrunist.exe\" /S"), 0) << "the side component was removed";
    EXPECT_EQ(DiagnosticLog().find("msiexec"), std::string::npos) << "the main package was removed";
    EXPECT_TRUE(Exists(target_ + L"\\tolv.exe"));
    EXPECT_TRUE(Exists(target_ + L"\\Setup.exe"));
}

// Setup.exe started from the installed folder (as the uninstall entry's quiet removal starts
// it) moves its own open files out of the folder, waits for the uninstaller and ends with its
// exit code. When the uninstaller refuses, the installation stays whole.
TEST_F(UninstallRoundTripTest, RunFromTheInstalledFolderWaitsAndEndsWithTheUninstallersExitCode) {
    ASSERT_EQ(InstallQuietly(), 0u);
    const std::wstring log = target_ + L"\\install.log";
    const std::string intact = ReadBytes(log);
    const struct {
        const char* what;
        std::string logBytes;
        DWORD exitCode;
        const char* logged;  // in Setup.exe's diagnostic log
    } cases[] = {
        {"a log the uninstaller refuses", intact + "\r\r\nthis line is no entry of the setup program", kExitFatalFailure,
         "the uninstaller's check ended with exit code 1603"},
        {"the installation's own log", intact, 0, "uninstaller ended with exit code 0"},
    };
    const std::wstring uninstallerLog = TemporaryFolder() + L"TUninstall.log";
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        ASSERT_TRUE(WriteBytes(log, test.logBytes));
        DeleteFileW(uninstallerLog.c_str());
        DeleteFileW(LogPath().c_str());
        WindowWatcher watcher({L"Setup.exe", L"TUninstall.exe"});
        EXPECT_EQ(RunSetup(L"Uninstall=1 TARGETDIR=\"" + target_ + L"\"", target_ + L"\\Setup.exe"), test.exitCode)
            << DiagnosticLog();
        watcher.Stop();
        EXPECT_EQ(watcher.Seen().size(), 0u) << watcher.Describe();
        EXPECT_NE(DiagnosticLog().find(test.logged), std::string::npos) << DiagnosticLog();
        EXPECT_NE(ReadBytes(uninstallerLog).find("/quiet"), std::string::npos) << ReadBytes(uninstallerLog);
        const bool removed = test.exitCode == 0;
        EXPECT_EQ(Exists(target_), !removed);
        for (const wchar_t* file : {L"Setup.exe", L"IntallerRes.dll", L"tolv.exe"})
            EXPECT_EQ(Exists(target_ + L"\\" + file), !removed) << ToUtf8(file);
    }
}

// A wrong TARGETDIR is found out before anything runs: no program of the folder is started,
// the installed product and the machine stay exactly as they were.
TEST_F(UninstallRoundTripTest, WrongFolderOnAQuietUninstallRemovesNothing) {
    ASSERT_EQ(InstallQuietly(), 0u);
    TempFolder lookalike(L"roundtrip-lookalike");  // the product's programs, but no installation
    for (const wchar_t* program : {L"tolv.exe", L"kvrunist.exe"})
        CopyFileW((BinFolder() + L"\\StubProgram.exe").c_str(), lookalike.File(program).c_str(), FALSE);
    const std::wstring folders[] = {target_ + L"\\nothing here", lookalike.Path()};
    for (const std::wstring& folder : folders) {
        SCOPED_TRACE(ToUtf8(folder));
        DeleteFileW(LogPath().c_str());
        const size_t journalLines = journal_.Lines().size();
        MachineSnapshot before = MachineSnapshot::Take();
        WindowWatcher watcher({L"Setup.exe", L"TUninstall.exe"});
        EXPECT_EQ(RunSetup(L"Uninstall=1 TARGETDIR=\"" + folder + L"\""), DWORD{kExitFatalFailure});
        watcher.Stop();
        EXPECT_EQ(watcher.Seen().size(), 0u) << watcher.Describe();
        EXPECT_EQ(journal_.Lines().size(), journalLines) << "a program was started";
        MachineSnapshot after = MachineSnapshot::Take();
        EXPECT_EQ(Utf8Lines(after.Minus(before)), "");
        EXPECT_EQ(Utf8Lines(before.Minus(after)), "");
        for (const wchar_t* file : {L"tolv.exe", L"kvrunist.exe", L"TUninstall", L"install.log", L"Setup.exe"})
            EXPECT_TRUE(Exists(target_ + L"\\" + file)) << ToUtf8(file);
        EXPECT_NE(DiagnosticLog().find("nothing is run or removed"), std::string::npos) << DiagnosticLog();
        EXPECT_EQ(DiagnosticLog().find("msiexec"), std::string::npos) << "the main package was removed";
    }
}
}  // namespace
