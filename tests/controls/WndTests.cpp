// The control base: attaching to windows, messages reaching the object, and objects that
// outlive their windows (a page's controls die with the page's window first).
#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "framework/Static.h"

namespace {
// Counts each event before handing it on. WM_PAINT still goes to CStatic, so the label is drawn
// and its update region cleared.
class CountingStatic : public CStatic {
public:
    int paints = 0;
    int preSubclassCalls = 0;

protected:
    void PreSubclassWindow() override { ++preSubclassCalls; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_PAINT) ++paints;
        return CStatic::WindowProc(message, wParam, lParam);
    }
};
}  // namespace

TEST(WndTest, AttachedObjectSeesTheWindowsMessagesAndIsFoundByHandle) {
    HostWindow host(200, 100);
    HWND label = CreateWindowExW(0, L"STATIC", L"text", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, host.Get(),
                                 reinterpret_cast<HMENU>(7), nullptr, nullptr);
    CountingStatic control;
    // For a child window the HMENU argument of CreateWindowExW is its control ID, so the 7 given
    // there is what the lookup uses here.
    ASSERT_TRUE(control.SubclassDlgItem(7, host.Get()));
    EXPECT_EQ(control.preSubclassCalls, 1);
    EXPECT_EQ(CWnd::FromHandlePermanent(label), &control);
    EXPECT_FALSE(control.SubclassWindow(label)) << "a second attach must be refused";
    control.Invalidate();
    // UpdateWindow sends WM_PAINT straight to the window procedure, so the count rises without a
    // message loop.
    UpdateWindow(label);
    EXPECT_GE(control.paints, 1);
    EXPECT_EQ(control.GetWindowText(), L"text");
    control.UnsubclassWindow();
    EXPECT_EQ(CWnd::FromHandlePermanent(label), nullptr);
    EXPECT_TRUE(IsWindow(label)) << "detaching must not destroy an attached window";
}

TEST(WndTest, ObjectOutlivingItsWindowForgetsTheHandle) {
    // Declared outside the block so that the host goes first and takes its child window with it
    // while the object still lives.
    CountingStatic control;
    {
        HostWindow host(200, 100);
        RECT r{0, 0, 100, 20};
        ASSERT_TRUE(control.Create(L"made", WS_CHILD | WS_VISIBLE, r, host.Get(), 8));
        EXPECT_NE(control.GetSafeHwnd(), nullptr);
    }
    EXPECT_EQ(control.GetSafeHwnd(), nullptr);
}

TEST(WndTest, CreatedControlIsDestroyedWithItsObject) {
    HostWindow host(200, 100);
    HWND made = nullptr;
    {
        CStatic control;
        RECT r{0, 0, 100, 20};
        ASSERT_TRUE(control.Create(L"made", WS_CHILD | WS_VISIBLE, r, host.Get(), 9));
        // The handle is copied out because the object is gone by the last check. The host is still
        // alive then, so only the control's own destruction can explain the dead window.
        made = control.GetSafeHwnd();
        EXPECT_EQ(GetDlgItem(host.Get(), 9), made);
    }
    EXPECT_FALSE(IsWindow(made));
}
