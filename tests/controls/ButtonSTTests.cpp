// The icon-button kit as the pages use it: option rows made at run time or attached to the
// template, icon at the left in every state, text colours for the pointer over and away, grey
// when disabled, transparent over a fresh copy of the page's pixels, clicks as BN_CLICKED.
#include <gtest/gtest.h>

#include "ButtonLabelPictures.h"
#include "ButtonLabelSupport.h"
#include "framework/WinApp.h"
#include "kits/ButtonST.h"
#include "kits/ShadeButtonST.h"

namespace {
constexpr UINT kRowId = 3001;
constexpr RECT kRowRect{20, 12, 180, 36};  // 160 x 24
constexpr int kRowWidth = 160;
constexpr int kRowHeight = 24;
// The icon at x = 4, centred: its coloured square (2 .. 13 of 16) lies here.
constexpr RECT kIconSquare{6, 6, 18, 18};
constexpr int kTextLeft = 4 + 16 + 4;

constexpr COLORREF kTextIn = RGB(200, 0, 100);
constexpr COLORREF kTextOut = RGB(0, 0, 140);
constexpr COLORREF kFaceIn = RGB(250, 240, 200);
constexpr COLORREF kFaceOut = RGB(200, 220, 250);
constexpr COLORREF kFaceFocus = RGB(220, 250, 220);

HICON LoadOptionIcon(UINT id) {
    return static_cast<HICON>(
        LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id), IMAGE_ICON, 0, 0, LR_DEFAULTCOLOR));
}

// A component row as the component page makes it: created at run time on the page, with an
// icon and the page's colours; the page gives the font. The page clips its children, so what
// the row shows of the page can only be the row's own copy.
template <typename Button>
struct RowOnPage {
    explicit RowOnPage(DWORD extraStyle = 0) : page(200, 48, true) {
        page.SetFont(font.Get());
        created = button.Create(L"Option", WS_CHILD | WS_VISIBLE | extraStyle, kRowRect, page.Get(), kRowId);
        button.SetButtonIcon(LoadOptionIcon(IDI_OPTION_TICK));
        const std::pair<int, COLORREF> colours[] = {
            {CButtonST::BTNST_COLOR_FG_IN, kTextIn},    {CButtonST::BTNST_COLOR_FG_OUT, kTextOut},
            {CButtonST::BTNST_COLOR_BK_IN, kFaceIn},    {CButtonST::BTNST_COLOR_BK_OUT, kFaceOut},
            {CButtonST::BTNST_COLOR_BK_FOCUS, kFaceFocus}};
        for (const auto& c : colours) button.SetColor(c.first, c.second);
        UpdateWindow(Get());
    }
    HWND Get() const { return button.GetSafeHwnd(); }
    void Redraw() const {
        InvalidateRect(Get(), nullptr, FALSE);
        UpdateWindow(Get());
    }

    UniqueFont font = MakeFont(14);
    PatternHost page;
    Button button;
    bool created = false;
};

bool InIconSquare(int x, int y) {
    return x >= kIconSquare.left && x < kIconSquare.right && y >= kIconSquare.top && y < kIconSquare.bottom;
}

// Over the page every pixel of the row is the icon, the text in its colour, or the page beneath.
::testing::AssertionResult DrawnOverPage(HWND row, const Checker& page, COLORREF text, COLORREF icon) {
    auto shot = Snapshot(row);
    auto beneath = PageUnder(row, page);
    int textPixels = 0;
    for (int y = 0; y < kRowHeight; ++y) {
        for (int x = 0; x < kRowWidth; ++x) {
            COLORREF pixel = shot->Pixel(x, y);
            if (InIconSquare(x, y)) {
                if (pixel != icon) return ::testing::AssertionFailure() << "icon missing at " << x << "," << y;
            } else if (pixel == text && x >= kTextLeft) {
                ++textPixels;
            } else if (pixel != beneath->Pixel(x, y)) {
                return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is neither icon, text nor page";
            }
        }
    }
    if (textPixels < 20) return ::testing::AssertionFailure() << "only " << textPixels << " text pixels";
    return ::testing::AssertionSuccess();
}

class ButtonSTTest : public ButtonLabelPicturesTest {};
class ButtonSTPointerTest : public ButtonLabelPicturesTest {
protected:
    void SetUp() override { MovePointerAway(); }
    void TearDown() override { MovePointerAway(); }
};
}  // namespace

