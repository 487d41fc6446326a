// The removal's wait window on its own thread: shown and closed again, and, when the event that
// tells the closer the window exists cannot be had, not shown at all, so closing never waits.
#include "app/UninstallWaitWindow.h"
#include "framework/WinApp.h"
#include "TestSupport.h"
#include "WindowFinder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {
class UninstallWaitWindowTest : public ::testing::Test {
protected:
    UninstallWaitWindowTest() {
        resources_ = LoadLibraryW((MediumFolder() + L"\\IntallerRes.dll").c_str());
        AfxSetResourceHandle(resources_);
    }
    ~UninstallWaitWindowTest() override {
        AfxSetResourceHandle(nullptr);
        if (resources_) FreeLibrary(resources_);
    }
    // The wait window of this process, when it shows within the time.
    static HWND WaitForTheWindow(DWORD timeoutMs) {
        WindowQuery query;
        query.processId = GetCurrentProcessId();
        query.caption = L"Tolvera 2019";
        return WindowFinder::WaitFor(query, timeoutMs);
    }
    // Closes the window from a thread of its own: true when Close returned within the time.
    static bool ClosesWithin(UninstallWaitWindow& window, DWORD timeoutMs) {
        std::atomic<bool> closed{false};
        std::thread closer([&] {
            window.Close();
            closed = true;
        });
        if (!WaitUntil([&] { return closed.load(); }, timeoutMs)) {
            // The removal would wait here for ever: report and end, the thread cannot be joined.
            ADD_FAILURE() << "closing the wait window did not end";
            fflush(stdout);
            ExitProcess(1);
        }
        closer.join();
        return true;
    }

    HMODULE resources_ = nullptr;
};

TEST_F(UninstallWaitWindowTest, TheWindowShowsAndClosingEndsIt) {
    UninstallWaitWindow window;
    EXPECT_NE(window.ThreadId(), 0u);
    HWND shown = WaitForTheWindow(10000);
    ASSERT_NE(shown, nullptr) << "the wait window was never shown";
    EXPECT_TRUE(ClosesWithin(window, 10000));
    EXPECT_FALSE(IsWindow(shown));
    EXPECT_EQ(window.ThreadId(), 0u);
}

TEST_F(UninstallWaitWindowTest, WithoutItsEventNoWindowShowsAndClosingReturns) {
    UninstallWaitWindow window{UniqueHandle()};
    EXPECT_EQ(window.ThreadId(), 0u);
    EXPECT_TRUE(ClosesWithin(window, 10000));
    EXPECT_EQ(WaitForTheWindow(1000), nullptr) << "a wait window showed that nothing could close";
}
}  // namespace
