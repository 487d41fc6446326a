// The pages' picture buttons: the picture each state shows, copied 1:1; hovering lights the
// button up with one repaint and no erase; keyboard focus changes nothing; drawing is asked
// for by the system through the page's reflected WM_DRAWITEM.
#include <gtest/gtest.h>

#include "ButtonLabelPictures.h"
#include "ButtonLabelSupport.h"
#include "controls/SoftBitmapButton.h"

namespace {
// Attaches a WatchedButton to a real button on a host page or dialog, brings it into a state, and
// checks both what it paints and how often it is asked to. The watcher records each draw and erase
// before passing it to CSoftBitmapButton, so the tests can tell a wrong picture from a state the
// system never reported. Shows recognises a picture by the two colours of its halves. Tests that
// need hovering move the pointer and have a fixture of their own, which moves it away before and
// after each test.
constexpr UINT kButtonId = 1018;
constexpr RECT kButtonRect{30, 20, 70, 40};  // 40 x 20, smaller than the 64 x 32 pictures

// Counts what the system asked for, then behaves as the pages' button.
class WatchedButton : public CSoftBitmapButton {
public:
    // Holds the flags of the latest draw only, so a test must have the button repainted after a
    // state change before reading it.
    UINT lastItemState = 0;
    int draws = 0;
    int erases = 0;

protected:
    void DrawItem(const DRAWITEMSTRUCT& item) override {
        lastItemState = item.itemState;
        ++draws;
        CSoftBitmapButton::DrawItem(item);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_ERASEBKGND) ++erases;
        return CSoftBitmapButton::WindowProc(message, wParam, lParam);
    }
};

struct PictureIds {
    UINT normal, selected, focus, disabled;
};
constexpr PictureIds kAllFour{IDB_BUTTON_NORMAL, IDB_BUTTON_SELECTED, IDB_BUTTON_FOCUS, IDB_BUTTON_DISABLED};
// Zero stands for a picture the button is not given; the tests use these sets to see what it falls
// back on.
constexpr PictureIds kNoDisabled{IDB_BUTTON_NORMAL, IDB_BUTTON_SELECTED, IDB_BUTTON_FOCUS, 0};
constexpr PictureIds kNoFocus{IDB_BUTTON_NORMAL, IDB_BUTTON_SELECTED, 0, 0};
constexpr PictureIds kNone{0, 0, 0, 0};

// A page with one template push button that the test attaches as the pages do.
struct ButtonOnPage {
    // The button window must exist before it can be attached, and the pictures are loaded before
    // the forced redraw so that this paint already shows them. The result of attaching is kept in
    // a member because gtest's ASSERT macros cannot be used in a constructor.
    explicit ButtonOnPage(const PictureIds& ids) {
        MakeChild(L"BUTTON", L"Next", BS_PUSHBUTTON | WS_TABSTOP, kButtonRect, page.Get(), kButtonId);
        attached = button.SubclassDlgItem(kButtonId, page.Get());
        button.LoadBitmaps(ids.normal, ids.selected, ids.focus, ids.disabled);
        Redraw();
    }
    HWND Get() const { return button.GetSafeHwnd(); }
    void Redraw() const {
        // Invalidates without asking for an erase, so that redrawing does not disturb the erase
        // count. UpdateWindow then paints before returning, which makes the counters and
        // lastItemState current for the caller.
        InvalidateRect(Get(), nullptr, FALSE);
        UpdateWindow(Get());
    }
    POINT Centre() const { return POINT{20, 10}; }

    // Declared before the button, so the button is destroyed first, while the page still exists.
    PatternHost page{120, 60};
    WatchedButton button;
    bool attached = false;
};

