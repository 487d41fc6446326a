// The page labels: only their letters over the page, at x = 4 and centred vertically, the
// underline under the drawn text, the path label's whole or ellipsised path, clicks as
// STN_CLICKED, the hover cursor and the hand cursor taken from the old help viewer.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>

#include "ButtonLabelPictures.h"
#include "ButtonLabelSupport.h"
#include "controls/LabelEx.h"
#include "controls/LabelPath.h"
#include "kits/KeyboardCues.h"
#include "TestSupport.h"

namespace {
// Both label classes get the same id, and the click tests expect exactly this id back in the
// page's recorded command.
constexpr UINT kLabelId = 1038;
constexpr COLORREF kText = RGB(20, 20, 20);
// Lighter than the text colour, so the pixel scan of the underline test can tell the line from
// letters and page.
constexpr COLORREF kLine = RGB(125, 125, 125);
constexpr wchar_t kLongPath[] = L"C:\\Program Files (x86)\\Hollenby\\Tolvera 2019\\Workspaces";

// A static control of the page's template at (x, y), attached as the pages do.
template <typename Label>
struct LabelOnPage {
    // The page gets its font before the label is attached, because attaching takes the font over
    // from the page. The control is made with SS_LEFT alone, so an SS_NOTIFY found later comes
    // from the attaching.
    LabelOnPage(const wchar_t* text, int width, int height, HFONT pageFont) {
        page.SetFont(pageFont);
        MakeChild(L"STATIC", text, SS_LEFT, RECT{10, 8, 10 + width, 8 + height}, page.Get(), kLabelId);
        // Kept in a field for the tests to assert on: a gtest ASSERT_* returns from its function
        // and cannot be used in a constructor.
        attached = label.SubclassDlgItem(kLabelId, page.Get());
        label.SetTextColor(kText);
    }
    HWND Get() const { return label.GetSafeHwnd(); }
    // The page paints its checker under the label, then the label its text.
    std::unique_ptr<PixelCanvas> Painted() const {
        // RDW_UPDATENOW makes page and label paint before the call returns, so the snapshot never
        // shows a pending paint. The page is erased as well, since the label draws nothing but its
        // letters.
        RedrawWindow(page.Get(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        return Snapshot(Get());
    }

    // The widest label used here is 250, which from x = 10 ends exactly at 260. The page is
    // declared before the label because members are destroyed in reverse order: the label object
    // goes while its page still exists.
    PatternHost page{260, 60};
    Label label;
    bool attached = false;
};

// What the label should show: the page beneath, `text` drawn at (4, top) and the line, if any.
std::unique_ptr<PixelCanvas> Expected(HWND label, HFONT font, const std::wstring& text, int top, bool line) {
    // Starting from the page's own pixels makes a comparison fail also when a label fills or
    // erases its background.
    auto canvas = PageUnder(label, kGreenChecker);
    HDC dc = canvas->Dc();
    HGDIOBJ previous = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kText);
    TextOutW(dc, 4, top, text.c_str(), static_cast<int>(text.size()));
    if (line) {
        SIZE extent{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        // The line starts two pixels left of the text and is as long as the text is wide: a width
        // of 100 gives x = 2 to 101. With top 3 and a height of 13 it lies in row 3 + 13 + 1 = 17,
        // leaving one row free under the letters.
        for (int x = 2; x < 2 + extent.cx; ++x) SetPixelV(dc, x, top + metrics.tmHeight + 1, kLine);
    }
    // The caller owns the font and may delete it before the canvas, so it must not stay selected
    // in the canvas's DC.
    SelectObject(dc, previous);
    return canvas;
}

class LabelTest : public ButtonLabelPicturesTest {};
// For tests that move the real pointer. TearDown runs after a failed assertion too, so the pointer
// does not stay where a later test puts its label.
class LabelPointerTest : public ButtonLabelPicturesTest {
protected:
    void TearDown() override { MovePointerAway(); }
};

// A failed ASSERT_* leaves only this helper, so the calling test still goes on to the other label
// class.
template <typename Label>
void ExpectTextTops() {
    // In a label 20 high, height 14 leaves an even rest, (20 - 14) / 2 = 3, and height 15 an odd
    // one, which shows the rounding.
    struct Case {
        int fontHeight;
        int top;
    } cases[] = {{14, 3}, {15, 2}};  // (20 - 15) / 2 truncates
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fontHeight);
        UniqueFont font = MakeFont(c.fontHeight);
        // The expected tops hold only for this exact text height, so a font that comes out at
        // another height stops the case here, not as a puzzling pixel difference.
        ASSERT_EQ(MetricsOf(font.Get()).tmHeight, c.fontHeight);
        LabelOnPage<Label> page(L"Welcome", 200, 20, font.Get());
        ASSERT_TRUE(page.attached);
        EXPECT_TRUE(SamePixels(*page.Painted(), *Expected(page.Get(), font.Get(), L"Welcome", c.top, false)));
    }
}

// A static without SS_NOTIFY lets clicks through to the page; ours must take them.
template <typename Label>
void ExpectRealClickNotifies() {
    UniqueFont font = MakeFont(14);
    LabelOnPage<Label> page(L"Licence", 120, 20, font.Get());
    ASSERT_TRUE(MovePointerOnto(page.Get())) << "the pointer is not over the label";
    // Neither event has a move flag or a position, so both act where the pointer already rests; it
    // must be over the label first.
    INPUT clicks[2] = {};
    clicks[0].type = clicks[1].type = INPUT_MOUSE;
    clicks[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    clicks[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ASSERT_EQ(SendInput(2, clicks, sizeof(INPUT)), 2u);
    // The click arrives through this thread's message queue, so messages have to be pumped until
    // the page has recorded a command.
    EXPECT_TRUE(PumpUntil([&] { return !page.page.Commands().empty(); }));
    std::vector<std::pair<UINT, UINT>> expected{{kLabelId, STN_CLICKED}};
    // The whole list is compared: a second notification recorded by then, or one with another
    // code, fails as well.
    EXPECT_EQ(page.page.Commands(), expected);
}
}  // namespace

TEST_F(LabelTest, TextAtFourCentredAndNothingElseDrawn) {
    ExpectTextTops<CLabelEx>();
    ExpectTextTops<CLabelPath>();
}

TEST_F(LabelTest, UnderlineSpansTheDrawnText) {
    UniqueFont font = MakeFont(13);
    ASSERT_EQ(MetricsOf(font.Get()).tmHeight, 13);
    LabelOnPage<CLabelEx> page(L"Read the licences", 200, 19, font.Get());  // text top (19 - 13) / 2 = 3
    page.label.SetUnderline(TRUE);
    page.label.SetUnderlineColor(kLine);
    auto shot = page.Painted();
    // Without any line pixel both ends stay at -1 and the checks below fail.
    int lineStart = -1;
    int lineEnd = -1;
    for (int x = 0; x < shot->Width(); ++x) {
        // The letters' cells take rows 3 to 15, so row 17 holds only the line and the page. The
        // scan keeps just the first and last match; a gap between them is caught by the full
        // picture comparison at the end.
        if (shot->Pixel(x, 17) != kLine) continue;
        if (lineStart < 0) lineStart = x;
        lineEnd = x;
    }
    EXPECT_EQ(lineStart, 2);
    EXPECT_EQ(lineEnd, 101) << "the line ends at 2 + the text width (100), last pixel excluded";
    EXPECT_TRUE(SamePixels(*shot, *Expected(page.Get(), font.Get(), L"Read the licences", 3, true)));
}

// An empty text is 0 wide, so an underline from x = 2 to 2 + 0 has no pixel, and the page must
// come through untouched.
TEST_F(LabelTest, EmptyUnderlinedLabelDrawsNothing) {
    UniqueFont font = MakeFont(13);
    LabelOnPage<CLabelEx> page(L"", 200, 19, font.Get());
    page.label.SetUnderline(TRUE);
    EXPECT_TRUE(SamePixels(*page.Painted(), *PageUnder(page.Get(), kGreenChecker)));
}

// The path is drawn whole where it fits, else shortened in its middle with an ellipsis to the
// label's measured width: the last folder always shows, the beginning as far as it fits, and no
// letter is cut.
TEST_F(LabelTest, PathLabelShowsTheWholePathOrEllipsisesItsMiddle) {
    struct Case {
        const char* name;
        const wchar_t* path;
        const wchar_t* face;
        bool fixed;
        int width;
        bool whole;
        bool drive = true;  // room for the drive before the ellipsis
    } cases[] = {
        {"variable pitch, room for the whole path", L"C:\\Apps\\Tolvera 2019\\Workspaces", L"DejaVu Sans", false, 250, true},
        {"variable pitch, narrow", kLongPath, L"DejaVu Sans", false, 200, false},
        {"fixed pitch, narrow", kLongPath, L"Courier New", true, 200, false},
        {"fixed pitch, very narrow", kLongPath, L"Courier New", true, 120, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring path = c.path;
        UniqueFont font = MakeFont(15, c.face, c.fixed);
        LabelOnPage<CLabelPath> page(c.path, c.width, 20, font.Get());
        // The screen's DC serves only to measure with the case's font; nothing is drawn on it.
        HDC screen = GetDC(nullptr);
        HGDIOBJ previous = SelectObject(screen, font.Get());
        SIZE whole{};
        GetTextExtentPoint32W(screen, path.c_str(), static_cast<int>(path.size()), &whole);
        // The text starts at x = 4, so the room for it is the width less 4: 196 in a label of 200,
        // 116 in one of 120.
        std::wstring shown = CLabelPath::FittedPath(screen, path, c.width - 4);
        SIZE drawn{};
        GetTextExtentPoint32W(screen, shown.c_str(), static_cast<int>(shown.size()), &drawn);
        SelectObject(screen, previous);
        ReleaseDC(nullptr, screen);

        // Checks the case itself: were the path to fit where a shortened one is expected, or the
        // reverse, the branch below would test the wrong thing.
        ASSERT_EQ(whole.cx + 4 <= c.width, c.whole) << "the case's width does not test what it says";
        if (c.whole) {
            EXPECT_EQ(ToUtf8(shown), ToUtf8(path));
        } else {
            EXPECT_NE(shown.find(L"..."), std::wstring::npos) << ToUtf8(shown);
            if (c.drive) {
                EXPECT_EQ(shown.compare(0, 3, L"C:\\"), 0) << ToUtf8(shown);
            }
            // "\Workspaces" has 11 characters with its backslash, so the separator before the last
            // folder must survive the shortening too.
            EXPECT_EQ(shown.substr(shown.size() - 11), L"\\Workspaces") << ToUtf8(shown);
            EXPECT_LE(drawn.cx, c.width - 4) << ToUtf8(shown);
            if (c.drive) {
                // Guards against shortening more than needed: in a label of 200 the text must be
                // wider than 196 * 2 / 3 = 130 pixels.
                EXPECT_GT(drawn.cx, (c.width - 4) * 2 / 3) << "the label is left mostly empty: " << ToUtf8(shown);
            }
        }
        // Ties the measured string to the painting: the label must draw just what FittedPath
        // returned, at top (20 - 15) / 2 = 2.
        EXPECT_TRUE(SamePixels(*page.Painted(), *Expected(page.Get(), font.Get(), shown, 2, false)));
        // The shortening is a matter of painting only; the window text must not be overwritten
        // with the ellipsised form.
        EXPECT_EQ(ToUtf8(page.label.GetWindowText()), ToUtf8(path)) << "the window text names the whole path";
    }
}

// The licence tick's caption beside it: its "&" letter underlined once the page shows
// mnemonics, and no mnemonic stop of its own for the dialog manager.
TEST_F(LabelTest, CaptionOfTheControlBeforeItUnderlinesItsLetterAndLeavesTheMnemonic) {
    UniqueFont font = MakeFont(15);
    LabelOnPage<CLabelEx> page(L"I &accept", 200, 20, font.Get());
    EXPECT_NE(page.label.Send(WM_GETDLGCODE) & DLGC_STATIC, 0) << "a plain label is a static for the dialog manager";
    page.label.SetCaptionOfPrevious(TRUE);
    EXPECT_EQ(page.label.Send(WM_GETDLGCODE) & DLGC_STATIC, 0);
    EXPECT_TRUE(SamePixels(*page.Painted(), *Expected(page.Get(), font.Get(), L"I accept", 2, false)))
        << "before a key: the letters without the mark";

    // Alt pressed in the page: the mark appears under the "a" and nowhere else.
    CKeyboardCues::KeyPressed(page.Get(), true);
    auto marked = page.Painted();
    // The same picture the label gave before the key, so each pixel that differs now belongs to
    // the mark.
    auto plain = Expected(page.Get(), font.Get(), L"I accept", 2, false);
    HDC screen = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(screen, font.Get());
    SIZE before{}, through{};
    GetTextExtentPoint32W(screen, L"I ", 2, &before);
    GetTextExtentPoint32W(screen, L"I a", 3, &through);
    TEXTMETRICW metrics{};
    GetTextMetricsW(screen, &metrics);
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    int changed = 0, astray = 0;
    for (int y = 0; y < marked->Height(); ++y) {
        for (int x = 0; x < marked->Width(); ++x) {
            if (marked->Pixel(x, y) == plain->Pixel(x, y)) continue;
            ++changed;
            // The mark may lie from just above the baseline, at 2 + tmAscent, to just below the
            // text's cell, and between the letter's bounds with a pixel's allowance on the left.
            bool underA = x >= 4 + before.cx - 1 && x <= 4 + through.cx && y >= 2 + metrics.tmAscent - 1 &&
                          y <= 2 + metrics.tmHeight + 1;
            astray += underA ? 0 : 1;
        }
    }
    // Needed beside the check for stray pixels, which would also pass if no mark were drawn at
    // all.
    EXPECT_GT(changed, 0) << "no underline under the letter";
    EXPECT_EQ(astray, 0);
}

// Only the path label shortens. Here the expected picture gets the full string, and whatever runs
// past the edge is simply clipped.
TEST_F(LabelTest, OrdinaryLabelDrawsTheWholeText) {
    UniqueFont font = MakeFont(15);
    LabelOnPage<CLabelEx> page(kLongPath, 200, 20, font.Get());
    EXPECT_TRUE(SamePixels(*page.Painted(), *Expected(page.Get(), font.Get(), kLongPath, 2, false)));
}

TEST_F(LabelTest, AttachingAddsNotifyAndTakesThePagesFont) {
    UniqueFont font = MakeFont(14);
    struct Case {
        const char* name;
        // A page without a font answers null, which stands for the system font; the label must
        // then report null too and not a font of its own.
        HFONT pageFont;
    } cases[] = {{"page with a font", font.Get()}, {"page without a font", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LabelOnPage<CLabelEx> ex(L"x", 50, 20, c.pageFont);
        LabelOnPage<CLabelPath> path(L"x", 50, 20, c.pageFont);
        for (HWND label : {ex.Get(), path.Get()}) {
            EXPECT_TRUE(GetWindowLongW(label, GWL_STYLE) & SS_NOTIFY);
            EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)), c.pageFont);
        }
    }
}

TEST_F(LabelTest, WmSetCursorUsesTheHoverCursorOnly) {
    HCURSOR cross = LoadCursorW(nullptr, IDC_CROSS);
    HCURSOR hand = LoadCursorW(nullptr, IDC_HAND);
    // A null hand would turn the second case into a repeat of the first.
    ASSERT_NE(hand, nullptr);
    struct Case {
        const char* name;
        HCURSOR hover;
        LRESULT handled;
        HCURSOR after;
    } cases[] = {{"without hover cursor: the cursor stays", nullptr, FALSE, cross},
                 {"with hover cursor", hand, TRUE, hand}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LabelOnPage<CLabelEx> ex(L"Requirements", 100, 20, nullptr);
        LabelOnPage<CLabelPath> path(L"C:\\Tolvera", 100, 20, nullptr);
        ex.label.SetHoverCursor(c.hover);
        path.label.SetHoverCursor(c.hover);
        for (HWND label : {ex.Get(), path.Get()}) {
            // Set anew for each label, otherwise the second one would find the hand left by the
            // first and pass without setting anything.
            SetCursor(cross);
            // The message is sent directly, so the pointer need not be over the label. TRUE tells
            // the system that the cursor is set; FALSE leaves the choice to others.
            EXPECT_EQ(SendMessageW(label, WM_SETCURSOR, reinterpret_cast<WPARAM>(label),
                                   MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
                      c.handled);
            EXPECT_EQ(GetCursor(), c.after);
        }
    }
}

TEST_F(LabelTest, CursorCopiedFromAResourceFileOutlivesTheFile) {
    std::wstring pictures = BinFolder() + L"\\ButtonLabelPictures.dll";
    HCURSOR copy = CLabelCore::CopyCursorFromFile(pictures, IDC_LINK_HAND);
    ASSERT_NE(copy, nullptr);
    ICONINFO info{};
    // GetIconInfo serves cursors as well as icons, and fails for a handle that is no longer valid.
    ASSERT_TRUE(GetIconInfo(copy, &info)) << "the copy must stay valid once the file is released";
    // FALSE marks a cursor. The hotspot has to come along with the picture, or clicks would land
    // beside the fingertip.
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(info.xHotspot, 5u);
    EXPECT_EQ(info.yHotspot, 1u);
    // GetIconInfo creates these bitmaps for the caller, who must delete them; a monochrome cursor
    // has no colour bitmap.
    if (info.hbmMask) DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    // The copy belongs to the caller, unlike the shared cursors that LoadCursorW returns for the
    // system's ids.
    DestroyIcon(copy);

    // A file without the cursor and a file that does not exist both give null, so callers need
    // only one check.
    EXPECT_EQ(CLabelCore::CopyCursorFromFile(pictures, IDC_LINK_HAND + 1), nullptr) << "no such cursor";
    EXPECT_EQ(CLabelCore::CopyCursorFromFile(BinFolder() + L"\\NoSuchFile.dll", IDC_LINK_HAND), nullptr);
}

TEST_F(LabelTest, FallbackHandCursorComesFromTheHelpViewerWhenItHasOne) {
    // Wine's help viewer has no cursor 106; a Windows one has the hand.
    wchar_t folder[MAX_PATH] = L"";
    GetWindowsDirectoryW(folder, MAX_PATH);
    std::wstring viewer = std::wstring(folder) + L"\\winhlp32.exe";
    // Loaded as data, the viewer's resources can be searched without running any of its code.
    HMODULE module = LoadLibraryExW(viewer.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    // Looked up independently of the label, so the test expects the right outcome on either kind
    // of system; a viewer that cannot be loaded counts as having no hand.
    bool viewerHasHand = module && FindResourceW(module, MAKEINTRESOURCEW(106), RT_GROUP_CURSOR);
    if (module) FreeLibrary(module);

    LabelOnPage<CLabelEx> link(L"System requirements", 150, 20, nullptr);
    link.label.LoadFallbackHandCursor();
    HCURSOR cross = LoadCursorW(nullptr, IDC_CROSS);
    SetCursor(cross);
    LRESULT handled = SendMessageW(link.Get(), WM_SETCURSOR, reinterpret_cast<WPARAM>(link.Get()),
                                   MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(handled != FALSE, viewerHasHand);
    if (viewerHasHand) {
        // Shows only that the cursor was replaced; the shape of the viewer's hand is not compared.
        EXPECT_NE(GetCursor(), cross);
    }

    // A label that has a cursor keeps it.
    LabelOnPage<CLabelPath> path(L"C:\\Tolvera", 150, 20, nullptr);
    path.label.SetHoverCursor(cross);
    path.label.LoadFallbackHandCursor();
    // The arrow goes in first, so that finding the cross afterwards proves the label has set it.
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    SendMessageW(path.Get(), WM_SETCURSOR, reinterpret_cast<WPARAM>(path.Get()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), cross);
}

TEST_F(LabelPointerTest, ARealClickSendsStnClickedWithTheId) {
    ExpectRealClickNotifies<CLabelEx>();
    ExpectRealClickNotifies<CLabelPath>();
}

// With the pointer resting on the path label, its tool tip shows the whole path, also after the
// label's text changed.
TEST_F(LabelPointerTest, PathLabelsToolTipShowsTheWholePath) {
    UniqueFont font = MakeFont(15);
    LabelOnPage<CLabelPath> page(kLongPath, 120, 20, font.Get());
    const std::wstring path = L"D:\\Apps\\Hollenby\\Tolvera 2019 edited";
    // Changed before the pointer arrives, so a tip still holding the text from the time of
    // attaching would show the old path.
    page.label.SetWindowText(path);
    ASSERT_TRUE(MovePointerOnto(page.Get())) << "the pointer is not over the label";
    // Moves as a hand's do, so the tool tip sees the pointer come and rest.
    RECT r{};
    GetWindowRect(page.Get(), &r);
    SetCursorPos((r.left + r.right) / 2 + 1, (r.top + r.bottom) / 2);
    HWND tip = nullptr;
    // Looks through all top-level tool tip windows, since the label gives no handle to its own.
    // Those of other programs and hidden ones are passed over, and the result is cleared on each
    // call so that no earlier find lingers.
    auto shownTip = [&] {
        tip = nullptr;
        for (HWND w = FindWindowExW(nullptr, nullptr, TOOLTIPS_CLASSW, nullptr); w;
             w = FindWindowExW(nullptr, w, TOOLTIPS_CLASSW, nullptr)) {
            DWORD process = 0;
            GetWindowThreadProcessId(w, &process);
            if (process == GetCurrentProcessId() && IsWindowVisible(w)) tip = w;
        }
        return tip != nullptr;
    };
    // The tip appears after a delay run by timers in this thread, so messages must keep flowing
    // while waiting.
    ASSERT_TRUE(PumpUntil(shownTip, 5000)) << "no tool tip";
    wchar_t text[200] = L"";
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    // Window and id together name the tool; here the id is the label's own handle. If the tip
    // knows no such tool, the buffer stays empty.
    tool.hwnd = page.Get();
    tool.uId = reinterpret_cast<UINT_PTR>(page.Get());
    tool.lpszText = text;
    SendMessageW(tip, TTM_GETTEXTW, 200, reinterpret_cast<LPARAM>(&tool));
    wchar_t caption[200] = L"";
    // Second way to read the tip: the text counts as shown if either the tool's text or the tip
    // window's caption is the whole path.
    GetWindowTextW(tip, caption, 200);
    EXPECT_TRUE(path == text || path == caption) << ToUtf8(text) << " / " << ToUtf8(caption);
}