TEST_F(ButtonSTTest, CreatedAndAttachedButtonsAreOwnerDrawn) {
    RowOnPage<CShadeButtonST> created;
    ASSERT_TRUE(created.created);
    EXPECT_EQ(GetWindowLongW(created.Get(), GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);

    PatternHost page(200, 48);
    constexpr int kTickId = 1037;
    MakeChild(L"BUTTON", L"I accept", BS_AUTOCHECKBOX | WS_TABSTOP, kRowRect, page.Get(), kTickId);
    CButtonST attached;
    ASSERT_TRUE(attached.SubclassDlgItem(kTickId, page.Get()));
    EXPECT_EQ(GetWindowLongW(attached.GetSafeHwnd(), GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
}

TEST_F(ButtonSTTest, OverThePageWithoutThePointer) {
    enum Action { Nothing, Focus };
    struct Case {
        const char* name;
        DWORD style;
        Action action;
        COLORREF text;
    } cases[] = {
        {"normal", 0, Nothing, kTextOut},
        {"focused: no focus mark, no focus colour", 0, Focus, kTextOut},
        // Over the page its own grey, whatever the system's scheme makes of grey text.
        {"created disabled: the page's grey text", WS_DISABLED, Nothing, RGB(109, 109, 109)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RowOnPage<CShadeButtonST> row(c.style);
        row.button.RedrawTransparent();
        if (c.action == Focus) SetFocus(row.Get());
        row.Redraw();
        EXPECT_TRUE(DrawnOverPage(row.Get(), row.page.Pattern(), c.text, kTickIconColour));
    }
}

TEST_F(ButtonSTTest, RedrawTransparentTakesAFreshCopyOfThePage) {
    RowOnPage<CShadeButtonST> row;
    row.button.RedrawTransparent();
    UpdateWindow(row.Get());
    ASSERT_TRUE(DrawnOverPage(row.Get(), kGreenChecker, kTextOut, kTickIconColour));
    row.page.SetPattern(kVioletChecker);  // the page clips its children: the row keeps its pixels
    row.button.RedrawTransparent();
    UpdateWindow(row.Get());
    EXPECT_TRUE(DrawnOverPage(row.Get(), kVioletChecker, kTextOut, kTickIconColour));
}

// A page may carry its picture in a control beneath the options (the licence page does): the
// copy shows that control where it lies under the row, and the page elsewhere.
TEST_F(ButtonSTTest, TransparentCopyShowsTheSiblingBeneath) {
    RowOnPage<CShadeButtonST> row;
    RECT underLeftHalf{kRowRect.left, 0, kRowRect.left + 80, 48};
    HWND picture = MakeChild(L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_BLACKRECT, underLeftHalf, row.page.Get(), 77);
    ASSERT_NE(picture, nullptr);
    SetWindowPos(picture, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    row.button.RedrawTransparent();
    row.Redraw();
    auto shot = Snapshot(row.Get());
    auto beneath = PageUnder(row.Get(), row.page.Pattern());
    UpdateWindow(picture);
    const COLORREF frame = Snapshot(picture)->Pixel(1, 1);  // the control's own colour, above the row
    ASSERT_NE(frame, beneath->Pixel(2, 1));
    for (int y : {1, kRowHeight - 2}) {
        EXPECT_EQ(shot->Pixel(2, y), frame) << "row " << y;
        EXPECT_EQ(shot->Pixel(79, y), frame) << "row " << y;
        EXPECT_EQ(shot->Pixel(81, y), beneath->Pixel(81, y)) << "row " << y;
        EXPECT_EQ(shot->Pixel(kRowWidth - 2, y), beneath->Pixel(kRowWidth - 2, y)) << "row " << y;
    }
    DestroyWindow(picture);
}

TEST_F(ButtonSTTest, FaceBeforeRedrawTransparent) {
    RowOnPage<CButtonST> plain;
    auto shot = Snapshot(plain.Get());
    EXPECT_EQ(shot->Pixel(1, 1), kFaceOut);
    EXPECT_EQ(shot->Pixel(kRowWidth - 2, kRowHeight - 2), kFaceOut);
    EXPECT_EQ(shot->Pixel(12, 12), kTickIconColour);
    EXPECT_GE(CountColour(*shot, RECT{kTextLeft, 0, kRowWidth, kRowHeight}, kTextOut), 20);

    // The focused plain button shows its focus colour and a dotted focus mark 3 pixels in.
    SetFocus(plain.Get());
    plain.Redraw();
    shot = Snapshot(plain.Get());
    EXPECT_EQ(shot->Pixel(1, 1), kFaceFocus);
    EXPECT_LT(CountColour(*shot, RECT{3, 3, kRowWidth - 3, 4}, kFaceFocus), kRowWidth - 6 - 10);

    // The shaded button: light at the top, the state's colour at the bottom.
    RowOnPage<CShadeButtonST> shaded;
    shot = Snapshot(shaded.Get());
    auto brightness = [&](int y) {
        COLORREF c = shot->Pixel(kRowWidth - 2, y);
        return GetRValue(c) + GetGValue(c) + GetBValue(c);
    };
    COLORREF bottom = shot->Pixel(kRowWidth - 2, kRowHeight - 1);
    EXPECT_NEAR(GetRValue(bottom), GetRValue(kFaceOut), 8);
    EXPECT_NEAR(GetGValue(bottom), GetGValue(kFaceOut), 8);
    EXPECT_NEAR(GetBValue(bottom), GetBValue(kFaceOut), 8);
    EXPECT_GT(brightness(0), brightness(kRowHeight / 2));
    EXPECT_GT(brightness(kRowHeight / 2), brightness(kRowHeight - 1));
}

TEST_F(ButtonSTTest, NewIconReplacesAndFreesThePreviousOne) {
    RowOnPage<CButtonST> row;
    HICON first = LoadOptionIcon(IDI_OPTION_TICK);
    row.button.SetButtonIcon(first);
    row.button.SetButtonIcon(LoadOptionIcon(IDI_OPTION_CROSS));
    ICONINFO info{};
    EXPECT_FALSE(GetIconInfo(first, &info)) << "the previous icon must be freed";
    UpdateWindow(row.Get());  // SetButtonIcon repaints by itself
    EXPECT_EQ(Snapshot(row.Get())->Pixel(12, 12), kCrossIconColour);
}

TEST_F(ButtonSTTest, ClicksReachThePageAsBnClicked) {
    struct Case {
        const char* name;
        std::vector<UINT> messages;
        size_t clicks;
    } cases[] = {
        {"click", {WM_LBUTTONDOWN, WM_LBUTTONUP}, 1},
        {"double click: two clicks", {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RowOnPage<CShadeButtonST> row;
        for (UINT message : c.messages) {
            SendMessageW(row.Get(), message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(30, 12));
        }
        std::vector<std::pair<UINT, UINT>> expected(c.clicks, {kRowId, BN_CLICKED});
        EXPECT_EQ(row.page.Commands(), expected);
    }
}

TEST_F(ButtonSTTest, SpaceClicksTheTickOnARealDialog) {
    CButtonST tick;
    MiniPage dialog(
        [&](MiniPage& d) {
            tick.SubclassDlgItem(IDC_MINI_TICK, d.GetSafeHwnd());
            tick.SetButtonIcon(LoadOptionIcon(IDI_OPTION_TICK));
        },
        [&](MiniPage& d) {
            UpdateWindow(tick.GetSafeHwnd());
            RECT r{};
            GetClientRect(tick.GetSafeHwnd(), &r);
            EXPECT_EQ(Snapshot(tick.GetSafeHwnd())->Pixel(4 + 8, r.bottom / 2), kTickIconColour)
                << "drawn through the dialog's reflection";
            d.TypeKey(tick.GetSafeHwnd(), VK_SPACE);
        });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    std::vector<std::pair<UINT, UINT>> expected{{IDC_MINI_TICK, BN_CLICKED}};
    EXPECT_EQ(dialog.Commands(), expected);
}

TEST_F(ButtonSTPointerTest, OverThePageWithThePointer) {
    struct Case {
        const char* name;
        bool holdDown;
    } cases[] = {{"hover", false}, {"held down while hovering", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RowOnPage<CShadeButtonST> row;
        row.button.RedrawTransparent();
        ASSERT_TRUE(MovePointerOnto(row.Get())) << "another window lies under the pointer";
        if (c.holdDown) SendMessageW(row.Get(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 12));
        UpdateWindow(row.Get());
        EXPECT_TRUE(DrawnOverPage(row.Get(), row.page.Pattern(), kTextIn, kTickIconColour));
        if (c.holdDown) SendMessageW(row.Get(), WM_LBUTTONUP, 0, MAKELPARAM(30, 12));
    }
}

TEST_F(ButtonSTPointerTest, TextColourFollowsThePointerInAndOut) {
    {
        RowOnPage<CButtonST> row;
        row.button.RedrawTransparent();
        UpdateWindow(row.Get());
        ASSERT_TRUE(DrawnOverPage(row.Get(), row.page.Pattern(), kTextOut, kTickIconColour));
        ASSERT_TRUE(MovePointerOnto(row.Get()));
        UpdateWindow(row.Get());
        EXPECT_TRUE(DrawnOverPage(row.Get(), row.page.Pattern(), kTextIn, kTickIconColour));
        MovePointerAway();
        EXPECT_TRUE(PumpUntil([&] {
            return static_cast<bool>(DrawnOverPage(row.Get(), row.page.Pattern(), kTextOut, kTickIconColour));
        }));
    }
    // Without the page beneath: the face of the state.
    RowOnPage<CButtonST> plain;
    ASSERT_TRUE(MovePointerOnto(plain.Get()));
    UpdateWindow(plain.Get());
    auto shot = Snapshot(plain.Get());
    EXPECT_EQ(shot->Pixel(1, 1), kFaceIn);
    EXPECT_GE(CountColour(*shot, RECT{kTextLeft, 0, kRowWidth, kRowHeight}, kTextIn), 20);
}
