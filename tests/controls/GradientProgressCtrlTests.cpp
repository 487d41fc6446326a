// The gradient progress bar on screen: band edges pixel for pixel, the tiled rest, the empty
// face at either bound, the grey rest without its picture, and the caption's place.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "controls/GradientProgressCtrl.h"
#include "ControlTestSupport.h"
#include "framework/WinApp.h"
#include "KitTestSupport.h"

namespace {
constexpr int kBarHeight = 30;
constexpr UINT kBarId = 1013;
constexpr COLORREF kWhite = RGB(255, 255, 255);
// Rows the vertically centred caption never reaches.
const int kRowsClearOfCaption[] = {0, 1, 2, 3, kBarHeight - 4, kBarHeight - 3, kBarHeight - 2, kBarHeight - 1};

// A progress bar of the page's kind on a window of its own width, painted and read back.
class BarOnScreen {
public:
    // Creates the common control first and then attaches the class to it by its id, the way a
    // dialog page does. Tests must check Attached before using the bar, since a failed attachment
    // is only recorded here. Members are destroyed in reverse order, so bar_ goes before host_,
    // whose destructor destroys the window.
    explicit BarOnScreen(int width) : host_(width, kBarHeight), width_(width) {
        CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD | WS_VISIBLE, 0, 0, width, kBarHeight, host_.Get(),
                        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kBarId)), nullptr, nullptr);
        attached_ = bar_.SubclassDlgItem(kBarId, host_.Get()) != FALSE;
    }
    bool Attached() const { return attached_; }
    CGradientProgressCtrl& Bar() { return bar_; }
    HWND Window() const { return bar_.GetSafeHwnd(); }
    // The whole bar repainted, as on screen.
    std::unique_ptr<PixelCanvas> Capture() {
        // Waiting messages go first, so that none of them repaints between the forced paint and
        // the copy.
        PumpMessages();
        // UpdateWindow paints only when some area is invalid, so the whole client area is marked
        // first; the paint is then finished before the copy is taken.
        InvalidateRect(bar_.GetSafeHwnd(), nullptr, FALSE);
        UpdateWindow(bar_.GetSafeHwnd());
        auto canvas = std::make_unique<PixelCanvas>(width_, kBarHeight);
        canvas->CopyFromWindow(bar_.GetSafeHwnd());
        return canvas;
    }

private:
    HostWindow host_;
    int width_;
    CGradientProgressCtrl bar_;
    bool attached_ = false;
};

// Another framework resource handle for one scope.
class ResourceHandleScope {
public:
    // The initialiser saves the current handle before the body replaces it, so scopes can nest and
    // each restores what it found.
    explicit ResourceHandleScope(HINSTANCE module) : previous_(AfxGetResourceHandle()) { AfxSetResourceHandle(module); }
    ~ResourceHandleScope() { AfxSetResourceHandle(previous_); }
    ResourceHandleScope(const ResourceHandleScope&) = delete;
    ResourceHandleScope& operator=(const ResourceHandleScope&) = delete;

private:
    HINSTANCE previous_;
};

// One expected colour, checked at column x in every row clear of the caption.
struct Column {
    int x;
    COLORREF colour;
};

// Pixels from column `from` on, in the rows clear of the caption, that are not `expected`.
template <typename Expected>
int RestMismatches(const PixelCanvas& canvas, int from, Expected expected) {
    // Takes the expected colour as a function of x and y, so the same count serves a tiled picture
    // and a plain grey.
    int mismatches = 0;
    for (int y : kRowsClearOfCaption) {
        for (int x = from; x < canvas.Width(); ++x) mismatches += canvas.Pixel(x, y) != expected(x, y);
    }
    return mismatches;
}
}  // namespace

class GradientProgressCtrlTest : public KitPicturesTest {};

