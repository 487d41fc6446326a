// How each runner asks its child to show its window, as the child itself reads it from its
// STARTUPINFO: the hidden runners say SW_HIDE, the others leave the window state to the child.
#include "app/RunState.h"
#include "config/SetupConfig.h"
#include "engine/ProcessRunners.h"
#include "ProgressRecorder.h"
#include "SampleProduct.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {
// Starts copies of the stub program through the real runners and reads back the line each copy
// writes to a journal. The journal's path reaches the stub through an environment variable, which
// a child inherits from this process.
class ChildWindowStateTest : public ::testing::Test {
protected:
    ChildWindowStateTest() : folder_(L"window-state"), windowJournal_(folder_.File(L"windows.txt")) {
        SetEnvironmentVariableW(L"TOLV_STUB_WINDOW_JOURNAL", windowJournal_.c_str());
    }
    // Later tests in this process also start stubs, which would otherwise inherit the path of a
    // folder that is gone.
    ~ChildWindowStateTest() override { SetEnvironmentVariableW(L"TOLV_STUB_WINDOW_JOURNAL", nullptr); }
    // The copy bears the name of the real program, by which its line is found in the journal.
    std::wstring Program(const std::wstring& name) const {
        std::wstring path = folder_.File(name);
        CopyFileW((BinFolder() + L"\\StubProgram.exe").c_str(), path.c_str(), FALSE);
        return path;
    }
    // The window state the child recorded: "flags=0x.. show=..".
    std::wstring RecordedState(const std::wstring& name) const {
        const std::wstring text = FromUtf8(ReadBytes(windowJournal_));
        // A line counts once its line feed is written. The blank after the name belongs to the
        // comparison: "tolv.exe flags=0x1 show=0" gives "flags=0x1 show=0" for tolv.exe.
        for (size_t start = 0, end; (end = text.find(L'\n', start)) != std::wstring::npos; start = end + 1) {
            const std::wstring line = text.substr(start, end - start);
            if (line.rfind(name + L" ", 0) == 0) return line.substr(name.size() + 1);
        }
        return L"not started";
    }

    TempFolder folder_;
    std::wstring windowJournal_;
    ProgressRecorder page_;
};

TEST_F(ChildWindowStateTest, HiddenRunnersHideTheChildAndTheOthersLeaveItsDefault) {
    struct Case {
        const wchar_t* program;
        int (*run)(const std::wstring& path, HWND page);
        bool hidden;
    };
    // The runners take their parameters in different orders, and one takes no page; the lambdas
    // bring them to one signature.
    const Case cases[] = {
        {L"tolv_global.exe", [](const std::wstring& p, HWND page) { return RunPassivePackage(p, page); }, false},
        {L"vcredist_x86_10.exe", [](const std::wstring& p, HWND page) { return RunQuietRedist(p, page); }, true},
        {L"kvrinst_x86.exe", [](const std::wstring& p, HWND page) { return RunPackageWithArgs(page, p, L" /S"); }, false},
        {L"WriteRegister.exe", [](const std::wstring& p, HWND page) { return RunWithProductProperties(p, page); }, true},
        {L"tolv.exe", [](const std::wstring& p, HWND) { return RunHiddenCommand(p, L" -Regserver -nologo"); }, true},
    };
    ResetRunState();
    TargetDir = folder_.Path();
    for (const Case& c : cases) {
        // The runner must report success first, or a missing journal line would be blamed on the
        // window state.
        ASSERT_EQ(c.run(Program(c.program), page_.Window()), 1) << ToUtf8(c.program);
        const std::wstring state = RecordedState(c.program);
        // The number is written in decimal after "0x", which is the same here:
        // STARTF_USESHOWWINDOW is 1 and SW_HIDE is 0, so the text is "flags=0x1 show=0".
        const std::wstring hiddenState = L"flags=0x" + std::to_wstring(STARTF_USESHOWWINDOW) + L" show=" + std::to_wstring(SW_HIDE);
        if (c.hidden) {
            EXPECT_EQ(state, hiddenState) << ToUtf8(c.program);
        } else {
            // No STARTF_USESHOWWINDOW: the child shows its window as it likes.
            EXPECT_EQ(state.rfind(L"flags=0x0 ", 0), 0u) << ToUtf8(c.program) << ": " << ToUtf8(state);
        }
    }
    ResetRunState();
}
}  // namespace
