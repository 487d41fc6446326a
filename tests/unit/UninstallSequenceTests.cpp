// The removal hand-over: the wait window on its own thread, the product's unregistration, the
// main package's removal, the copies to the temporary folder and the uninstaller's start.
#include "BuildSettings.h"
#include "DiagnosticLog.h"
#include "MessageBoxResponder.h"
#include "ModeEntryPoints.h"
#include "SampleProduct.h"
#include "SetupConfig.h"
#include "WinApp.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {
// Watches for the wait window: which thread runs it, at what priority, and whether the
// uninstaller was started while it was still open.
class WaitWindowWatcher {
public:
    explicit WaitWindowWatcher(const ProgramJournal& journal) : journal_(journal), thread_([this] { Watch(); }) {}
    ~WaitWindowWatcher() { Stop(); }
    void Stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    DWORD windowThread = 0;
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
            if (found && journal_.IndexOf(L"TUninstall.exe") >= 0) uninstallerStartedWhileOpen = true;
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
        DiagnosticLog::Close();
        DeleteFileW((temp_.Path() + L"-diagnostic.log").c_str());
        AfxSetResourceHandle(nullptr);
        if (resources_) FreeLibrary(resources_);
        SetEnvironmentVariableW(L"TMP", nullptr);
    }
    std::string WaitForJournalLine(const std::wstring& text) const {
        for (int i = 0; i < 200 && journal_.IndexOf(text) < 0; ++i) Sleep(50);
        return Utf8(journal_.IndexOf(text) >= 0 ? journal_.Lines()[journal_.IndexOf(text)] : L"");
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
    std::string started = WaitForJournalLine(L"TUninstall.exe");
    watcher.Stop();

    // The wait window ran on a thread of its own at idle priority and was gone before the hand-over.
    ASSERT_NE(watcher.window, nullptr) << "the wait window was never shown";
    EXPECT_NE(watcher.windowThread, GetCurrentThreadId());
    EXPECT_EQ(watcher.priority, THREAD_PRIORITY_IDLE);
    EXPECT_FALSE(IsWindow(watcher.window));
    EXPECT_FALSE(watcher.uninstallerStartedWhileOpen);

    std::vector<std::wstring> lines = journal_.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], L"\"" + installed_.File(L"tolv.exe") + L"\" -UnRegserver -nologo");
    EXPECT_EQ(lines[1], L"\"" + installed_.File(L"kvrunist.exe") + L"\" /S");
    EXPECT_NE(lines[2].find(temp_.File(L"TUninstall.exe")), std::wstring::npos);
    EXPECT_EQ(lines[2].substr(lines[2].size() - 11), L" /norestart");
    for (const wchar_t* file : {L"TUninstall.exe", L"install.log", L"IntallerRes.dll"}) {
        std::wstring source = installed_.File(std::wstring(file) == L"TUninstall.exe" ? L"TUninstall" : file);
        EXPECT_EQ(ReadBytes(temp_.File(file)), ReadBytes(source)) << Utf8(file);
    }
    // The main package is removed by the system's msiexec, with two blanks after its name.
    std::string log = ReadBytes(temp_.Path() + L"-diagnostic.log");
    EXPECT_NE(log.find("started \"msiexec  -x " + Utf8(TOLV_MAIN_PRODUCT_CODE) + " -q\""), std::string::npos) << log;
}

TEST_F(UninstallSequenceTest, MissingLogLeavesTheUninstallerUnstarted) {
    DeleteFileW(installed_.File(L"install.log").c_str());
    EXPECT_EQ(RunUninstall(), 0);
    EXPECT_NE(GetFileAttributesW(temp_.File(L"TUninstall.exe").c_str()), INVALID_FILE_ATTRIBUTES);
    Sleep(500);
    EXPECT_EQ(journal_.IndexOf(L"TUninstall.exe"), -1);
    EXPECT_EQ(journal_.Lines().size(), 2u);
}

TEST_F(UninstallSequenceTest, WrongFolderFailsWithoutABox) {
    TargetDir = installed_.File(L"no such folder");
    MessageBoxResponder responder(IDOK, MessageBoxResponder::kEveryBox);
    EXPECT_EQ(RunUninstall(), 0);
    ASSERT_TRUE(responder.Finish());
    EXPECT_EQ(responder.Count(), 0u);
    EXPECT_TRUE(journal_.Lines().empty());
}

TEST_F(UninstallSequenceTest, ProductThatCannotBeStartedIsReportedAndTheRemovalGoesOn) {
    ASSERT_TRUE(WriteBytes(installed_.File(L"tolv.exe"), "not a program"));
    MessageBoxResponder responder(IDOK);
    EXPECT_EQ(RunUninstall(), 1);
    ASSERT_TRUE(responder.Finish());
    EXPECT_EQ(responder.Box().caption, L"Tolvera2019");
    EXPECT_EQ(responder.Box().text, L"tolv.exe,Failed to Register,Please reinstall!");
    EXPECT_GE(journal_.IndexOf(L"kvrunist.exe\" /S"), 0);
    WaitForJournalLine(L"TUninstall.exe");
}
}  // namespace
