// An administrator's double click: Setup.exe started with the administrator's non-elevated linked
// token (through RunLimited.exe) starts itself again with the "runas" verb and hands on the exit
// code of that copy. Wine's "runas" starts the program with the caller's token (its shell runs an
// .exe file before it looks at the verb), so here the copy is still without rights: it refuses
// instead of asking again, and the tests check what the first process does around it.
#include <windows.h>

#include <gtest/gtest.h>

#include <set>

#include "framework/UniqueResource.h"
#include "SampleMediumTest.h"
#include "WindowWatcher.h"

namespace {
const char kPlainIni[] = "[SETUP]\r\nCOMPANYNAME=Hollenby\r\nWOW64=0\r\n[packnum]\r\ncount=1\r\n[sub1]\r\nname=Samples\r\n";
const wchar_t kNoRightsText[] =
    L"You do not have sufficient security privileges to install software on this computer.Please contact your system "
    L"administrator or log off and log-in again as an administrator.";
constexpr DWORD kFatal = 1603;

std::wstring RunLimitedPath() { return BinFolder() + L"\\RunLimited.exe"; }

// The diagnostic log's process ids ("[pid:tid] " after the time): of every line, or of the lines
// that hold the text.
std::set<DWORD> LoggingProcesses(const std::string& log, const std::string& text = std::string()) {
    std::set<DWORD> processes;
    size_t start = 0;
    while (start < log.size()) {
        size_t end = log.find('\n', start);
        if (end == std::string::npos) end = log.size();
        const std::string line = log.substr(start, end - start);
        const size_t open = line.find(" [");
        if (open != std::string::npos && line.find(text) != std::string::npos)
            processes.insert(static_cast<DWORD>(std::stoul(line.substr(open + 2))));
        start = end + 1;
    }
    return processes;
}

// The one process that wrote a line with the text; 0 when none or several did.
DWORD LoggingProcess(const std::string& log, const std::string& text) {
    std::set<DWORD> processes = LoggingProcesses(log, text);
    return processes.size() == 1 ? *processes.begin() : 0;
}

class ElevationTest : public SampleMediumTest {
protected:
    ElevationTest() : SampleMediumTest(L"elevation") { medium_.WriteSetupIni(kPlainIni); }

    bool StartLimited(const std::wstring& arguments) {
        DeleteFileW(LogPath().c_str());
        return wizard_.StartThrough(RunLimitedPath(), medium_.File(L"Setup.exe"), arguments, LogPath());
    }
    // The process that wrote the line, once it has (0 when none did in time).
    DWORD WaitForLoggingProcess(const std::string& text) {
        DWORD process = 0;
        for (DWORD start = GetTickCount(); !process && GetTickCount() - start < 30000; Sleep(100))
            process = LoggingProcess(DiagnosticLog(), text);
        return process;
    }
};

// The copy is started before the single-instance mutex exists, gets the same switches, and its
// exit code, however it ends, is the first process's.
TEST_F(ElevationTest, RestartedCopyGetsTheSwitchesAndItsExitCodeIsHandedOn) {
    struct Case {
        const char* how;
        bool answerTheBox;   // the copy's refusal is answered and it ends by itself
        DWORD copyExitCode;  // otherwise the test ends the copy with this code
        DWORD exitCode;
    } cases[] = {{"the copy refuses", true, 0, kFatal},
                 {"the copy ends with 1602", false, 1602, 1602},
                 {"the copy ends with 0", false, 0, 0}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.how);
        ASSERT_TRUE(StartLimited(L"quiet=0 NUM=3 TARGETDIR=\"C:\\My Apps\""));
        const DWORD copy = WaitForLoggingProcess("already restarted for elevation");
        ASSERT_NE(copy, 0u) << DiagnosticLog();
        wizard_.FollowPagesOf(copy);
        UniqueHandle setupMutex(OpenMutexW(SYNCHRONIZE, FALSE, L"Tolvera2019"));
        EXPECT_FALSE(setupMutex) << "the first process holds the single-instance mutex";
        if (test.answerTheBox) {
            DriverResult box = wizard_.AnswerBox(L"OK");
            ASSERT_EQ(box.exitCode, 0u) << DiagnosticLog();
            EXPECT_EQ(box.caption, L"Setup");
            EXPECT_EQ(box.text, kNoRightsText);
        } else {
            ASSERT_FALSE(wizard_.NoBoxWithin(30000)) << DiagnosticLog();
            UniqueHandle copyProcess(OpenProcess(PROCESS_TERMINATE, FALSE, copy));
            ASSERT_TRUE(copyProcess);
            TerminateProcess(copyProcess.Get(), test.copyExitCode);
        }
        EXPECT_EQ(wizard_.WaitForExit(30000), test.exitCode) << DiagnosticLog();

        const std::string log = DiagnosticLog();
        const DWORD first = LoggingProcess(log, "restarting elevated: ");
        ASSERT_NE(first, 0u) << log;
        EXPECT_NE(first, copy);
        EXPECT_EQ(LoggingProcesses(log), (std::set<DWORD>{first, copy})) << "one restart, no more\n" << log;
        EXPECT_EQ(LoggingProcesses(log, "administrator rights: no, an administrator's token without elevation"),
                  (std::set<DWORD>{first, copy})) << log;
        EXPECT_EQ(LoggingProcess(log, "the elevated copy ended with exit code " + std::to_string(test.exitCode)), first) << log;
        // Both command lines hold the switches, a value with blanks in its quotes (the log escapes
        // quotes and backslashes), and both processes read them.
        EXPECT_EQ(LoggingProcesses(log, " quiet=0 NUM=3 TARGETDIR=\\\"C:\\\\My Apps\\\" LOG="), (std::set<DWORD>{first, copy}))
            << log;
        EXPECT_EQ(LoggingProcesses(log, "switch NUM=\"3\""), (std::set<DWORD>{first, copy})) << log;
        EXPECT_EQ(log.find("single-instance mutex"), std::string::npos) << log;
        EXPECT_EQ(log.find("mode:"), std::string::npos) << log;
    }
    EXPECT_EQ(journal_.Lines().size(), 0u) << "nothing may be installed";
}

// An unattended run has nobody to answer a prompt: refused as before, unseen, in one process.
TEST_F(ElevationTest, QuietRunFromTheLimitedTokenIsRefusedWithoutAPrompt) {
    WindowWatcher watcher({L"Setup.exe"});
    ASSERT_TRUE(StartLimited(L"quiet=1"));
    EXPECT_EQ(wizard_.WaitForExit(20000), kFatal) << DiagnosticLog();
    watcher.Stop();
    EXPECT_EQ(watcher.Seen().size(), 0u) << watcher.Describe();
    const std::string log = DiagnosticLog();
    EXPECT_EQ(LoggingProcesses(log).size(), 1u) << "a second process ran\n" << log;
    EXPECT_EQ(log.find("restarting elevated"), std::string::npos) << log;
    EXPECT_NE(log.find("administrator rights: no, an administrator's token without elevation"), std::string::npos) << log;
    EXPECT_NE(log.find("box not shown (quiet mode): "), std::string::npos) << log;
    EXPECT_NE(log.find("outcome: no administrator rights"), std::string::npos) << log;
    EXPECT_EQ(journal_.Lines().size(), 0u);
}

}  // namespace
