// What the pages' base (CBitmapDialog) and the finish page's base (CXResizingDialog) do alike:
// the background in each mode, transparent static texts and buttons but not sliders, and the
// dialog's own look while there is no picture. Real modal dialogs from the kit test template.
#include <gtest/gtest.h>

#include <memory>

#include "controls/XResizingDialog.h"
#include "ControlTestSupport.h"
#include "kits/BitmapDialog.h"
#include "KitTestSupport.h"

namespace {
// Runs each check once for CBitmapDialog and once for CXResizingDialog, through a probe that
// MakeProbe builds on the base. A test sets picture and mode first, then gives Run a callback that
// works on the dialog's window. Most callbacks send the window an erase or control colour message
// with the context of an off-screen canvas, then compare pixels, brush or background mode with
// computed values. The last test reads the window's own pixels instead, since only those include
// the child controls.
constexpr UINT kStaticId = 1001;
constexpr UINT kButtonId = 1002;
constexpr UINT kSliderId = 1003;
constexpr UINT kEditId = 1004;

// Sizes the client area, then has the dialog erase its background onto a canvas of that size.
LRESULT EraseOnto(HWND dialog, PixelCanvas& canvas) {
    // The size comes first because the background depends on it, and the two expectations catch a
    // window that did not take the size asked for. The canvas then gets a marker colour, so pixels
    // the dialog leaves unpainted do not pass for background. The returned value is the dialog's
    // answer to the message, nonzero when it has erased.
    SetClientSize(dialog, canvas.Width(), canvas.Height());
    RECT client{};
    GetClientRect(dialog, &client);
    EXPECT_EQ(client.right, canvas.Width());
    EXPECT_EQ(client.bottom, canvas.Height());
    canvas.Fill(RGB(1, 2, 3));
    return SendMessageW(dialog, WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas.Dc()), 0);
}

COLORREF TileColour(int x, int y) { return KitPictures::PatternColour(x % 64, y % 64); }
}  // namespace

template <typename Base>
class PictureDialogTest : public KitPicturesTest {};
using PictureDialogBases = ::testing::Types<CBitmapDialog, CXResizingDialog>;
TYPED_TEST_SUITE(PictureDialogTest, PictureDialogBases);

TYPED_TEST(PictureDialogTest, TileCoversTheClientAreaFromTheTopLeftAndUnknownModesTile) {
    for (int mode : {static_cast<int>(Tile), 7}) {
        SCOPED_TRACE(mode);
        auto dialog = MakeProbe<TypeParam>();
        dialog->SetBackground(KitPictures::Tile64, mode);
        // Starts at -1 and becomes 0 only inside the callback, so the check below cannot pass if
        // the comparison never ran.
        int mismatches = -1;
        ASSERT_EQ(dialog->Run([&](HWND window) {
            PixelCanvas canvas(150, 100);  // 3 x 2 copies, the last column and row cropped
            EXPECT_EQ(EraseOnto(window, canvas), TRUE);
            mismatches = 0;
            for (int y = 0; y < canvas.Height(); ++y) {
                for (int x = 0; x < canvas.Width(); ++x) mismatches += canvas.Pixel(x, y) != TileColour(x, y);
            }
        }), 0);
        EXPECT_EQ(mismatches, 0);
    }
}

TYPED_TEST(PictureDialogTest, CenterCropsEquallyWithDivisionTowardZeroOverTheNormalBackground) {
    struct Case {
        int width, height, left, top;
    };
    // The offsets are half the difference between client area and the 600 x 20 picture: (500 -
    // 600) / 2 = -50 and (300 - 20) / 2 = 140. The odd size shows the rounding: -99 / 2 gives -49,
    // where rounding down would give -50, and 281 / 2 stays 140.
    for (const Case& c : {Case{500, 300, -50, 140}, Case{501, 301, -49, 140}}) {
        SCOPED_TRACE(c.width);
        auto dialog = MakeProbe<TypeParam>();
        dialog->SetBackground(KitPictures::Wide600, Center);
        ASSERT_EQ(dialog->Run([&](HWND window) {
            PixelCanvas canvas(c.width, c.height);
            EXPECT_EQ(EraseOnto(window, canvas), TRUE);
            int mismatches = 0;
            for (int x = 0; x < c.width; ++x) {
                // A negative left crops the picture: at -50, client column 0 shows picture column
                // 50. The picture's first and last rows are checked together with the rows just
                // outside them, 139 and 160, so a shift by one row is noticed.
                mismatches += canvas.Pixel(x, c.top) != KitPictures::WideColour(x - c.left, 0);
                mismatches += canvas.Pixel(x, c.top + 19) != KitPictures::WideColour(x - c.left, 19);
                mismatches += canvas.Pixel(x, c.top - 1) != GetSysColor(COLOR_BTNFACE);
                mismatches += canvas.Pixel(x, c.top + 20) != GetSysColor(COLOR_BTNFACE);
            }
            EXPECT_EQ(mismatches, 0);
            EXPECT_EQ(canvas.Pixel(0, 0), GetSysColor(COLOR_BTNFACE));
            EXPECT_EQ(canvas.Pixel(c.width - 1, c.height - 1), GetSysColor(COLOR_BTNFACE));
        }), 0);
    }
}

