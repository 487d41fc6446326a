// The finish page's base beyond the picture background: size limits, the sizing corner, the
// repaint after size changes and the gripper. Real modal dialogs from the kit test template.
#include <gtest/gtest.h>

#include "controls/XResizingDialog.h"
#include "ControlTestSupport.h"
#include "KitTestSupport.h"

namespace {
using ResizingProbe = ProbeDialog<CXResizingDialog>;

// Measures the whole window with caption and borders, the same measure SetWindowPos takes, so
// results compare directly with requested sizes.
SIZE WindowSize(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

// The size is only a request: the window's own tracking limits may change it, so callers measure
// again afterwards.
void SetWindowSize(HWND window, int width, int height) {
    SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// WM_NCHITTEST takes screen coordinates, packed as two 16-bit halves; client points must be mapped
// first.
LRESULT HitTestAt(HWND window, POINT screen) {
    return SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
}

RECT ClientOnScreen(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    // A RECT is laid out as two POINTs, so a count of 2 maps both corners; the null target means
    // the screen.
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    return client;
}
}  // namespace

class XResizingDialogTest : public KitPicturesTest {};

TEST_F(XResizingDialogTest, SizeStaysBetweenTheCreationSizeAndThirtyFiveBelowTheSystemsTallest) {
    ResizingProbe dialog;
    ASSERT_EQ(dialog.Run([](HWND window) {
        SIZE created = WindowSize(window);
        // Far below the creation size in both directions, so both limits must act at once.
        SetWindowSize(window, 10, 10);
        SIZE smallest = WindowSize(window);
        EXPECT_EQ(smallest.cx, created.cx);
        EXPECT_EQ(smallest.cy, created.cy);
        // The width lies above the minimum and must come through unchanged, while the height must
        // be cut. With a system limit of 1100, for instance, the window ends up 1065 high.
        SetWindowSize(window, created.cx + 50, 5000);
        SIZE tallest = WindowSize(window);
        EXPECT_EQ(tallest.cx, created.cx + 50);
        EXPECT_EQ(tallest.cy, GetSystemMetrics(SM_CYMAXTRACK) - 35);
    }), 0);
}

TEST_F(XResizingDialogTest, BottomRightSquareOfTheWindowIsTheSizingCorner) {
    ResizingProbe dialog;
    ASSERT_EQ(dialog.Run([](HWND window) {
        SetClientSize(window, 300, 200);
        RECT frame{};
        GetWindowRect(window, &frame);
        RECT client = ClientOnScreen(window);
        // The square is measured from the window's outer edges, not the client area's, so the
        // border covers part of it. With frame.right at 500 and a metric of 17 it starts at 483,
        // and 482 is already outside.
        int squareLeft = frame.right - GetSystemMetrics(SM_CXHSCROLL);
        int squareTop = frame.bottom - GetSystemMetrics(SM_CYVSCROLL);
        // Outside the client area the system's answer stands.
        POINT onCaption{client.left + 100, frame.top + 5};
        // Calling DefWindowProcW directly passes by the dialog's own handler and gives the plain
        // system answer to compare with.
        LRESULT captionDefault = DefWindowProcW(window, WM_NCHITTEST, 0, MAKELPARAM(onCaption.x, onCaption.y));
        // If the system also said HTCLIENT here, the caption case could not tell a kept answer
        // from a replaced one.
        ASSERT_NE(captionDefault, HTCLIENT);
        struct Case {
            POINT point;
            LRESULT expected;
        };
        // The square's left and top edges belong to it, and one pixel further left or up does not.
        // A RECT's right and bottom are exclusive, so the last client pixel is at right - 1,
        // bottom - 1.
        const Case cases[] = {
            {{client.right - 1, client.bottom - 1}, HTBOTTOMRIGHT},
            {{squareLeft, squareTop}, HTBOTTOMRIGHT},
            {{squareLeft - 1, client.bottom - 1}, HTCLIENT},
            {{client.right - 1, squareTop - 1}, HTCLIENT},
            {{client.left + 100, client.top + 100}, HTCLIENT},
            {onCaption, captionDefault},
        };
        for (const Case& c : cases) {
            EXPECT_EQ(HitTestAt(window, c.point), c.expected) << "at " << c.point.x << "," << c.point.y;
        }
    }), 0);
}

TEST_F(XResizingDialogTest, SizeChangesRepaintTheWholeClientAreaExceptMinimizing) {
    struct Case {
        WPARAM sizeType;
        bool repaints;
    };
    for (const Case& c : {Case{SIZE_MINIMIZED, false}, Case{SIZE_RESTORED, true}, Case{SIZE_MAXIMIZED, true}}) {
        SCOPED_TRACE(c.sizeType);
        // A new dialog for each case keeps the erasure count and update region of one from
        // reaching the next.
        ResizingProbe dialog;
        dialog.SetBackground(KitPictures::Tile64, Tile);
        ASSERT_EQ(dialog.Run([&](HWND window) {
            SetClientSize(window, 200, 150);
            UpdateWindow(window);
            // Together with the UpdateWindow before it, this leaves nothing to paint, so an update
            // region found later can only come from the WM_SIZE below.
            ValidateRect(window, nullptr);
            int erasuresBefore = dialog.Erasures();
            // Sent by hand with the size the client area already has: the window does not really
            // change, and only the handler's answer to the size type is tested.
            SendMessageW(window, WM_SIZE, c.sizeType, MAKELPARAM(200, 150));
            RECT update{};
            // FALSE keeps the query from erasing the background, which would disturb the erasure
            // count compared below.
            EXPECT_EQ(GetUpdateRect(window, &update, FALSE) != FALSE, c.repaints);
            if (c.repaints) {
                EXPECT_EQ(update.left, 0);
                EXPECT_EQ(update.top, 0);
                EXPECT_EQ(update.right, 200);
                EXPECT_EQ(update.bottom, 150);
            }
            // UpdateWindow does nothing when the update region is empty, so in the minimized case
            // the count must stay where it was.
            UpdateWindow(window);
            EXPECT_EQ(dialog.Erasures() > erasuresBefore, c.repaints) << "the repaint erases the background";
        }), 0);
    }
}

TEST_F(XResizingDialogTest, PaintingDrawsTheGripperOverThePictureInTheBottomRightCorner) {
    ResizingProbe dialog;
    dialog.SetBackground(KitPictures::Tile64, Tile);
    ASSERT_EQ(dialog.Run([](HWND window) {
        constexpr int kWidth = 200;
        constexpr int kHeight = 150;
        SetClientSize(window, kWidth, kHeight);
        // The UPDATENOW and ERASENOW flags finish erasing and painting before the call returns, so
        // the copy below does not catch a stale picture.
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ERASENOW);
        PumpMessages();
        PixelCanvas screen(kWidth, kHeight);
        screen.CopyFromWindow(window);

        PixelCanvas pictureOnly(kWidth, kHeight);
        // WM_ERASEBKGND carries the target DC in wParam, so the dialog draws its own background
        // into a canvas. Done twice, it gives one canvas to keep bare and one to receive the
        // gripper.
        SendMessageW(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(pictureOnly.Dc()), 0);
        PixelCanvas expected(kWidth, kHeight);
        SendMessageW(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(expected.Dc()), 0);
        // With scroll bar metrics of 17 this is the rectangle 183,133 to 200,150, flush with the
        // bottom right corner.
        RECT gripper{kWidth - GetSystemMetrics(SM_CXHSCROLL), kHeight - GetSystemMetrics(SM_CYVSCROLL), kWidth, kHeight};
        DrawFrameControl(expected.Dc(), &gripper, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);

        int differences = 0;
        int gripperPixels = 0;
        for (int y = gripper.top; y < gripper.bottom; ++y) {
            for (int x = gripper.left; x < gripper.right; ++x) {
                // Each comparison adds 0 or 1. The second count shows that the gripper changes the
                // picture at all; without it, equal canvases would prove nothing.
                differences += screen.Pixel(x, y) != expected.Pixel(x, y);
                gripperPixels += expected.Pixel(x, y) != pictureOnly.Pixel(x, y);
            }
        }
        EXPECT_GT(gripperPixels, 0) << "the gripper must be visible over the picture";
        EXPECT_EQ(differences, 0);
        // The pixel diagonally outside the gripper must be bare picture, so the gripper does not
        // spill over its rectangle.
        EXPECT_EQ(screen.Pixel(gripper.left - 1, gripper.top - 1), pictureOnly.Pixel(gripper.left - 1, gripper.top - 1));
    }), 0);
}
