// Enter, Escape and the mouse on the wizard's pages, given as a person gives them: real keys and
// clicks through SendInput on Setup.exe's windows (a copy of the sample medium). Enter does what a
// click on the page's default button does, Escape what a click on Cancel does (the progress page
// ignores both, the finish and failure pages close), a box belongs to the page that shows it, and
// one click runs one command.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/UniqueResource.h"
#include "pages/PageIds.h"
#include "RealInput.h"
#include "SampleMediumTest.h"
#include "ScreenPixels.h"
#include "WindowFinder.h"
#include "texts/ExitCodes.h"

namespace {
constexpr wchar_t kLicenceNotAccepted[] = L"You must agree to the License Agreement before installing.";
constexpr wchar_t kConfirmUninstall[] = L"Are you sure you want to uninstall this product?";
// The mark the picture buttons draw on the default button, two pixels inside its edge.
constexpr COLORREF kDefaultMark = RGB(0x0f, 0x3a, 0x6a);
constexpr DWORD kQuietMs = 1200;

UINT DefaultButtonOf(HWND page) {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(page, DM_GETDEFID, 0, 0, SMTO_ABORTIFHUNG, 5000, &result)) return 0;
    return HIWORD(result) == DC_HASDEFID ? LOWORD(result) : 0;
}

