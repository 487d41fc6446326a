// The pages at the dots per inch of the prefix the test runs in, against the same pages at 96:
// each page grows with the scale, its picture buttons and icons are drawn for it, the finish
// page's workspace captions are written in a font scaled with it, and every control stays inside
// its page and clear of its neighbours; at every scale the path labels show their path whole or
// ellipsised (never cut), and texts keep their places against each other. Setup.exe on a copy
// of the sample medium, in the build's prefix (96 dots per inch) and in copies of it at 120, 144
// and 192; the run at 96 leaves what it measured in the build folder for the others. Icons and captions are measured on screen: the pixels a
// control changes over what lies beneath it.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "framework/UniqueResource.h"
#include "pages/PageIds.h"
#include "RealInput.h"
#include "SampleMediumTest.h"
#include "ScreenPixels.h"
#include "WindowFinder.h"

namespace {
using Measurements = std::map<std::string, SIZE>;

struct PageCase {
    WizardPage page;
    std::vector<int> pictureButtons;
    std::vector<int> iconButtons;     // ticks: an icon at the left of the button
    std::vector<int> captionButtons;  // icon buttons without icon: the ink of their caption
    std::vector<int> apart;           // visible controls none of which may overlap another
};

const PageCase kPages[] = {
    {WizardPage::Welcome, {IDC_CUSTOM, IDC_INSTALL_NOW, IDC_WELCOME_BROWSE, IDCANCEL}, {IDC_LICENSE_TICK}, {},
     {IDC_TEXT_1032, IDC_TEXT_1031, IDC_TEXT_1039, IDC_WELCOME_PATH_LABEL, IDC_WELCOME_BROWSE, IDC_LICENSE_TICK, IDC_TEXT_1042,
      IDC_LICENSE_LINK, IDC_REQUIREMENT, IDC_CUSTOM, IDC_INSTALL_NOW, IDCANCEL}},
    // Only the rows' ticks are measured there; the licence tick is measured on the welcome page.
    {WizardPage::Components, {IDC_FEATURE_BROWSE, IDC_BACK, IDC_NEXT, IDCANCEL},
     {IDC_COMPONENT_BUTTON_FIRST, IDC_COMPONENT_BUTTON_FIRST + 1}, {},
     {IDC_TEXT_1032, IDC_COMPONENT_BUTTON_FIRST, IDC_COMPONENT_TEXT_FIRST, IDC_COMPONENT_BUTTON_FIRST + 1,
      IDC_COMPONENT_TEXT_FIRST + 1, IDC_DESTINATION_CAPTION, IDC_FEATURE_PATH_LABEL, IDC_FEATURE_BROWSE, IDC_LICENSE_TICK,
      IDC_TEXT_1042, IDC_LICENSE_LINK, IDC_REQUIREMENT, IDC_BACK, IDC_NEXT, IDCANCEL}},
    {WizardPage::Finish, {IDC_NEXT}, {}, {IDC_WORKSPACE_MODERN, IDC_WORKSPACE_CLASSIC},
     {IDC_TEXT_1032, IDC_WORKSPACE_MODERN, IDC_WORKSPACE_CLASSIC, IDC_NEXT}},
};

std::string Describe(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

RECT RectOnPage(HWND page, HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

SIZE SizeOf(const RECT& r) { return SIZE{r.right - r.left, r.bottom - r.top}; }

// What the control draws: for each of its pixels, whether it differs from the page beneath.
struct Ink {
    int width = 0;
    int height = 0;
    std::vector<bool> drawn;
    bool At(int x, int y) const { return drawn[static_cast<size_t>(y) * width + x]; }
};

Ink InkOf(HWND control) {
    RECT onScreen{};
    GetWindowRect(control, &onScreen);
    ControlOverPage pixels = PixelsOverPage(control, onScreen);
    const std::vector<DWORD>& shown = pixels.shown;
    const std::vector<DWORD>& beneath = pixels.beneath;
    Ink ink;
    ink.width = onScreen.right - onScreen.left;
    ink.height = onScreen.bottom - onScreen.top;
    for (size_t i = 0; i < shown.size(); ++i) ink.drawn.push_back(shown[i] != beneath[i]);
    return ink;
}

// The box of the drawn pixels in columns [first, last].
SIZE InkBox(const Ink& ink, int first, int last) {
    int left = ink.width, right = -1, top = ink.height, bottom = -1;
    for (int y = 0; y < ink.height; ++y) {
        for (int x = first; x <= last && x < ink.width; ++x) {
            if (!ink.At(x, y)) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    return right < 0 ? SIZE{0, 0} : SIZE{right - left + 1, bottom - top + 1};
}

bool ColumnDrawn(const Ink& ink, int x) {
    for (int y = 0; y < ink.height; ++y) {
        if (ink.At(x, y)) return true;
    }
    return false;
}

// The icon is the first run of drawn columns from the left; the caption starts after a gap.
SIZE IconBox(const Ink& ink) {
    int first = 0;
    while (first < ink.width && !ColumnDrawn(ink, first)) ++first;
    int last = first;
    while (last + 1 < ink.width && ColumnDrawn(ink, last + 1)) ++last;
    return first < ink.width ? InkBox(ink, first, last) : SIZE{0, 0};
}

// The leftmost drawn column and the row the letters stand on (the lowest row holding a good
// part of the ink, so descenders do not count); -1 each when nothing is drawn.
struct TextInk {
    int left = -1;
    int right = -1;
    int baseline = -1;
};

TextInk TextInkOf(const Ink& ink, int firstColumn = 0) {
    TextInk text;
    std::vector<int> perRow(static_cast<size_t>(ink.height), 0);
    for (int y = 0; y < ink.height; ++y) {
        for (int x = firstColumn; x < ink.width; ++x) {
            if (!ink.At(x, y)) continue;
            ++perRow[static_cast<size_t>(y)];
            if (text.left < 0 || x < text.left) text.left = x;
            text.right = std::max(text.right, x);
        }
    }
    int most = *std::max_element(perRow.begin(), perRow.end());
    for (int y = ink.height - 1; y >= 0 && most > 0; --y) {
        if (perRow[static_cast<size_t>(y)] * 4 >= most) {
            text.baseline = y;
            break;
        }
    }
    return text;
}

// The same text ink in the page's coordinates.
TextInk TextInkOnPage(HWND page, HWND control, int firstColumn = 0) {
    TextInk text = TextInkOf(InkOf(control), firstColumn);
    POINT origin{0, 0};
    MapWindowPoints(control, page, &origin, 1);
    if (text.left >= 0) text.left += origin.x, text.right += origin.x;
    if (text.baseline >= 0) text.baseline += origin.y;
    return text;
}

// The width of a text in the pages' font at the screen's dots per inch (the templates' 8-point
// shell font), as the page measures it.
int PageTextWidth(const std::wstring& text) {
    HDC screen = GetDC(nullptr);
    UniqueFont font(CreateFontW(-MulDiv(8, GetDeviceCaps(screen, LOGPIXELSY), 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE,
                                FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, L"MS Shell Dlg"));
    HGDIOBJ previous = SelectObject(screen, font.Get());
    SIZE extent{};
    GetTextExtentPoint32W(screen, text.c_str(), static_cast<int>(text.size()), &extent);
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    return extent.cx;
}

// The path label's letters: the whole path where it fits, else the ellipsised path filling the
// label; never a path cut short with the label left partly empty.
void ExpectPathDrawnWholeOrEllipsised(HWND page, int labelId) {
    HWND label = GetDlgItem(page, labelId);
    std::wstring path = WindowFinder::Text(label);
    RECT r = RectOnPage(page, label);
    TextInk ink = TextInkOnPage(page, label);
    ASSERT_GE(ink.left, 0) << "the path label draws nothing";
    int drawn = ink.right - ink.left + 1, room = r.right - ink.left, whole = PageTextWidth(path);
    SCOPED_TRACE(ToUtf8(path) + ": drawn " + std::to_string(drawn) + " of " + std::to_string(whole) + " in " +
                 std::to_string(room));
    EXPECT_LT(ink.right, r.right) << "letters cut at the label's edge";
    if (whole < room) {
        EXPECT_NEAR(drawn, whole, 3) << "the whole path fits but is not drawn whole";
    } else {
        EXPECT_GT(drawn, room * 2 / 3) << "a long path leaves the label partly empty";
        EXPECT_LT(drawn, whole) << "a path wider than its label";
    }
}

// Where texts stand against each other, the same at every scale: a plain template text under
// or beside a page label starts where the label's letters start, a component's description
// stands on its name's line, and the licence tick draws nothing beside its icon (its caption
// is the label after it).
void ExpectTextsAligned(WizardPage pageKind, HWND page) {
    auto sameColumn = [page](HWND a, HWND b, const char* what) {
        TextInk first = TextInkOnPage(page, a), second = TextInkOnPage(page, b);
        ASSERT_TRUE(first.left >= 0 && second.left >= 0) << what << ": nothing drawn";
        EXPECT_LE(std::abs(first.left - second.left), 2) << what << ": " << first.left << " and " << second.left;
    };
    if (pageKind == WizardPage::Welcome) {
        // The caption stands right before the path's edit field (which it names), the label after.
        HWND pathLabel = GetDlgItem(page, IDC_WELCOME_PATH_LABEL);
        HWND caption = GetWindow(GetDlgItem(page, IDC_WELCOME_PATH_EDIT), GW_HWNDPREV);
        sameColumn(caption, pathLabel, "\"Destination folder:\" and the path");
        Ink tick = InkOf(GetDlgItem(page, IDC_LICENSE_TICK));
        SIZE icon = IconBox(tick);
        int iconEnd = 0;
        while (iconEnd < tick.width && !ColumnDrawn(tick, iconEnd)) ++iconEnd;
        iconEnd += icon.cx;
        TextInk beside = TextInkOf(tick, iconEnd + 1);
        EXPECT_LT(beside.left, 0) << "the tick draws something beside its icon at column " << beside.left;
    }
    if (pageKind == WizardPage::Components) {
        sameColumn(GetDlgItem(page, IDC_TEXT_1032), GetDlgItem(page, IDC_PAGE_NOTE), "the title and its subtitle");
        sameColumn(GetDlgItem(page, IDC_DESTINATION_CAPTION), GetDlgItem(page, IDC_FEATURE_PATH_LABEL),
                   "\"Destination folder:\" and the path");
        for (int row = 0; row < 2; ++row) {
            HWND button = GetDlgItem(page, IDC_COMPONENT_BUTTON_FIRST + row);
            Ink name = InkOf(button);
            int firstColumn = 0;
            while (firstColumn < name.width && !ColumnDrawn(name, firstColumn)) ++firstColumn;
            firstColumn += IconBox(name).cx + 1;  // the name after the icon
            TextInk nameInk = TextInkOf(name, firstColumn);
            TextInk description = TextInkOnPage(page, GetDlgItem(page, IDC_COMPONENT_TEXT_FIRST + row));
            POINT origin{0, 0};
            MapWindowPoints(button, page, &origin, 1);
            ASSERT_TRUE(nameInk.baseline >= 0 && description.baseline >= 0) << "row " << row;
            EXPECT_LE(std::abs(nameInk.baseline + origin.y - description.baseline), 1)
                << "row " << row << ": name on " << nameInk.baseline + origin.y << ", description on " << description.baseline;
        }
    }
}

std::string Key(WizardPage page, int id, const char* what) {
    return std::string(PageName(page)) + "." + std::to_string(id) + "." + what;
}

// Measures the page on screen and checks what holds at every scale: the controls are inside
// the client area and the listed ones clear of each other.
void MeasurePage(const PageCase& c, HWND page, Measurements& out) {
    SCOPED_TRACE(PageName(c.page));
    RECT client{};
    GetClientRect(page, &client);
    out[std::string(PageName(c.page)) + ".client"] = SizeOf(client);
    for (HWND child = GetWindow(page, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child)) continue;
        RECT r = RectOnPage(page, child);
        RECT common{};
        EXPECT_TRUE(IntersectRect(&common, &r, &client) && EqualRect(&common, &r))
            << "control " << GetDlgCtrlID(child) << " at " << Describe(r) << " leaves the client area " << Describe(client);
    }
    std::vector<std::pair<int, RECT>> placed;
    for (int id : c.apart) {
        HWND control = GetDlgItem(page, id);
        EXPECT_TRUE(control && IsWindowVisible(control)) << "control " << id << " is not shown";
        if (control) placed.push_back({id, RectOnPage(page, control)});
    }
    for (size_t a = 0; a < placed.size(); ++a) {
        for (size_t b = a + 1; b < placed.size(); ++b) {
            RECT common{};
            EXPECT_FALSE(IntersectRect(&common, &placed[a].second, &placed[b].second))
                << placed[a].first << " " << Describe(placed[a].second) << " and " << placed[b].first << " "
                << Describe(placed[b].second);
        }
    }
    ExpectTextsAligned(c.page, page);
    if (c.page == WizardPage::Welcome) ExpectPathDrawnWholeOrEllipsised(page, IDC_WELCOME_PATH_LABEL);
    if (c.page == WizardPage::Components) ExpectPathDrawnWholeOrEllipsised(page, IDC_FEATURE_PATH_LABEL);
    for (int id : c.pictureButtons) {
        HWND button = GetDlgItem(page, id);
        ASSERT_TRUE(button && IsWindowVisible(button)) << id;
        out[Key(c.page, id, "button")] = SizeOf(RectOnPage(page, button));
    }
    for (int id : c.iconButtons) {
        SIZE icon = IconBox(InkOf(GetDlgItem(page, id)));
        EXPECT_GT(icon.cx, 0) << "no icon on " << id;
        out[Key(c.page, id, "icon")] = icon;
    }
    for (int id : c.captionButtons) {
        Ink ink = InkOf(GetDlgItem(page, id));
        SIZE caption = InkBox(ink, 0, ink.width - 1);
        EXPECT_GT(caption.cx, 0) << "no caption on " << id;
        out[Key(c.page, id, "caption")] = caption;
    }
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::wstring ReferenceFile() { return BuildFolder() + L"\\scaling-96dpi.txt"; }

std::string Serialise(const Measurements& m) {
    std::string text;
    for (const auto& [key, size] : m) text += key + " " + std::to_string(size.cx) + " " + std::to_string(size.cy) + "\n";
    return text;
}

Measurements Parse(const std::string& text) {
    Measurements m;
    std::istringstream lines(text);
    std::string key;
    SIZE size{};
    while (lines >> key >> size.cx >> size.cy) m[key] = size;
    return m;
}

int ScreenDpi() {
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

class ScalingTest : public SampleMediumTest {
protected:
    ScalingTest() : SampleMediumTest(L"scaling") {
        // Window and screen coordinates as they are, not as a program unaware of the scale sees them.
        SetProcessDPIAware();
        // A pointer left on a page would bring up tool tips over what is measured.
        RealInput::MovePointerAway();
    }

    // The pages at this prefix's dots per inch against the same pages at 96: each page grows by
    // about the scale (dialog units follow the font's metrics, which do not grow exactly by it),
    // picture buttons fill the same share of their page, icons and the finish page's captions
    // grow by the scale. Returns what it measured.
    Measurements ExpectScaledFromReference(int dpi) {
        Measurements scaled;
        EXPECT_EQ(ScreenDpi(), dpi) << "runs in the prefix set to " << dpi << " dots per inch";
        Measurements at96 = Parse(ReadBytes(ReferenceFile()));
        EXPECT_FALSE(at96.empty()) << "ScalingTest.PagesAt96DotsPerInchAsDrawn writes the reference first";
        if (HasFailure()) return scaled;
        scaled = WalkThePages();
        if (HasFailure()) return scaled;
        EXPECT_EQ(scaled.size(), at96.size());
        const double scale = dpi / 96.0;
        for (const auto& [key, size] : scaled) {
            SCOPED_TRACE(key);
            std::string page = key.substr(0, key.find('.'));
            auto reference = at96.find(key);
            auto client = scaled.find(page + ".client"), client96 = at96.find(page + ".client");
            if (reference == at96.end() || client == scaled.end() || client96 == at96.end()) {
                ADD_FAILURE() << "not measured at 96";
                continue;
            }
            const SIZE& was = reference->second;
            const double pageScale[2] = {static_cast<double>(client->second.cx) / client96->second.cx,
                                         static_cast<double>(client->second.cy) / client96->second.cy};
            const LONG got[2] = {size.cx, size.cy}, before[2] = {was.cx, was.cy};
            for (int axis = 0; axis < 2; ++axis) {
                double wanted = scale * before[axis], slack = 0;
                if (EndsWith(key, ".client")) {
                    slack = 0.08 * wanted;
                } else if (EndsWith(key, ".button")) {
                    wanted = pageScale[axis] * before[axis];
                    slack = 2;
                } else if (EndsWith(key, ".icon")) {
                    slack = 2;
                } else if (EndsWith(key, ".caption")) {
                    slack = 2 + 0.06 * wanted;
                }
                EXPECT_LE(std::abs(got[axis] - wanted), slack)
                    << (axis ? "height " : "width ") << got[axis] << " at " << dpi << " against " << before[axis] << " at 96";
            }
        }
        return scaled;
    }

    // Welcome page, component page, then the express install to the finish page; each measured.
    Measurements WalkThePages() {
        Measurements m;
        EXPECT_TRUE(Start());
        HWND welcome = wizard_.WaitFor(WizardPage::Welcome);
        if (!welcome) {
            ADD_FAILURE() << "no welcome page\n" << DiagnosticLog();
            return m;
        }
        MeasurePage(kPages[0], welcome, m);
        // A destination far longer than the component page's path label.
        wizard_.SetText(welcome, IDC_WELCOME_PATH_EDIT, target_ + L"\\A folder with a name long enough that no label holds it\\Tolvera 2019");
        wizard_.Press(welcome, IDC_CUSTOM);
        HWND components = wizard_.WaitFor(WizardPage::Components);
        if (!components) {
            ADD_FAILURE() << "no component page\n" << DiagnosticLog();
            return m;
        }
        MeasurePage(kPages[1], components, m);
        wizard_.Press(components, IDC_BACK);
        welcome = wizard_.WaitFor(WizardPage::Welcome);
        if (!welcome) {
            ADD_FAILURE() << "no way back to the welcome page\n" << DiagnosticLog();
            return m;
        }
        wizard_.InstallNow(target_);
        HWND finish = wizard_.WaitFor(WizardPage::Finish, 180000);
        if (!finish) {
            ADD_FAILURE() << "no finish page\n" << DiagnosticLog();
            return m;
        }
        MeasurePage(kPages[2], finish, m);
        wizard_.Press(finish, IDC_NEXT);
        EXPECT_EQ(wizard_.WaitForExit(), 0u) << DiagnosticLog();
        return m;
    }
};

TEST_F(ScalingTest, PagesAt96DotsPerInchAsDrawn) {
    ASSERT_EQ(ScreenDpi(), 96) << "runs in the build's own prefix";
    Measurements m = WalkThePages();
    ASSERT_FALSE(HasFailure());
    for (const auto& [key, size] : m) {
        SCOPED_TRACE(key);
        if (EndsWith(key, ".button")) {
            EXPECT_EQ(size.cx, 90);
            EXPECT_EQ(size.cy, 26);
        } else if (EndsWith(key, ".icon")) {
            // A 16-pixel icon with a transparent edge.
            EXPECT_GE(size.cx, 12);
            EXPECT_LE(size.cx, 16);
            EXPECT_GE(size.cy, 12);
            EXPECT_LE(size.cy, 16);
        }
    }
    ASSERT_TRUE(WriteBytes(ReferenceFile(), Serialise(m)));
}

TEST_F(ScalingTest, PagesAt144DotsPerInchAreOneAndAHalfTimesThoseAt96) {
    Measurements at144 = ExpectScaledFromReference(144);
    // The size the picture set for 144 dots per inch is drawn at.
    for (const auto& [key, size] : at144) {
        if (!EndsWith(key, ".button")) continue;
        EXPECT_NEAR(size.cx, 135, 1) << key;
        EXPECT_NEAR(size.cy, 39, 1) << key;
    }
}

// At 192 (200 %) every picture button is drawn at twice its size, and the texts keep the
// places against each other that they have at 96.
TEST_F(ScalingTest, PagesAt192DotsPerInchAreTwiceThoseAt96) {
    Measurements at192 = ExpectScaledFromReference(192);
    for (const auto& [key, size] : at192) {
        if (!EndsWith(key, ".button")) continue;
        EXPECT_NEAR(size.cx, 180, 1) << key;
        EXPECT_NEAR(size.cy, 52, 1) << key;
    }
}

// At 120 the dialog font's widths grow less than the dots per inch (the pages are about 1.17
// times as wide): the picture buttons still fill their places and keep the bar's spacing.
TEST_F(ScalingTest, PagesAt120DotsPerInchKeepTheirProportions) { ExpectScaledFromReference(120); }

// The resource libraries hold every picture that is copied 1:1 drawn for each scale, every page
// picture drawn for 192, and every icon with an image of each scale's size: drawn for it, not
// stretched at run time.
TEST(ScaledPictureSets, EveryLibraryHoldsEachPictureAndIconForEachScale) {
    struct Scale {
        UINT offset;
        int dpi;
    };
    const Scale scales[] = {{1000, 120}, {2000, 144}, {3000, 192}};
    std::vector<UINT> pictures{186};  // the progress bar's tile
    for (const ButtonFaces& faces : Faces::All) {
        for (UINT id : {faces.normal, faces.pressed, faces.hover, faces.disabled})
            if (id != 0) pictures.push_back(id);
    }
    for (const wchar_t* folder : {L"\\medium", L"\\medium-zh-cn"}) {
        SCOPED_TRACE(ToUtf8(folder));
        std::wstring path = BuildFolder() + folder + L"\\IntallerRes.dll";
        UniqueModule library(LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
        ASSERT_TRUE(library) << ToUtf8(path);
        auto sizeOf = [&](UINT id) {
            UniqueBitmap bitmap(static_cast<HBITMAP>(LoadImageW(library.Get(), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, 0)));
            BITMAP info{};
            if (bitmap) GetObjectW(bitmap.Get(), sizeof(info), &info);
            return SIZE{info.bmWidth, info.bmHeight};
        };
        for (const Scale& scale : scales) {
            for (UINT id : pictures) {
                SIZE base = sizeOf(id), scaled = sizeOf(id + scale.offset);
                EXPECT_EQ(scaled.cx, MulDiv(base.cx, scale.dpi, 96)) << id + scale.offset;
                EXPECT_EQ(scaled.cy, MulDiv(base.cy, scale.dpi, 96)) << id + scale.offset;
            }
        }
        // The pictures stretched to the page are drawn again for 192 only.
        for (UINT id : {129u, 130u, 139u, 140u, 141u, 142u, 143u, 144u, 145u, 185u, 187u, 188u}) {
            SIZE base = sizeOf(id), scaled = sizeOf(id + 3000);
            EXPECT_EQ(base.cx, 600) << id;
            EXPECT_EQ(scaled.cx, 2 * base.cx) << id + 3000;
            EXPECT_EQ(scaled.cy, 2 * base.cy) << id + 3000;
        }
        for (UINT icon : {IDI_TICKED, IDI_UNTICKED, IDI_NOT_CHOSEN, IDI_CHOSEN}) {
            HRSRC group = FindResourceW(library.Get(), MAKEINTRESOURCEW(icon), RT_GROUP_ICON);
            ASSERT_TRUE(group) << icon;
            auto* directory = static_cast<BYTE*>(LockResource(LoadResource(library.Get(), group)));
            for (int side : {16, 20, 24, 32}) {
                int imageId = LookupIconIdFromDirectoryEx(directory, TRUE, side, side, LR_DEFAULTCOLOR);
                HRSRC image = FindResourceW(library.Get(), MAKEINTRESOURCEW(imageId), RT_ICON);
                ASSERT_TRUE(image) << icon << " at " << side;
                auto* header = static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(library.Get(), image)));
                EXPECT_EQ(header->biWidth, side) << icon;
                EXPECT_EQ(header->biHeight, 2 * side) << icon;
            }
        }
    }
}
}  // namespace