TEST_F(GradientProgressCtrlTest, BandEdgesAndTheTiledRestPixelForPixel) {
    // columns holds sample pixels of the filled part, and restFrom is the first column after it.
    struct Case {
        int lower, upper, position, width;
        std::vector<Column> columns;
        int restFrom;
    };
    // The filled width is cut to whole pixels and shared among 126 bands, with green rising by one
    // per band from 85 to 210. In the second case 400 / 13 gives 30 pixels, and band i ends at (i
    // + 1) * 30 / 126: band 3 ends at 0, so band 4 is the first to show, in column 0 with green
    // 89. In the third case 252 * 2 / 3 gives 168 pixels; band 2 ends at column 4 and has green 87
    // at column 2.
    const Case cases[] = {
        // 126 bands one pixel wide.
        {0, 2, 1, 252, {{0, RGB(7, 85, 49)}, {125, RGB(71, 210, 29)}}, 126},
        // Bands 0 to 3 are empty.
        {0, 13, 1, 400, {{0, RGB(9, 89, 48)}, {1, RGB(11, 93, 47)}, {29, RGB(71, 210, 29)}}, 30},
        // The lower bound is not subtracted: 2 / 3 of the width is done.
        {1, 3, 2, 252, {{0, RGB(7, 85, 49)}, {1, RGB(7, 86, 48)}, {2, RGB(8, 87, 48)}, {167, RGB(71, 210, 29)}}, 168},
    };
    SystemBitmap tile(Library(), KitPictures::BarTile);
    ASSERT_TRUE(tile.IsValid());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lower << ".." << c.upper << " at " << c.position);
        BarOnScreen screen(c.width);
        ASSERT_TRUE(screen.Attached());
        screen.Bar().SetRange(c.lower, c.upper);
        screen.Bar().SetPos(c.position);
        auto canvas = screen.Capture();
        for (const Column& column : c.columns) {
            for (int y : kRowsClearOfCaption) {
                EXPECT_EQ(canvas->Pixel(column.x, y), column.colour) << "column " << column.x << ", row " << y;
            }
        }
        // The tile is taken modulo its size from the bar's own left edge, not from restFrom, so
        // the filled part covers the tiling without shifting it.
        EXPECT_EQ(RestMismatches(*canvas, c.restFrom,
                                 [&](int x, int y) { return tile.Pixel(x % tile.Width(), y % tile.Height()); }),
                  0);
    }
}

TEST_F(GradientProgressCtrlTest, PositionOnOrOutsideEitherBoundShowsTheEmptyFace) {
    struct Case {
        int lower, upper, position;
    };
    // In order: on the lower bound, on the upper bound, an empty range, below the range and above
    // it. The empty range also guards against a division by zero.
    for (const Case& c : {Case{0, 2, 0}, Case{0, 2, 2}, Case{0, 0, 0}, Case{5, 10, 3}, Case{0, 10, 11}}) {
        SCOPED_TRACE(testing::Message() << c.lower << ".." << c.upper << " at " << c.position);
        BarOnScreen screen(200);
        ASSERT_TRUE(screen.Attached());
        screen.Bar().SetRange(c.lower, c.upper);
        screen.Bar().SetPos(c.position);
        auto canvas = screen.Capture();
        int others = 0;
        for (int y = 0; y < kBarHeight; ++y) {
            // Every row is compared here, the middle ones included, so a caption drawn on its own
            // would be counted as well.
            for (int x = 0; x < 200; ++x) others += canvas->Pixel(x, y) != GetSysColor(COLOR_BTNFACE);
        }
        EXPECT_EQ(others, 0) << "neither bar nor caption";
    }
}

TEST_F(GradientProgressCtrlTest, RangeAndPositionReachTheCommonControlAndANewRangeRestartsAtItsLowerBound) {
    BarOnScreen screen(200);
    ASSERT_TRUE(screen.Attached());
    screen.Bar().SetRange(0, 4);
    screen.Bar().SetPos(2);
    EXPECT_EQ(SendMessageW(screen.Window(), PBM_GETPOS, 0, 0), 2);
    screen.Bar().SetRange(3, 9);
    // With TRUE the control returns its lower limit, with FALSE its upper one.
    EXPECT_EQ(SendMessageW(screen.Window(), PBM_GETRANGE, TRUE, 0), 3);
    EXPECT_EQ(SendMessageW(screen.Window(), PBM_GETRANGE, FALSE, 0), 9);
    // No SetPos follows the new range, so the bar paints from what SetRange alone left behind.
    auto canvas = screen.Capture();
    EXPECT_EQ(canvas->Pixel(0, 0), GetSysColor(COLOR_BTNFACE)) << "position 3 is the lower bound: empty face";
}