// A picture of the medium's resource library, 0x00RRGGBB, row by row; empty when missing.
std::vector<DWORD> LibraryPicture(const std::wstring& library, UINT id, SIZE& size) {
    std::vector<DWORD> pixels;
    UniqueModule module(LoadLibraryExW(library.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
    if (!module) return pixels;
    UniqueBitmap picture(static_cast<HBITMAP>(
        LoadImageW(module.Get(), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    BITMAP facts{};
    if (!picture || !GetObjectW(picture.Get(), sizeof facts, &facts)) return pixels;
    size = SIZE{facts.bmWidth, facts.bmHeight};
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), size.cx, -size.cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    pixels.resize(static_cast<size_t>(size.cx) * static_cast<size_t>(size.cy));
    HDC screen = GetDC(nullptr);
    GetDIBits(screen, picture.Get(), 0, static_cast<UINT>(size.cy), pixels.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    for (DWORD& pixel : pixels) pixel &= 0x00FFFFFF;
    return pixels;
}

// How many pixels of a control on screen differ from a picture of the library.
size_t PixelsUnlike(HWND page, int controlId, const std::wstring& library, UINT pictureId) {
    SIZE size{};
    std::vector<DWORD> picture = LibraryPicture(library, pictureId, size);
    RECT r{};
    GetWindowRect(GetDlgItem(page, controlId), &r);
    if (picture.empty() || r.right - r.left != size.cx || r.bottom - r.top != size.cy) return ~size_t{0};
    std::vector<DWORD> shown = SettledScreenPixels(r);
    size_t unlike = 0;
    for (size_t i = 0; i < shown.size(); ++i) unlike += shown[i] != picture[i];
    return unlike;
}

// The colour on screen two pixels inside the control's left edge, half-way down.
COLORREF MarkPixel(HWND page, int controlId) {
    RECT r{};
    GetWindowRect(GetDlgItem(page, controlId), &r);
    std::vector<DWORD> pixel = SettledScreenPixels(RECT{r.left + 2, (r.top + r.bottom) / 2, r.left + 3, (r.top + r.bottom) / 2 + 1});
    DWORD rgb = pixel.empty() ? 0 : pixel[0];
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

bool Contains(const std::wstring& text, const std::wstring& part) { return text.find(part) != std::wstring::npos; }

size_t Occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

// Above in the z-order of the top-level windows.
bool StandsAbove(HWND upper, HWND lower) {
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (w == upper) return true;
        if (w == lower) return false;
    }
    return false;
}

class KeyboardTest : public SampleMediumTest {
protected:
    KeyboardTest() : SampleMediumTest(L"keys") { RealInput::MovePointerAway(); }
    ~KeyboardTest() override { RealInput::MovePointerAway(); }

    bool Start() {
        DeleteFileW(LogPath().c_str());
        return SampleMediumTest::Start();
    }

    // The key, to the page in front as a person's keyboard gives it.
    void Key(HWND page, WORD virtualKey) {
        EXPECT_TRUE(RealInput::Press(page, virtualKey)) << "the page did not come to the front";
    }
    void ClickOn(HWND page, int controlId, int clicks = 1) { RealInput::Click(RealInput::CentreOf(page, controlId), clicks); }

    HWND WaitForBox(DWORD timeoutMs = 10000) const {
        WindowQuery query;
        query.processId = wizard_.ProcessId();
        query.messageBoxOnly = true;
        return WindowFinder::WaitFor(query, timeoutMs);
    }
    // The page is still the one on screen a while later, and nothing else came up.
    bool Stays(HWND page) {
        bool noBox = wizard_.NoBoxWithin(kQuietMs);
        return noBox && IsWindow(page) && IsWindowVisible(page) && wizard_.CurrentPage() == page;
    }

    // Escape on the page leads to the failure page; the given key there ends the run as
    // cancelled.
    void CancelAndEnd(HWND page, const char* what, WORD keyOnFailurePage = VK_RETURN) {
        Key(page, VK_ESCAPE);
        HWND failure = wizard_.WaitFor(WizardPage::Failure, 20000);
        ASSERT_NE(failure, nullptr) << what << ": Escape did not lead to the failure page";
        EXPECT_EQ(DefaultButtonOf(failure), static_cast<UINT>(IDC_NEXT)) << what;
        Key(failure, keyOnFailurePage);
        EXPECT_EQ(wizard_.WaitForExit(30000), DWORD{kExitUserCancelled}) << what << "\n" << DiagnosticLog();
    }
};

TEST_F(KeyboardTest, EnterAndEscapeOnEachPageOfTheInstallWizard) {
    enum class Then { FailurePage, LicenceBox, SamePage };
    struct Case {
        const char* what;
        int linkFromWelcome;  // the welcome control (clicked) that leads to the page, 0 for itself
        WizardPage page;
        UINT defaultButton;
        bool typePath;  // a path typed into the destination field first, so the field has focus
        WORD key;
        Then then;
    };
    const Case cases[] = {
        {"Escape on the welcome page", 0, WizardPage::Welcome, IDC_INSTALL_NOW, false, VK_ESCAPE, Then::FailurePage},
        {"Enter on the welcome page", 0, WizardPage::Welcome, IDC_INSTALL_NOW, false, VK_RETURN, Then::LicenceBox},
        {"Enter twice after typing a path", 0, WizardPage::Welcome, IDC_INSTALL_NOW, true, VK_RETURN, Then::LicenceBox},
        {"Enter on the licence page, not accepted", IDC_LICENSE_LINK, WizardPage::Licence, IDC_NEXT, false, VK_RETURN, Then::SamePage},
        {"Escape on the licence page", IDC_LICENSE_LINK, WizardPage::Licence, IDC_NEXT, false, VK_ESCAPE, Then::FailurePage},
        {"Enter on the component page", IDC_CUSTOM, WizardPage::Components, IDC_NEXT, false, VK_RETURN, Then::LicenceBox},
        {"Escape on the component page", IDC_CUSTOM, WizardPage::Components, IDC_NEXT, false, VK_ESCAPE, Then::FailurePage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Start());
        HWND welcome = wizard_.WaitFor(WizardPage::Welcome);
        ASSERT_NE(welcome, nullptr);
        if (c.linkFromWelcome) ClickOn(welcome, c.linkFromWelcome);
        HWND page = wizard_.WaitFor(c.page, 20000);
        ASSERT_NE(page, nullptr) << PageName(c.page);
        EXPECT_EQ(DefaultButtonOf(page), c.defaultButton);
        if (c.typePath) {
            ClickOn(page, IDC_WELCOME_PATH_LABEL);
            EXPECT_TRUE(RealInput::Type(page, L"\\Keys"));
            EXPECT_TRUE(Contains(wizard_.ReadText(page, IDC_WELCOME_PATH_EDIT), L"\\Keys")) << "the path was not typed";
        }
        Key(page, c.key);
        if (c.typePath) {
            // The first Enter ends the edit and keeps the page, showing the path as typed; the
            // next presses the default button.
            EXPECT_TRUE(Stays(page)) << "Enter in the path edit ended the page or showed a box";
            EXPECT_TRUE(wizard_.IsVisible(page, IDC_WELCOME_PATH_LABEL));
            EXPECT_FALSE(wizard_.IsVisible(page, IDC_WELCOME_PATH_EDIT));
            EXPECT_EQ(wizard_.FocusedId(page), static_cast<int>(c.defaultButton)) << "the focus waits on the default button";
            EXPECT_TRUE(Contains(wizard_.ReadText(page, IDC_WELCOME_PATH_LABEL), L"\\Keys"));
            Key(page, VK_RETURN);
        }
        switch (c.then) {
        case Then::FailurePage: {
            HWND failure = wizard_.WaitFor(WizardPage::Failure, 20000);
            ASSERT_NE(failure, nullptr) << DiagnosticLog();
            Key(failure, VK_ESCAPE);
            EXPECT_EQ(wizard_.WaitForExit(30000), DWORD{kExitUserCancelled}) << DiagnosticLog();
            break;
        }
        case Then::LicenceBox: {
            DriverResult box = wizard_.AnswerBox(L"OK", 10000);
            EXPECT_TRUE(Contains(box.text, kLicenceNotAccepted)) << "box: " << ToUtf8(box.text);
            EXPECT_TRUE(Stays(page)) << "the page did not stay after the box";
            CancelAndEnd(page, c.what);
            break;
        }
        case Then::SamePage:
            EXPECT_TRUE(Stays(page));
            CancelAndEnd(page, c.what);
            break;
        }
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(journal_.Lines().size(), 0u) << "nothing may be installed";
}

// Installing by keyboard: the tick clicked, then Enter installs, the progress page ignores Enter,
// Escape and a click on its Cancel, which shows its disabled face, and Enter finishes. On the
// maintenance page Enter asks about the removal (its first choice) in a box of its own; with
// Install again chosen Enter installs again, and Escape closes that finish page.
TEST_F(KeyboardTest, EnterInstallsAndFinishesWhileTheProgressPageIgnoresItsKeys) {
    SetEnvironmentVariableW(L"TOLV_STUB_SLEEP_TOLV_HELP", L"6000");
    ASSERT_TRUE(Start());
    HWND welcome = wizard_.WaitFor(WizardPage::Welcome);
    ASSERT_NE(welcome, nullptr);
    wizard_.SetText(welcome, IDC_WELCOME_PATH_EDIT, target_);
    ClickOn(welcome, IDC_LICENSE_TICK);
    Key(welcome, VK_RETURN);
    HWND progress = wizard_.WaitFor(WizardPage::Progress, 20000);
    ASSERT_NE(progress, nullptr) << "Enter did not install\n" << DiagnosticLog();

    EXPECT_FALSE(wizard_.IsEnabled(progress, IDCANCEL)) << "Cancel does nothing here and must look it";
    const std::wstring library = medium_.File(L"IntallerRes.dll");
    EXPECT_EQ(PixelsUnlike(progress, IDCANCEL, library, Faces::ProgressCancel.disabled), 0u) << "Cancel does not show its disabled face";
    EXPECT_GT(PixelsUnlike(progress, IDCANCEL, library, Faces::ProgressCancel.normal), 0u) << "Cancel shows its normal face";
    for (WORD key : {VK_RETURN, VK_ESCAPE}) {
        Key(progress, key);
        EXPECT_TRUE(Stays(progress)) << "key " << key << " ended the progress page";
    }
    ClickOn(progress, IDCANCEL);
    EXPECT_TRUE(Stays(progress)) << "a click on Cancel ended the progress page";

    HWND finish = wizard_.WaitFor(WizardPage::Finish, 180000);
    ASSERT_NE(finish, nullptr) << DiagnosticLog();
    EXPECT_EQ(DefaultButtonOf(finish), static_cast<UINT>(IDC_NEXT));
    Key(finish, VK_RETURN);
    ASSERT_EQ(wizard_.WaitForExit(), 0u) << DiagnosticLog();
    EXPECT_EQ(Occurrences(DiagnosticLog(), "finish page: settings tool result"), 1u) << DiagnosticLog();

    ASSERT_TRUE(Start());
    HWND maintenance = wizard_.WaitFor(WizardPage::Maintenance);
    ASSERT_NE(maintenance, nullptr) << DiagnosticLog();
    EXPECT_EQ(DefaultButtonOf(maintenance), static_cast<UINT>(IDC_NEXT));
    Key(maintenance, VK_RETURN);
    HWND box = WaitForBox();
    ASSERT_NE(box, nullptr) << "Enter did not ask about the removal";
    EXPECT_EQ(GetWindow(box, GW_OWNER), maintenance);
    EXPECT_FALSE(IsWindowEnabled(maintenance));
    DriverResult answer = wizard_.AnswerBox(L"No");
    EXPECT_TRUE(Contains(answer.text, kConfirmUninstall)) << ToUtf8(answer.text);
    HWND failure = wizard_.WaitFor(WizardPage::Failure, 20000);
    ASSERT_NE(failure, nullptr) << "No to the removal leads to the failure page";
    Key(failure, VK_RETURN);
    EXPECT_EQ(wizard_.WaitForExit(30000), DWORD{kExitUserCancelled}) << DiagnosticLog();

    ASSERT_TRUE(Start());
    maintenance = wizard_.WaitFor(WizardPage::Maintenance);
    ASSERT_NE(maintenance, nullptr);
    CancelAndEnd(maintenance, "Escape on the maintenance page", VK_ESCAPE);

    SetEnvironmentVariableW(L"TOLV_STUB_SLEEP_TOLV_HELP", nullptr);
    ASSERT_TRUE(Start());
    maintenance = wizard_.WaitFor(WizardPage::Maintenance);
    ASSERT_NE(maintenance, nullptr);
    ClickOn(maintenance, IDC_REINSTALL);
    Key(maintenance, VK_RETURN);
    ASSERT_NE(wizard_.WaitFor(WizardPage::Progress, 20000), nullptr) << "Enter with Install again\n" << DiagnosticLog();
    finish = wizard_.WaitFor(WizardPage::Finish, 180000);
    ASSERT_NE(finish, nullptr) << DiagnosticLog();
    Key(finish, VK_ESCAPE);
    EXPECT_EQ(wizard_.WaitForExit(30000), 0u) << "Escape on the finish page\n" << DiagnosticLog();
}

// The licence box belongs to its page: the page is disabled under it, the box stands above it,
// and a click on Customize behind the box does nothing.
TEST_F(KeyboardTest, TheBoxOfAPageIsOwnedByItAndThePageTakesNoInputMeanwhile) {
    ASSERT_TRUE(Start());
    HWND welcome = wizard_.WaitFor(WizardPage::Welcome);
    ASSERT_NE(welcome, nullptr);
    EXPECT_EQ(MarkPixel(welcome, IDC_INSTALL_NOW), kDefaultMark) << "Install is not drawn as the default";
    EXPECT_NE(MarkPixel(welcome, IDC_CUSTOM), kDefaultMark) << "Customize is drawn as the default";

    ClickOn(welcome, IDC_INSTALL_NOW);
    HWND box = WaitForBox();
    ASSERT_NE(box, nullptr) << "no licence box";
    EXPECT_EQ(GetWindow(box, GW_OWNER), welcome);
    EXPECT_FALSE(IsWindowEnabled(welcome)) << "the page takes input while its box is open";
    EXPECT_TRUE(StandsAbove(box, welcome)) << "the box stands behind its page";

    // Out of the way of Customize, so the click lands on the page behind the box.
    RECT boxRect{}, customize{};
    GetWindowRect(box, &boxRect);
    GetWindowRect(GetDlgItem(welcome, IDC_CUSTOM), &customize);
    SetWindowPos(box, nullptr, customize.right + 40, boxRect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(WindowFinder::WaitUntilPainted(box, 10000) && WindowFinder::WaitUntilPainted(welcome, 10000))
        << "the page and its moved box did not finish painting";
    ClickOn(welcome, IDC_CUSTOM);
    // The component page must not come: it is given the time it would take.
    EXPECT_EQ(WindowFinder::WaitFor(
                  WindowQuery{L"Tolvera 2019 Setup", L"#32770", wizard_.ProcessId(), false, {IDC_ROW_BUTTON_PLACE}, {}}, kQuietMs),
              nullptr)
        << "the component page opened behind the box";
    EXPECT_EQ(wizard_.CurrentPage(), welcome) << "the click behind the box ended the page";
    EXPECT_TRUE(IsWindow(box) && IsWindowVisible(box)) << "the box went";

    DriverResult answer = wizard_.AnswerBox(L"OK");
    EXPECT_TRUE(Contains(answer.text, kLicenceNotAccepted)) << ToUtf8(answer.text);
    EXPECT_TRUE(Stays(welcome));
    EXPECT_TRUE(IsWindowEnabled(welcome)) << "the page stays disabled after its box";
    CancelAndEnd(welcome, "after the licence box");
}

// Two and three quick clicks on Install: one box, one check, however fast the hand.
TEST_F(KeyboardTest, QuickClicksOnInstallShowOneBox) {
    for (int clicks : {2, 3}) {
        SCOPED_TRACE(std::to_string(clicks) + " clicks");
        ASSERT_TRUE(Start());
        HWND welcome = wizard_.WaitFor(WizardPage::Welcome);
        ASSERT_NE(welcome, nullptr);
        ClickOn(welcome, IDC_INSTALL_NOW, clicks);
        DriverResult answer = wizard_.AnswerBox(L"OK", 10000);
        EXPECT_TRUE(Contains(answer.text, kLicenceNotAccepted)) << ToUtf8(answer.text);
        EXPECT_TRUE(Stays(welcome)) << "a second box followed the first";
        EXPECT_EQ(Occurrences(DiagnosticLog(), "You must agree to the License Agreement"), 1u) << DiagnosticLog();
        CancelAndEnd(welcome, "after quick clicks");
        if (HasFatalFailure()) return;
    }
}
}  // namespace