// The picture drawn 1:1 from its corner: the colour split stays at x = 32 of the 40 pixels.
::testing::AssertionResult Shows(HWND button, const ButtonPicture& picture) {
    auto shot = Snapshot(button);
    // The points on both sides of the split tell a 1:1 copy from a scaled one: a 64 pixel picture
    // squeezed into 40 would change colour at 32 * 40 / 64 = 20, and column 31 would already have
    // the right half's colour.
    const POINT left[] = {{0, 0}, {kPictureSplitX - 1, 19}};
    const POINT right[] = {{kPictureSplitX, 0}, {39, 19}};
    for (const POINT& p : left) {
        if (shot->Pixel(p.x, p.y) != picture.left) return ::testing::AssertionFailure() << "left half at " << p.x;
    }
    for (const POINT& p : right) {
        if (shot->Pixel(p.x, p.y) != picture.right) return ::testing::AssertionFailure() << "right half at " << p.x;
    }
    return ::testing::AssertionSuccess();
}

class SoftBitmapButtonTest : public ButtonLabelPicturesTest {};
class SoftBitmapButtonPointerTest : public ButtonLabelPicturesTest {
protected:
    void SetUp() override { MovePointerAway(); }
    void TearDown() override { MovePointerAway(); }
};
}  // namespace

