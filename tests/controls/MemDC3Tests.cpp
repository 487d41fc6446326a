// The off-screen context: drawing in the target's coordinates reaches exactly the target's clip
// box in one copy, undrawn parts dark grey, patterns aligned with the target's.
#include <gtest/gtest.h>

#include "controls/MemDC3.h"
#include "ControlTestSupport.h"
#include "framework/UniqueResource.h"
#include "KitTestSupport.h"

// Compares a small canvas, pixel by pixel, with what a CMemDC3 should have left on it. Each test
// narrows the canvas's clip region, draws through the memory context inside an inner block and
// reads the result after that block, because the copy to the target comes when the CMemDC3 is
// destroyed. Wrong pixels are summed, so a failure gives one number instead of a message for each
// pixel.
class MemDC3Test : public KitPicturesTest {};

TEST_F(MemDC3Test, DrawingReachesOnlyTheTargetsClipBoxAndTheRestOfItIsDarkGrey) {
    constexpr COLORREF kOutside = RGB(255, 255, 255);
    constexpr COLORREF kDrawn = RGB(200, 0, 0);
    const RECT clip{10, 5, 30, 25};
    const RECT drawn{12, 7, 14, 9};
    PixelCanvas canvas(40, 30);
    canvas.Fill(kOutside);
    IntersectClipRect(canvas.Dc(), clip.left, clip.top, clip.right, clip.bottom);
    {
        CMemDC3 memory(canvas.Dc());
        EXPECT_NE(memory.Get(), canvas.Dc());
        UniqueBrush red(CreateSolidBrush(kDrawn));
        FillRect(memory.Get(), &drawn, red.Get());
        EXPECT_EQ(canvas.Pixel(12, 7), kOutside) << "nothing reaches the target before the end";
    }
    int mismatches = 0;
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            POINT p{x, y};
            // The drawn rectangle lies inside the clip box, so it has to be tested first. PtInRect
            // leaves out the right and bottom edges: 13,8 is red, 14,9 dark grey and 30,25
            // untouched.
            COLORREF expected = PtInRect(&drawn, p) ? kDrawn : PtInRect(&clip, p) ? RGB(58, 58, 58) : kOutside;
            mismatches += canvas.Pixel(x, y) != expected;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST_F(MemDC3Test, PatternsLineUpWithTheTargetsOwn) {
    SystemBitmap tile(Library(), KitPictures::BarTile);
    ASSERT_TRUE(tile.IsValid());
    UniqueBitmap pattern(LoadBitmapW(Library(), MAKEINTRESOURCEW(KitPictures::BarTile)));
    UniqueBrush brush(CreatePatternBrush(pattern.Get()));
    ASSERT_TRUE(brush);
    // The box starts off the origin on purpose: a pattern begun at the box's corner would put tile
    // pixel 0,0 at 3,2 and be counted as wrong.
    const RECT clip{3, 2, 33, 22};
    PixelCanvas canvas(40, 30);
    IntersectClipRect(canvas.Dc(), clip.left, clip.top, clip.right, clip.bottom);
    {
        CMemDC3 memory(canvas.Dc());
        FillRect(memory.Get(), &clip, brush.Get());
    }
    int mismatches = 0;
    for (int y = clip.top; y < clip.bottom; ++y) {
        for (int x = clip.left; x < clip.right; ++x) {
            mismatches += canvas.Pixel(x, y) != tile.Pixel(x % tile.Width(), y % tile.Height());
        }
    }
    EXPECT_EQ(mismatches, 0);
}
