// The removal hand-over: the wait window on its own thread, the product's unregistration, the
// main package's removal, the copies to the temporary folder and the uninstaller's start.
#include "app/ModeEntryPoints.h"
#include "BuildSettings.h"
#include "config/SetupConfig.h"
#include "engine/ChildExitCodes.h"
#include "framework/DiagnosticLog.h"
#include "framework/MessageBoxLog.h"
#include "framework/WinApp.h"
#include "MessageBoxResponder.h"
#include "SampleProduct.h"
#include "texts/ExitCodes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {
// Watches for the wait window: which thread runs it, at what priority, and whether the
// uninstaller was started while it was still open.
class WaitWindowWatcher {
public:
    // Starts watching at once, so it has to be created before the sequence runs. The journal is
    // held by reference and must outlive the watcher.
    explicit WaitWindowWatcher(const ProgramJournal& journal) : journal_(journal), thread_([this] { Watch(); }) {}
    ~WaitWindowWatcher() { Stop(); }
    // May be called twice, by the test and again by the destructor; the second call finds nothing
    // to join.
    void Stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    // These four results are written by the watching thread without a lock. They may be read only
    // after Stop, whose join makes the writes visible.
    DWORD windowThread = 0;
    // This value means that no priority was read, either because no window came or because its
    // thread could not be opened.
    int priority = THREAD_PRIORITY_ERROR_RETURN;
    bool uninstallerStartedWhileOpen = false;
    HWND window = nullptr;

private:
    void Watch() {
        WindowQuery query;
        query.processId = GetCurrentProcessId();
        query.caption = L"Tolvera 2019";
        while (!stop_) {
            HWND found = WindowFinder::Find(query);
            if (found && !window) {
                window = found;
                windowThread = GetWindowThreadProcessId(found, nullptr);
                if (HANDLE thread = OpenThread(THREAD_QUERY_INFORMATION, FALSE, windowThread)) {
                    priority = GetThreadPriority(thread);
                    CloseHandle(thread);
                }
            }
            if (found && journal_.IndexOf(L"TUninstall.exe\" /norestart") >= 0) uninstallerStartedWhileOpen = true;
            Sleep(10);
        }
    }
    const ProgramJournal& journal_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

class UninstallSequenceTest : public ::testing::Test {
protected:
    UninstallSequenceTest()
        : installed_(L"uninstall-installed"), temp_(L"uninstall-temp"), journal_(installed_.File(L"journal.txt")) {
        for (const wchar_t* program : {L"TUninstall", L"tolv.exe", L"kvrunist.exe"})
            CopyFileW((BinFolder() + L"\\StubProgram.exe").c_str(), installed_.File(program).c_str(), FALSE);
        CopyFileW((MediumFolder() + L"\\IntallerRes.dll").c_str(), installed_.File(L"IntallerRes.dll").c_str(), FALSE);
        WriteBytes(installed_.File(L"install.log"), "\r\r\nCreateDirectory: \"C:\\x\" (0)");
        TargetDir = installed_.Path();
        ProductName = L"Tolvera2019";
        SetEnvironmentVariableW(L"TMP", (temp_.Path() + L"\\").c_str());
        resources_ = LoadLibraryW((MediumFolder() + L"\\IntallerRes.dll").c_str());
        AfxSetResourceHandle(resources_);
        DiagnosticLog::Open(temp_.Path() + L"-diagnostic.log");
    }
    ~UninstallSequenceTest() override {
        SetQuietMode(false);
        SetEnvironmentVariableW(L"TOLV_STUB_EXIT_TUNINSTALL", nullptr);
        DiagnosticLog::Close();
        DeleteFileW((temp_.Path() + L"-diagnostic.log").c_str());
        AfxSetResourceHandle(nullptr);
        if (resources_) FreeLibrary(resources_);
        SetEnvironmentVariableW(L"TMP", nullptr);
    }
    std::string DiagnosticText() const { return ReadBytes(temp_.Path() + L"-diagnostic.log"); }
    std::string WaitForJournalLine(const std::wstring& text) const {
        WaitUntil([&] { return journal_.IndexOf(text) >= 0; }, 10000, 50);
        return ToUtf8(journal_.IndexOf(text) >= 0 ? journal_.Lines()[journal_.IndexOf(text)] : L"");
    }

