// The wizard's pages as they stand on screen: a destination from the root of the current
// drive installs, the finish page after the user enlarged it with its gripper, the licence
// page's button bar, a component page with more rows than the template holds, and the
// requirements window when its page ends. Setup.exe on a copy of the sample medium, driven
// through its real windows; the gripper is dragged with real mouse input.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "pages/PageIds.h"
#include "RealInput.h"
#include "SampleMediumTest.h"
#include "ScreenPixels.h"
#include "WindowFinder.h"
#include "texts/ExitCodes.h"

namespace {
// Where the pictures are drawn: 600 x 420 pixels, the button bar's line at row 360, and on the
// finish pictures the workspace miniature (shadow included) in columns 200-583, rows 150-334.
constexpr int kPictureWidth = 600;
constexpr int kPictureHeight = 420;
constexpr int kBarLineRow = 360;
constexpr RECT kMiniature{200, 150, 584, 335};
constexpr int kPanelRight = 180;  // the finish pictures' brand panel: columns 0-179

RECT ClientRectOf(HWND page, int controlId) {
    RECT r{};
    HWND control = GetDlgItem(page, controlId);
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

RECT ClientArea(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    return r;
}

bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}

bool Overlap(const RECT& a, const RECT& b) {
    RECT common{};
    return IntersectRect(&common, &a, &b) != FALSE;
}

std::string Describe(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// The finish picture's miniature where the stretched picture puts it in the client area.
RECT MiniatureOnPage(HWND finish) {
    RECT client = ClientArea(finish);
    return RECT{kMiniature.left * client.right / kPictureWidth, kMiniature.top * client.bottom / kPictureHeight,
                (kMiniature.right * client.right + kPictureWidth - 1) / kPictureWidth,
                (kMiniature.bottom * client.bottom + kPictureHeight - 1) / kPictureHeight};
}

// Real mouse input: the left button pressed at `from` and released at `to`; then the pointer
// leaves the page, so nothing stays lit.
void DragWithMouse(POINT from, POINT to) {
    RealInput::Drag(from, to);
    RealInput::MovePointerAway();
}

// A real click at the centre of a control: the page comes to the front as under a user's hand.
void ClickWithMouse(HWND page, int controlId) {
    RealInput::Click(RealInput::CentreOf(page, controlId));
    RealInput::MovePointerAway();
}

// A page lays itself out for a new size while its thread handles the size change, which ends
// some time after the pointer is released (the picture is stretched for the new size first):
// the control's place once it stays the same over a whole round of the page's message loop.
RECT SettledRectOf(HWND page, int controlId) {
    RECT last = ClientRectOf(page, controlId);
    for (int round = 0; round < 50; ++round) {
        RealInput::WaitUntilHandled(page);
        RECT now = ClientRectOf(page, controlId);
        if (EqualRect(&now, &last)) return now;
        last = now;
    }
    return last;
}

// Posts the command of a control to a page that may be disabled behind a modal window.
void PostCommand(HWND page, int id) { PostMessageW(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

class LayoutTest : public SampleMediumTest {
protected:
    LayoutTest() : SampleMediumTest(L"layout") {}
};

TEST_F(LayoutTest, DestinationFromTheRootOfTheCurrentDriveIsInstalled) {
    const std::wstring typed = L"\\Apps\\Tolvera";
    wchar_t full[MAX_PATH] = L"";
    ASSERT_GT(GetFullPathNameW(typed.c_str(), MAX_PATH, full, nullptr), 0u);  // Setup.exe runs on our drive
    target_ = full;
    RemoveSampleProduct(target_);
    RemoveTree(target_);  // the product's folder, which the removal of a test's own folder spares
    ASSERT_TRUE(Start());
    HWND progress = wizard_.ExpressInstall(typed);
    ASSERT_NE(progress, nullptr) << "a box instead of the progress page?\n" << DiagnosticLog();
    HWND finish = wizard_.WaitFor(WizardPage::Finish, 180000);
    ASSERT_NE(finish, nullptr) << DiagnosticLog();
    wizard_.Press(finish, IDC_NEXT);
    EXPECT_EQ(wizard_.WaitForExit(), 0u) << DiagnosticLog();
    EXPECT_EQ(DiagnosticLog().find("Get disk space failed"), std::string::npos);
    EXPECT_NE(GetFileAttributesW((target_ + L"\\tolv.exe").c_str()), INVALID_FILE_ATTRIBUTES) << ToUtf8(target_);
    RemoveSampleProduct(target_);
    RemoveTree(target_);
    RemoveDirectoryW(target_.substr(0, target_.rfind(L'\\')).c_str());  // \Apps, when nothing else is in it
}

TEST_F(LayoutTest, FinishPageEnlargedWithItsGripperKeepsFinishOffTheMiniatureAndHasNoStalePatches) {
    ASSERT_TRUE(Start());
    ASSERT_NE(ExpressInstall(), nullptr) << DiagnosticLog();
    HWND finish = wizard_.WaitFor(WizardPage::Finish, 180000);
    ASSERT_NE(finish, nullptr) << DiagnosticLog();
    RECT button = ClientRectOf(finish, IDC_NEXT);
    EXPECT_FALSE(Overlap(button, MiniatureOnPage(finish)))
        << "at the smallest size: Finish " << Describe(button) << ", miniature " << Describe(MiniatureOnPage(finish));

    // Enlarged enough that the stretched brand panel reaches under the first workspace button.
    RECT before = ClientArea(finish);
    POINT grip{before.right - 3, before.bottom - 3};  // the gripper, inside the client area
    ClientToScreen(finish, &grip);
    DragWithMouse(grip, POINT{grip.x + 160, grip.y + 140});
    button = SettledRectOf(finish, IDC_NEXT);
    ASSERT_TRUE(WindowFinder::WaitUntilPainted(finish, 10000)) << "the page did not finish repainting its new layout";
    RECT after = ClientArea(finish);
    ASSERT_GT(after.right, before.right + 100) << "the gripper did not size the page";
    ASSERT_GT(after.bottom, before.bottom + 100);

    EXPECT_FALSE(Overlap(button, MiniatureOnPage(finish)))
        << "enlarged: Finish " << Describe(button) << ", miniature " << Describe(MiniatureOnPage(finish));
    EXPECT_TRUE(Inside(button, after)) << Describe(button);
    // The stretched brand panel grows with the page; the texts and options keep clear of it.
    int panelRight = (kPanelRight * after.right + kPictureWidth - 1) / kPictureWidth;
    for (int id : {IDC_TEXT_1032, IDC_WORKSPACE_MODERN}) {
        RECT control = SettledRectOf(finish, id);
        EXPECT_GE(control.left, panelRight) << "control " << id << " at " << Describe(control) << " under the panel";
    }

    // What each workspace button shows left of its caption is what lies beneath it: the same
    // pixels as with the button hidden.
    for (int id : {IDC_WORKSPACE_MODERN, IDC_WORKSPACE_CLASSIC}) {
        SCOPED_TRACE(id);
        HWND control = GetDlgItem(finish, id);
        RECT onScreen{};
        GetWindowRect(control, &onScreen);
        RECT strip{onScreen.left, onScreen.top, onScreen.left + 4, onScreen.bottom};
        std::vector<DWORD> shown = SettledScreenPixels(strip);
        ShowWindow(control, SW_HIDE);
        ASSERT_TRUE(WindowFinder::WaitUntilPainted(finish, 10000)) << "the page did not repaint where the button was";
        std::vector<DWORD> beneath = SettledScreenPixels(strip);
        ShowWindow(control, SW_SHOW);
        ASSERT_TRUE(WindowFinder::WaitUntilPainted(finish, 10000)) << "the button did not repaint";
        int differing = 0;
        for (size_t i = 0; i < shown.size(); ++i) differing += shown[i] != beneath[i];
        EXPECT_EQ(differing, 0) << "of " << shown.size() << " pixels";
    }
    wizard_.Press(finish, IDC_NEXT);
    EXPECT_EQ(wizard_.WaitForExit(), 0u) << DiagnosticLog();
}

TEST_F(LayoutTest, LicencePagesButtonBarLineCrossesNoButton) {
    ASSERT_TRUE(Start());
    HWND welcome = wizard_.WaitFor(WizardPage::Welcome);
    ASSERT_NE(welcome, nullptr);
    wizard_.Click(welcome, IDC_LICENSE_LINK);
    HWND licence = wizard_.WaitFor(WizardPage::Licence);
    ASSERT_NE(licence, nullptr) << DiagnosticLog();
    RECT picture = ClientRectOf(licence, IDC_LICENSE_BACKDROP);
    ASSERT_GT(picture.bottom - picture.top, 0);
    int line = picture.top + kBarLineRow * (picture.bottom - picture.top) / kPictureHeight;
    EXPECT_LT(line, ClientArea(licence).bottom) << "the line is on the page";
    // The picture is on screen: the bar's own colour left of the buttons, the header's white.
    for (POINT at : {POINT{4, ClientArea(licence).bottom - 4}, POINT{ClientArea(licence).right / 2, 4}}) {
        POINT screen = at;
        ClientToScreen(licence, &screen);
        std::vector<DWORD> pixel = SettledScreenPixels(RECT{screen.x, screen.y, screen.x + 1, screen.y + 1});
        DWORD expected = at.y == 4 ? 0xFFFFFF : 0xE8ECF1;
        EXPECT_EQ(pixel[0], expected) << "at " << at.x << "," << at.y;
    }
    const int buttons[] = {IDC_BACK, IDC_NEXT, IDCANCEL, IDC_ACCEPT, IDC_DECLINE};
    for (int id : buttons) {
        RECT button = ClientRectOf(licence, id);
        EXPECT_FALSE(line >= button.top - 1 && line <= button.bottom) << "row " << line << " crosses button " << id << " "
                                                                      << Describe(button);
    }
    EXPECT_EQ(wizard_.CancelAll(), DWORD{kExitUserCancelled});
}

TEST_F(LayoutTest, SevenComponentsFitTheComponentPageBesideTheDestination) {
    std::string ini = ReadBytes(MediumFolder() + L"\\Setup.ini");
    std::string components = "[packnum]\r\ncount=7\r\n";
    for (int i = 1; i <= 7; ++i) {
        components += "\r\n[sub" + std::to_string(i) + "]\r\nname=Component " + std::to_string(i) +
                      "\r\ndescription=What component " + std::to_string(i) + " adds.\r\npackage=samples_setup.exe\r\ncheck=" +
                      (i == 1 ? "1" : "0") + "\r\nenable=1\r\n";
    }
    ini = ini.substr(0, ini.find("[packnum]")) + components;
    medium_.WriteSetupIni(ini);
    ASSERT_TRUE(Start());
    HWND welcome = wizard_.WaitFor(WizardPage::Welcome);
    ASSERT_NE(welcome, nullptr) << DiagnosticLog();
    wizard_.Press(welcome, IDC_CUSTOM);
    HWND page = wizard_.WaitFor(WizardPage::Components);
    ASSERT_NE(page, nullptr) << DiagnosticLog();

    struct Placed {
        int id;
        RECT rect;
    };
    std::vector<Placed> placed;
    for (UINT i = 0; i < 7; ++i) {
        for (UINT id : {IDC_COMPONENT_BUTTON_FIRST + i, IDC_COMPONENT_TEXT_FIRST + i})
            placed.push_back({static_cast<int>(id), ClientRectOf(page, static_cast<int>(id))});
    }
    const int rest[] = {IDC_DESTINATION_CAPTION, IDC_FEATURE_PATH_LABEL, IDC_FEATURE_BROWSE, IDC_LICENSE_TICK, IDC_TEXT_1042,
                        IDC_LICENSE_LINK, IDC_REQUIREMENT, IDC_BACK, IDC_NEXT, IDCANCEL};
    for (int id : rest) placed.push_back({id, ClientRectOf(page, id)});
    RECT client = ClientArea(page);
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    RECT window{};
    GetWindowRect(page, &window);
    EXPECT_TRUE(Inside(window, work)) << "the page stays on the screen: " << Describe(window);
    for (size_t a = 0; a < placed.size(); ++a) {
        EXPECT_TRUE(wizard_.IsVisible(page, placed[a].id)) << placed[a].id;
        EXPECT_TRUE(Inside(placed[a].rect, client)) << placed[a].id << " at " << Describe(placed[a].rect);
        for (size_t b = a + 1; b < placed.size(); ++b) {
            EXPECT_FALSE(Overlap(placed[a].rect, placed[b].rect))
                << placed[a].id << " " << Describe(placed[a].rect) << " and " << placed[b].id << " " << Describe(placed[b].rect);
        }
    }
    EXPECT_EQ(wizard_.ReadText(page, IDC_COMPONENT_BUTTON_FIRST + 6), L"Component 7");
    EXPECT_EQ(wizard_.CancelAll(), DWORD{kExitUserCancelled});
}

TEST_F(LayoutTest, RequirementsWindowClosesWithItsPageAndTheWizardGoesOn) {
    struct Case {
        const char* name;
        bool install;  // the page ends by the installation's end, else by its own Cancel
    };
    for (const Case& c : {Case{"welcome page cancelled", false}, Case{"progress page at the installation's end", true}}) {
        SCOPED_TRACE(c.name);
        SetEnvironmentVariableW(L"TOLV_STUB_SLEEP_TOLV_GLOBAL", c.install ? L"4000" : nullptr);
        ASSERT_TRUE(Start());
        HWND page = c.install ? ExpressInstall() : wizard_.WaitFor(WizardPage::Welcome);
        ASSERT_NE(page, nullptr) << DiagnosticLog();
        ClickWithMouse(page, IDC_REQUIREMENT);
        WindowQuery query;
        query.caption = wizard_.ReadText(page, IDC_REQUIREMENT);
        query.processId = wizard_.ProcessId();
        HWND information = WindowFinder::WaitFor(query, 20000);
        ASSERT_NE(information, nullptr) << "no requirements window";
        if (!c.install) PostCommand(page, IDCANCEL);
        HWND next = wizard_.WaitFor(c.install ? WizardPage::Finish : WizardPage::Failure, 180000);
        EXPECT_FALSE(IsWindow(information) && IsWindowVisible(information)) << "the window outlived its page";
        ASSERT_NE(next, nullptr) << "the wizard did not go on\n" << DiagnosticLog();
        wizard_.Press(next, IDC_NEXT);
        EXPECT_EQ(wizard_.WaitForExit(), c.install ? 0u : DWORD{kExitUserCancelled}) << DiagnosticLog();
    }
}
}  // namespace