TEST_F(GradientProgressCtrlTest, WithoutTheTilePictureTheRestShowsTheOffScreenGrey) {
    // Declared before the bar, so the bar is created, painted and destroyed while this handle is
    // in force.
    ResourceHandleScope withoutTile(GetModuleHandleW(nullptr));  // the test program holds no bitmap 186
    BarOnScreen screen(252);
    ASSERT_TRUE(screen.Attached());
    screen.Bar().SetRange(0, 2);
    screen.Bar().SetPos(1);
    auto canvas = screen.Capture();
    EXPECT_EQ(canvas->Pixel(0, 0), RGB(7, 85, 49));
    EXPECT_EQ(RestMismatches(*canvas, 126, [](int, int) { return RGB(58, 58, 58); }), 0);
}

TEST_F(GradientProgressCtrlTest, CaptionIsDrawnInWhiteFromColumnThirtyVerticallyCentred) {
    BarOnScreen screen(252);
    ASSERT_TRUE(screen.Attached());
    screen.Bar().SetRange(0, 2);
    screen.Bar().SetPos(1);
    auto canvas = screen.Capture();
    int middle = kBarHeight / 2;
    int whiteBefore = 0;
    int whiteFrom = 0;
    // The conditional picks which counter to add to: columns 0 to 29 must stay free of white, and
    // the caption must show some from column 30 on.
    for (int x = 0; x < canvas->Width(); ++x) (x < 30 ? whiteBefore : whiteFrom) += canvas->Pixel(x, middle) == kWhite;
    EXPECT_EQ(whiteBefore, 0);
    EXPECT_GT(whiteFrom, 0);
    int whiteAtEdges = 0;
    // White in the top or bottom four rows would mean the caption is too tall or not centred, and
    // would spoil the rows the other tests rely on.
    for (int y : kRowsClearOfCaption) {
        for (int x = 0; x < canvas->Width(); ++x) whiteAtEdges += canvas->Pixel(x, y) == kWhite;
    }
    EXPECT_EQ(whiteAtEdges, 0);
}

// The caption stays readable whichever part lies under it: white over the done bands, the dark
// ink of the light faces over the light tile of the rest, each clipped at the boundary.
TEST_F(GradientProgressCtrlTest, CaptionIsWhiteOverTheDonePartAndDarkOverTheRest) {
    constexpr COLORREF kDark = RGB(32, 48, 80);
    struct Case {
        const char* name;
        int position;  // of 10, on a bar 252 wide: the done part ends at 25 * position
        bool white, dark;
    } cases[] = {
        {"the caption over the rest alone", 1, false, true},
        {"the boundary under the caption", 4, true, true},
        {"the caption over the done part alone", 9, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BarOnScreen screen(252);
        ASSERT_TRUE(screen.Attached());
        screen.Bar().SetRange(0, 10);
        screen.Bar().SetPos(c.position);
        auto canvas = screen.Capture();
        int doneRight = 252 * c.position / 10;
        int whiteOverRest = 0, darkOverDone = 0, white = 0, dark = 0;
        for (int y = 0; y < kBarHeight; ++y) {
            for (int x = 0; x < canvas->Width(); ++x) {
                COLORREF pixel = canvas->Pixel(x, y);
                if (pixel == kWhite) ++(x < doneRight ? white : whiteOverRest);
                if (pixel == kDark) ++(x < doneRight ? darkOverDone : dark);
            }
        }
        EXPECT_EQ(white > 0, c.white) << white;
        EXPECT_EQ(dark > 0, c.dark) << dark;
        EXPECT_EQ(whiteOverRest, 0);
        EXPECT_EQ(darkOverDone, 0);
    }
}