TEST_F(SoftBitmapButtonTest, AttachingMakesATemplatePushButtonOwnerDrawn) {
    ButtonOnPage page(kAllFour);
    ASSERT_TRUE(page.attached);
    // Button types are numbers within the style's low bits and not separate flags, so the whole
    // type is masked out and compared.
    EXPECT_EQ(GetWindowLongW(page.Get(), GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
    EXPECT_GE(page.button.draws, 1) << "the system must ask the button to draw itself";
}

TEST_F(SoftBitmapButtonTest, PictureForStatesWithoutThePointer) {
    enum Action { Nothing, Disable, Focus };
    struct Case {
        const char* name;
        PictureIds ids;
        Action action;
        const ButtonPicture& expected;
    } cases[] = {
        {"normal", kAllFour, Nothing, kNormalPicture},
        {"disabled, with a disabled picture", kAllFour, Disable, kDisabledPicture},
        {"disabled, without a disabled picture", kNoDisabled, Disable, kNormalPicture},
        {"keyboard focus", kAllFour, Focus, kNormalPicture},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ButtonOnPage page(c.ids);
        if (c.action == Disable) EnableWindow(page.Get(), FALSE);
        if (c.action == Focus) SetFocus(page.Get());
        page.Redraw();
        // Makes sure the state really reached the button. Otherwise the focus case, which expects
        // the normal picture, would also pass if the button had never got the focus. For the
        // normal case the mask is 0 and the check always holds.
        UINT reported = c.action == Focus ? ODS_FOCUS : c.action == Disable ? ODS_DISABLED : 0;
        EXPECT_EQ(page.button.lastItemState & reported, reported) << "the system did not report the state";
        EXPECT_TRUE(Shows(page.Get(), c.expected));
    }
}

TEST_F(SoftBitmapButtonTest, WithoutPicturesThePageShowsThrough) {
    ButtonOnPage page(kNone);
    page.Redraw();
    EXPECT_GE(page.button.draws, 1);
    // The system still asks for a draw, but the button's area must end up equal to the part of the
    // page's pattern beneath it.
    EXPECT_TRUE(SamePixels(*Snapshot(page.Get()), *PageUnder(page.Get(), page.page.Pattern())));
}

TEST_F(SoftBitmapButtonTest, TabFocusOnARealDialogKeepsThePicture) {
    WatchedButton button;
    MiniPage dialog(
        [&](MiniPage& d) {
            button.SubclassDlgItem(IDC_MINI_PICTURE, d.GetSafeHwnd());
            button.LoadBitmaps(IDB_BUTTON_NORMAL, IDB_BUTTON_SELECTED, IDB_BUTTON_FOCUS);
        },
        [&](MiniPage& d) {
            EXPECT_TRUE(Shows(button.GetSafeHwnd(), kNormalPicture)) << "drawn through the dialog's reflection";
            // Tab is typed at the other control, so the focus arrives through the dialog's own
            // keyboard navigation and not by a direct SetFocus as in the table above.
            d.TypeKey(d.GetDlgItem(IDC_MINI_OTHER), VK_TAB);
            EXPECT_EQ(GetFocus(), button.GetSafeHwnd()) << "Tab must move the focus to the picture button";
            EXPECT_TRUE(button.lastItemState & ODS_FOCUS) << "the system must have drawn the focused button";
            EXPECT_TRUE(Shows(button.GetSafeHwnd(), kNormalPicture));
        });
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

TEST_F(SoftBitmapButtonPointerTest, PictureForStatesWithThePointer) {
    struct Case {
        const char* name;
        PictureIds ids;
        bool holdDown;
        const ButtonPicture& expected;
    } cases[] = {
        {"hover", kAllFour, false, kFocusPicture},
        {"hover without a focus picture", kNoFocus, false, kNormalPicture},
        {"held down while hovering", kAllFour, true, kSelectedPicture},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ButtonOnPage page(c.ids);
        ASSERT_TRUE(MovePointerOnto(page.Get())) << "another window lies under the pointer";
        POINT centre = page.Centre();
        if (c.holdDown) SendMessageW(page.Get(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
        UpdateWindow(page.Get());
        EXPECT_TRUE(Shows(page.Get(), c.expected));
        if (!c.holdDown) continue;
        EXPECT_TRUE(page.button.lastItemState & ODS_SELECTED);
        // Released inside the button, so press and release make one click. Exactly one BN_CLICKED
        // must reach the page, which shows that the picture button still acts as an ordinary push
        // button.
        SendMessageW(page.Get(), WM_LBUTTONUP, 0, MAKELPARAM(centre.x, centre.y));
        ASSERT_EQ(page.page.Commands().size(), 1u);
        EXPECT_EQ(page.page.Commands()[0], std::make_pair(kButtonId, static_cast<UINT>(BN_CLICKED)));
    }
}

TEST_F(SoftBitmapButtonPointerTest, EnteringRepaintsOnceWithoutErasing) {
    ButtonOnPage page(kAllFour);
    // Clears what is left to paint from the setup, so that the update region read below comes from
    // the pointer's entry alone.
    ValidateRect(page.Get(), nullptr);
    int drawsBefore = page.button.draws;
    ASSERT_TRUE(MovePointerOnto(page.Get()));
    RECT update{};
    // Has to be read before UpdateWindow, which empties the region. It must span the full 40 x 20,
    // since the hover picture replaces the whole button.
    ASSERT_TRUE(GetUpdateRect(page.Get(), &update, FALSE)) << "entering must invalidate";
    EXPECT_EQ(update.right - update.left, 40);
    EXPECT_EQ(update.bottom - update.top, 20);
    UpdateWindow(page.Get());
    EXPECT_EQ(page.button.erases, 0) << "hover changes must not erase";
    EXPECT_EQ(page.button.draws, drawsBefore + 1);

    POINT inside{25, 12};
    // The button is already lit and painted, so another move inside it, from the centre to 25,12,
    // must leave the update region empty.
    SendMessageW(page.Get(), WM_MOUSEMOVE, 0, MAKELPARAM(inside.x, inside.y));
    EXPECT_FALSE(GetUpdateRect(page.Get(), nullptr, FALSE)) << "moving further over the button must not repaint";
}

TEST_F(SoftBitmapButtonPointerTest, LeavingBringsTheNormalPictureBack) {
    ButtonOnPage page(kAllFour);
    ASSERT_TRUE(MovePointerOnto(page.Get()));
    UpdateWindow(page.Get());
    // The hover picture has to be seen first; otherwise finding the normal one later would not
    // prove that leaving changed anything.
    ASSERT_TRUE(Shows(page.Get(), kFocusPicture));
    // The leave message arrives through the queue some time after the pointer has moved, so the
    // check pumps messages and takes a new snapshot until the normal picture is back.
    MovePointerAway();
    // The system reports the leave by WM_MOUSELEAVE, asked for when the pointer came.
    EXPECT_TRUE(PumpUntil([&] { return static_cast<bool>(Shows(page.Get(), kNormalPicture)); }));
    EXPECT_EQ(page.button.erases, 0);
}