    TempFolder installed_;
    TempFolder temp_;
    ProgramJournal journal_;
    HMODULE resources_ = nullptr;
};

TEST_F(UninstallSequenceTest, HandsOverToTheUninstallerInTheTemporaryFolder) {
    ASSERT_TRUE(WriteBytes(temp_.File(L"TUninstall.exe"), "an older uninstaller"));
    WaitWindowWatcher watcher(journal_);
    EXPECT_EQ(RunUninstall(), 1);
    std::string started = WaitForJournalLine(L"TUninstall.exe\" /norestart");
    watcher.Stop();

    // The wait window ran on a thread of its own at idle priority and was gone before the hand-over.
    ASSERT_NE(watcher.window, nullptr) << "the wait window was never shown";
    EXPECT_NE(watcher.windowThread, GetCurrentThreadId());
    EXPECT_EQ(watcher.priority, THREAD_PRIORITY_IDLE);
    EXPECT_FALSE(IsWindow(watcher.window));
    EXPECT_FALSE(watcher.uninstallerStartedWhileOpen);

    // The uninstaller is asked first, for this folder, and then started for it.
    const std::wstring uninstaller = L"\"" + temp_.File(L"TUninstall.exe") + L"\"";
    const std::wstring folder = L" \"TARGETDIR=" + installed_.Path() + L"\"";
    std::vector<std::wstring> lines = journal_.Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], uninstaller + L" /quiet /check" + folder);
    EXPECT_EQ(lines[1], L"\"" + installed_.File(L"tolv.exe") + L"\" -UnRegserver -nologo");
    EXPECT_EQ(lines[2], L"\"" + installed_.File(L"kvrunist.exe") + L"\" /S");
    EXPECT_EQ(lines[3], uninstaller + L" /norestart" + folder);
    for (const wchar_t* file : {L"TUninstall.exe", L"install.log", L"IntallerRes.dll"}) {
        std::wstring source = installed_.File(std::wstring(file) == L"TUninstall.exe" ? L"TUninstall" : file);
        EXPECT_EQ(ReadBytes(temp_.File(file)), ReadBytes(source)) << ToUtf8(file);
    }
    // The main package is removed by the system's msiexec, with two blanks after its name.
    std::string log = ReadBytes(temp_.Path() + L"-diagnostic.log");
    EXPECT_NE(log.find("started \"msiexec  -x " + ToUtf8(TOLV_MAIN_PRODUCT_CODE) + " -q\""), std::string::npos) << log;
}

// A folder without the files the hand-over copies holds no installation: nothing is run,
// removed or copied, for every caller.
TEST_F(UninstallSequenceTest, FolderWithoutAnInstallationRunsNothing) {
    for (const wchar_t* missing : {L"TUninstall", L"install.log", L"IntallerRes.dll"}) {
        const std::wstring kept = installed_.File(std::wstring(missing) + L".kept");
        ASSERT_TRUE(MoveFileW(installed_.File(missing).c_str(), kept.c_str()));
        WaitWindowWatcher watcher(journal_);
        EXPECT_EQ(RunUninstall(), 0) << ToUtf8(missing);
        EXPECT_EQ(UninstallExitCode(), kExitFatalFailure) << ToUtf8(missing);
        // A program that was started writes its line in the journal: given the time it takes.
        EXPECT_FALSE(WaitUntil([&] { return !journal_.Lines().empty(); }, 300)) << "a program ran without " << ToUtf8(missing);
        watcher.Stop();
        EXPECT_EQ(watcher.window, nullptr) << "the wait window was shown for a folder without " << ToUtf8(missing);
        EXPECT_TRUE(journal_.Lines().empty()) << ToUtf8(missing);
        for (const wchar_t* copy : {L"TUninstall.exe", L"install.log", L"IntallerRes.dll"})
            EXPECT_EQ(GetFileAttributesW(temp_.File(copy).c_str()), INVALID_FILE_ATTRIBUTES) << ToUtf8(copy);
        const std::string log = DiagnosticText();
        EXPECT_NE(log.find("\"" + ToUtf8(missing) + "\" is missing; nothing is run or removed"), std::string::npos) << log;
        EXPECT_EQ(log.find("msiexec"), std::string::npos) << log;
        ASSERT_TRUE(MoveFileW(kept.c_str(), installed_.File(missing).c_str()));
    }
}

// A quiet run shows nothing and waits for the uninstaller: its exit code is the run's. An
// uninstaller that refuses when asked first leaves everything as it was: nothing else runs.
TEST_F(UninstallSequenceTest, QuietRunWaitsForTheUninstallerAndTakesItsExitCode) {
    struct Case {
        const wchar_t* uninstallerExit;
        int result;
        int exitCode;
        size_t programsRun;
    } cases[] = {{L"0", 1, 0, 4}, {L"1603", 0, 1603, 1}, {L"5", 0, 5, 1}};
    SetQuietMode(true);
    for (const Case& test : cases) {
        DeleteFileW(installed_.File(L"journal.txt").c_str());
        SetEnvironmentVariableW(L"TOLV_STUB_EXIT_TUNINSTALL", test.uninstallerExit);
        WaitWindowWatcher watcher(journal_);
        EXPECT_EQ(RunUninstall(), test.result) << ToUtf8(test.uninstallerExit);
        EXPECT_EQ(UninstallExitCode(), test.exitCode) << ToUtf8(test.uninstallerExit);
        watcher.Stop();
        EXPECT_EQ(watcher.window, nullptr) << "a quiet run showed the wait window";
        // Waited for: the uninstaller's line is there the moment the sequence returns.
        std::vector<std::wstring> lines = journal_.Lines();
        ASSERT_EQ(lines.size(), test.programsRun) << ToUtf8(test.uninstallerExit);
        const std::wstring uninstaller = L"\"" + temp_.File(L"TUninstall.exe") + L"\"";
        const std::wstring folder = L" \"TARGETDIR=" + installed_.Path() + L"\"";
        EXPECT_EQ(lines.front(), uninstaller + L" /quiet /check" + folder);
        if (lines.size() == 4) {
            EXPECT_EQ(lines.back(), uninstaller + L" /quiet /norestart" + folder);
        }
    }
}

