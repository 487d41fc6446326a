// Install the sample product quietly, remove it with Setup.exe Uninstall=1, and compare the
// machine with how it was before: only the shared Windows Installer packages may stay. A quiet
// removal shows no window at all and ends with the uninstaller's exit code.
#include "framework/DiagnosticLog.h"
#include "MachineSnapshot.h"
#include "SampleProduct.h"
#include "SetupRun.h"
#include "WindowWatcher.h"

#include <gtest/gtest.h>

namespace {
std::string DescribeAll(const std::vector<std::wstring>& lines) {
    std::string text;
    for (const std::wstring& line : lines) text += ToUtf8(line) + "\n";
    return text;
}

std::wstring TemporaryFolder() {
    wchar_t folder[MAX_PATH + 1] = L"";
    GetTempPathW(MAX_PATH + 1, folder);
    return folder;
}

class UninstallRoundTripTest : public ::testing::Test {
protected:
    UninstallRoundTripTest() : medium_(L"roundtrip"), journal_(medium_.File(L"journal.txt")) {
        target_ = medium_.Path() + L"-Round Trip";
        RemoveSampleProduct(target_);
    }
    ~UninstallRoundTripTest() override { RemoveSampleProduct(target_); }

    // Runs a Setup.exe (the medium's unless told) while watching for any window of the setup
    // programs; the exit code, ~0u when it did not end in time.
    DWORD RunSetup(const std::wstring& arguments, const std::wstring& program = L"") {
        ChildProcess setup;
        const std::wstring path = program.empty() ? medium_.File(L"Setup.exe") : program;
        if (!setup.Start(Quote(path) + L" " + arguments + L" LOG=" + Quote(SetupLogPath()))) return ~0u;
        if (!setup.Wait(240000)) return ~0u;
        return setup.ExitCode();
    }
    DWORD InstallQuietly() { return RunSetup(L"quiet=1 TARGETDIR=\"" + target_ + L"\""); }
    std::wstring SetupLogPath() const { return medium_.File(L"setup.log"); }
    std::string SetupLog() const { return ReadBytes(SetupLogPath()); }
    bool Exists(const std::wstring& path) const { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

    MediumCopy medium_;
    ProgramJournal journal_;
    std::wstring target_;
};

TEST_F(UninstallRoundTripTest, RemovalLeavesTheMachineAsItWasAndInstallingAgainWorks) {
    MachineSnapshot before = MachineSnapshot::Take();
    ASSERT_EQ(InstallQuietly(), 0u);
    ASSERT_TRUE(Exists(target_ + L"\\tolv.exe"));

    WindowWatcher watcher({L"Setup.exe", L"TUninstall.exe"});
    ASSERT_EQ(RunSetup(L"Uninstall=1 TARGETDIR=\"" + target_ + L"\\\""), 0u) << SetupLog();
    // The run waited for the uninstaller: when it ends, the removal is done.
    EXPECT_TRUE(WaitUntilNoProcessNamed(L"TUninstall.exe", 0));
    EXPECT_FALSE(Exists(target_));
    watcher.Stop();
    EXPECT_EQ(watcher.Seen().size(), 0u) << watcher.Describe();
    EXPECT_GE(journal_.IndexOf(L"tolv.exe\" -UnRegserver -nologo"), 0);
    EXPECT_GE(journal_.IndexOf(L"kvrunist.exe\" /S"), 0);
    EXPECT_NE(SetupLog().find("uninstaller ended with exit code 0"), std::string::npos) << SetupLog();

    MachineSnapshot after = MachineSnapshot::Take();
    EXPECT_EQ(DescribeUnexpected(after.Minus(before)), "") << "left behind by the installation";
    EXPECT_EQ(DescribeUnexpected(before.Minus(after)), "") << "removed though it was not the product's";

    ASSERT_EQ(InstallQuietly(), 0u);
    EXPECT_TRUE(Exists(target_ + L"\\tolv.exe"));
}

// The uninstaller refuses a log that is not the setup program's: it removes nothing, and the
// quiet removal says so with the uninstaller's own exit code.
TEST_F(UninstallRoundTripTest, FailingUninstallerIsTheExitCodeOfTheQuietRemoval) {
    ASSERT_EQ(InstallQuietly(), 0u);
    const std::wstring log = target_ + L"\\install.log";
    ASSERT_TRUE(WriteBytes(log, ReadBytes(log) + "\r\r\nthis line is no entry of the setup program"));

    WindowWatcher watcher({L"Setup.exe", L"TUninstall.exe"});
    EXPECT_EQ(RunSetup(L"Uninstall=1 TARGETDIR=\"" + target_ + L"\""), 1603u) << SetupLog();
    watcher.Stop();
    EXPECT_EQ(watcher.Seen().size(), 0u) << watcher.Describe();
    EXPECT_TRUE(WaitUntilNoProcessNamed(L"TUninstall.exe", 0));
    EXPECT_NE(SetupLog().find("uninstaller ended with exit code 1603"), std::string::npos) << SetupLog();
    EXPECT_TRUE(Exists(target_ + L"\\tolv.exe"));
    EXPECT_TRUE(Exists(target_ + L"\\Setup.exe"));
}

// Setup.exe started from the installed folder must end for the folder to go: it does not wait,
// ends with 0 and names the log where the uninstaller reports how the removal went.
TEST_F(UninstallRoundTripTest, RunFromTheInstalledFolderEndsAtOnceAndNamesTheUninstallersLog) {
    ASSERT_EQ(InstallQuietly(), 0u);
    const std::wstring uninstallerLog = TemporaryFolder() + L"TUninstall.log";
    DeleteFileW(uninstallerLog.c_str());

    WindowWatcher watcher({L"Setup.exe", L"TUninstall.exe"});
    EXPECT_EQ(RunSetup(L"Uninstall=1 TARGETDIR=\"" + target_ + L"\"", target_ + L"\\Setup.exe"), 0u) << SetupLog();
    const std::string setupLog = SetupLog();
    EXPECT_NE(setupLog.find("not waited for the uninstaller; its log is " + ToUtf8(LogQuote(uninstallerLog))), std::string::npos)
        << setupLog;
    EXPECT_EQ(setupLog.find("uninstaller ended"), std::string::npos) << setupLog;

    ASSERT_TRUE(WaitUntilNoProcessNamed(L"TUninstall.exe", 120000));
    watcher.Stop();
    EXPECT_EQ(watcher.Seen().size(), 0u) << watcher.Describe();
    const std::string removal = ReadBytes(uninstallerLog);
    EXPECT_NE(removal.find("/quiet /norestart"), std::string::npos) << removal;
    EXPECT_NE(removal.find("finished: everything was removed, exit code 0"), std::string::npos) << removal;
    EXPECT_FALSE(Exists(target_ + L"\\tolv.exe"));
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
        DeleteFileW(SetupLogPath().c_str());
        const size_t journalLines = journal_.Lines().size();
        MachineSnapshot before = MachineSnapshot::Take();
        WindowWatcher watcher({L"Setup.exe", L"TUninstall.exe"});
        EXPECT_EQ(RunSetup(L"Uninstall=1 TARGETDIR=\"" + folder + L"\""), 1603u);
        watcher.Stop();
        EXPECT_EQ(watcher.Seen().size(), 0u) << watcher.Describe();
        EXPECT_EQ(journal_.Lines().size(), journalLines) << "a program was started";
        MachineSnapshot after = MachineSnapshot::Take();
        EXPECT_EQ(DescribeAll(after.Minus(before)), "");
        EXPECT_EQ(DescribeAll(before.Minus(after)), "");
        for (const wchar_t* file : {L"tolv.exe", L"kvrunist.exe", L"TUninstall", L"install.log", L"Setup.exe"})
            EXPECT_TRUE(Exists(target_ + L"\\" + file)) << ToUtf8(file);
        EXPECT_NE(SetupLog().find("nothing is run or removed"), std::string::npos) << SetupLog();
        EXPECT_EQ(SetupLog().find("msiexec"), std::string::npos) << "the main package was removed";
    }
}
}  // namespace