TYPED_TEST(PictureDialogTest, StretchFillsTheWholeClientArea) {
    auto dialog = MakeProbe<TypeParam>();
    dialog->SetBackground(KitPictures::Quadrants, Stretch);
    ASSERT_EQ(dialog->Run([&](HWND window) {
        PixelCanvas canvas(300, 200);  // the 40 x 30 picture at 7.5 times its size
        EXPECT_EQ(EraseOnto(window, canvas), TRUE);
        struct Probe {
            int x, y, pictureX, pictureY;
        };
        // The points keep clear of the borders between the quadrants, where stretching may blend
        // colours. Client point 75,50 maps to 75 * 40 / 300 = 10 and 50 * 30 / 200 = 7.5, hence
        // picture pixel 10,7.
        for (const Probe& p : {Probe{2, 2, 0, 0}, Probe{75, 50, 10, 7}, Probe{225, 50, 30, 7}, Probe{75, 150, 10, 22},
                               Probe{225, 150, 30, 22}, Probe{297, 197, 39, 29}}) {
            EXPECT_EQ(canvas.Pixel(p.x, p.y), KitPictures::QuadrantColour(p.pictureX, p.pictureY))
                << "at " << p.x << "," << p.y;
        }
    }), 0);
}

TYPED_TEST(PictureDialogTest, WithoutAPictureTheDialogErasesAsUsual) {
    auto dialog = MakeProbe<TypeParam>();
    dialog->SetBackground(KitPictures::Missing, Stretch);
    ASSERT_EQ(dialog->Run([&](HWND window) {
        PixelCanvas canvas(160, 120);
        // The answer to the message is not compared here, only the result: had nothing been
        // erased, the marker colour would still be in both corners.
        EraseOnto(window, canvas);
        EXPECT_EQ(canvas.Pixel(0, 0), GetSysColor(COLOR_BTNFACE));
        EXPECT_EQ(canvas.Pixel(159, 119), GetSysColor(COLOR_BTNFACE));
    }), 0);
}

TYPED_TEST(PictureDialogTest, StaticTextsAndButtonsAreTransparentOverAPictureButSlidersAndEditsAreNot) {
    struct Case {
        UINT controlId;
        UINT message;
        bool transparentOverPicture;
    };
    // A slider asks for its colours with the same message as a static text, so the dialog has to
    // look at the control and not only at the message.
    const Case cases[] = {{kStaticId, WM_CTLCOLORSTATIC, true},
                          {kButtonId, WM_CTLCOLORBTN, true},
                          {kSliderId, WM_CTLCOLORSTATIC, false},
                          {kEditId, WM_CTLCOLOREDIT, false}};
    for (UINT picture : {KitPictures::Tile64, KitPictures::Missing}) {
        auto dialog = MakeProbe<TypeParam>();
        dialog->SetBackground(picture, Tile);
        ASSERT_EQ(dialog->Run([&](HWND window) {
            for (const Case& c : cases) {
                SCOPED_TRACE(testing::Message() << "picture " << picture << ", control " << c.controlId);
                PixelCanvas canvas(4, 4);
                // Set beforehand so that TRANSPARENT found afterwards can only come from the
                // dialog's handling of the message.
                SetBkMode(canvas.Dc(), OPAQUE);
                HWND control = GetDlgItem(window, static_cast<int>(c.controlId));
                ASSERT_NE(control, nullptr);
                auto brush = reinterpret_cast<HGDIOBJ>(SendMessageW(
                    window, c.message, reinterpret_cast<WPARAM>(canvas.Dc()), reinterpret_cast<LPARAM>(control)));
                // NULL_BRUSH paints nothing, which leaves the picture visible behind the control.
                // Without a picture even the static text and the button must get a real brush, or
                // old pixels would stay behind them.
                bool transparent = c.transparentOverPicture && picture == KitPictures::Tile64;
                EXPECT_EQ(brush == GetStockObject(NULL_BRUSH), transparent);
                EXPECT_NE(brush, nullptr) << "the dialog's usual colours come with a brush";
                EXPECT_EQ(GetBkMode(canvas.Dc()), transparent ? TRANSPARENT : OPAQUE);
            }
        }), 0);
    }
}

TYPED_TEST(PictureDialogTest, OnScreenAStaticTextShowsThePictureAroundItsText) {
    auto dialog = MakeProbe<TypeParam>();
    dialog->SetBackground(KitPictures::Tile64, Tile);
    ASSERT_EQ(dialog->Run([&](HWND window) {
        SetClientSize(window, 200, 150);
        // Erases and paints the dialog and its children before returning, so the copy taken below
        // holds the finished picture.
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASENOW);
        PumpMessages();
        PixelCanvas canvas(200, 150);
        canvas.CopyFromWindow(window);
        RECT label{};
        GetWindowRect(GetDlgItem(window, kStaticId), &label);
        // GetWindowRect answers in screen coordinates. Mapping the rectangle as two points turns
        // it into client coordinates, which the canvas and TileColour both use.
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&label), 2);
        // The label's text is one short letter at its left: its right part is background only.
        int mismatches = 0;
        // The expected colour is computed from the dialog's coordinates, so the tile has to run on
        // through the label; one that started again at the label's corner would generally not
        // match.
        for (int y = label.top; y < label.bottom; ++y) {
            for (int x = label.right - 8; x < label.right; ++x) mismatches += canvas.Pixel(x, y) != TileColour(x, y);
        }
        EXPECT_EQ(mismatches, 0);
    }), 0);
}