// The removal's own steps are judged too: a side-component uninstaller or uninstaller asking
// for a restart gives 3010, one that fails gives 1603 (the sequence still goes on).
TEST_F(UninstallSequenceTest, QuietRunJudgesTheExitCodesOfTheRemovalSteps) {
    struct Case {
        const wchar_t* sideComponentExit;
        const wchar_t* uninstallerExit;
        int exitCode;
    } cases[] = {
        {L"0", L"0", kExitSuccess},
        {L"3010", L"0", kExitRestartRequired},
        {L"1641", L"0", kExitRestartRequired},
        {L"2", L"0", kExitFatalFailure},
        {L"0", L"3010", kExitRestartRequired},
    };
    SetQuietMode(true);
    for (const Case& test : cases) {
        const std::string what = ToUtf8(test.sideComponentExit) + " then " + ToUtf8(test.uninstallerExit);
        ResetChildResults();
        DeleteFileW(installed_.File(L"journal.txt").c_str());
        SetEnvironmentVariableW(L"TOLV_STUB_EXIT_KVRUNIST", test.sideComponentExit);
        SetEnvironmentVariableW(L"TOLV_STUB_EXIT_TUNINSTALL", test.uninstallerExit);
        RunUninstall();
        EXPECT_EQ(UninstallExitCode(), test.exitCode) << what << "\n" << DiagnosticText();
        EXPECT_GE(journal_.IndexOf(L"TUninstall.exe\" /quiet /norestart"), 0) << what;
    }
    SetEnvironmentVariableW(L"TOLV_STUB_EXIT_KVRUNIST", nullptr);
    ResetChildResults();
}

// A box of the sequence in quiet mode is logged and answered, never shown.
TEST_F(UninstallSequenceTest, QuietRunLogsTheRegisterFailureInsteadOfShowingIt) {
    // Windows cannot start a text file, so the unregistration step fails while the rest of the
    // installation is intact.
    ASSERT_TRUE(WriteBytes(installed_.File(L"tolv.exe"), "not a program"));
    SetQuietMode(true);
    MessageBoxResponder responder(IDOK, MessageBoxResponder::kEveryBox);
    EXPECT_EQ(RunUninstall(), 1);
    ASSERT_TRUE(responder.Finish());
    // The responder is ready to answer every box, so a count of 0 means that none appeared.
    EXPECT_EQ(responder.Count(), 0u);
    EXPECT_NE(DiagnosticText().find("text \"tolv.exe,Failed to Register,Please reinstall!\""), std::string::npos);
    EXPECT_GE(journal_.IndexOf(L"TUninstall.exe\" /quiet /norestart"), 0);
}

TEST_F(UninstallSequenceTest, WrongFolderFailsWithoutABox) {
    TargetDir = installed_.File(L"no such folder");
    MessageBoxResponder responder(IDOK, MessageBoxResponder::kEveryBox);
    // The folder does not exist, so none of the files that mark an installation are found and the
    // sequence ends before its first step.
    EXPECT_EQ(RunUninstall(), 0);
    ASSERT_TRUE(responder.Finish());
    EXPECT_EQ(responder.Count(), 0u);
    EXPECT_TRUE(journal_.Lines().empty());
}

TEST_F(UninstallSequenceTest, ProductThatCannotBeStartedIsReportedAndTheRemovalGoesOn) {
    ASSERT_TRUE(WriteBytes(installed_.File(L"tolv.exe"), "not a program"));
    // This run is not quiet, so the box really appears and RunUninstall would hang without an
    // answer.
    MessageBoxResponder responder(IDOK);
    EXPECT_EQ(RunUninstall(), 1);
    ASSERT_TRUE(responder.Finish());
    EXPECT_EQ(responder.Box().caption, L"Tolvera2019");
    EXPECT_EQ(responder.Box().text, L"tolv.exe,Failed to Register,Please reinstall!");
    // Checked without waiting: the line is expected to be there when the sequence returns, unlike
    // that of the uninstaller.
    EXPECT_GE(journal_.IndexOf(L"kvrunist.exe\" /S"), 0);
    // Keeps the folders and variables of the fixture in place until the uninstaller has written
    // its line, or the wait runs out.
    WaitForJournalLine(L"TUninstall.exe");
}
}  // namespace
