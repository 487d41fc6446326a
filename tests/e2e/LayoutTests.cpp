// The wizard's pages as they stand on screen: a destination from the root of the current
// drive installs, the finish page after the user enlarged it with its gripper, the licence
// page's button bar, a component page with more rows than the template holds, and the
// requirements window when its page ends. Setup.exe on a copy of the sample medium, driven
// through its real windows; the gripper is dragged with real mouse input.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "framework/UniqueResource.h"
#include "SampleProduct.h"
#include "WindowFinder.h"
#include "WizardSession.h"

namespace {
// Where the pictures are drawn: 600 x 420 pixels, the button bar's line at row 360, and on the
// finish pictures the workspace miniature (shadow included) in columns 200-583, rows 150-334.
constexpr int kPictureWidth = 600;
constexpr int kPictureHeight = 420;
constexpr int kBarLineRow = 360;
constexpr RECT kMiniature{200, 150, 584, 335};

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

// Pixels of a screen rectangle, 32 bits, row by row.
std::vector<DWORD> ScreenPixels(const RECT& area) {
    int width = area.right - area.left, height = area.bottom - area.top;
    std::vector<DWORD> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    HDC screen = GetDC(nullptr);
    UniqueMemoryDc memory(CreateCompatibleDC(screen));
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    UniqueBitmap bitmap(CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    HGDIOBJ previous = SelectObject(memory.Get(), bitmap.Get());
    BitBlt(memory.Get(), 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
    GdiFlush();
    memcpy(pixels.data(), bits, pixels.size() * sizeof(DWORD));
    SelectObject(memory.Get(), previous);
    ReleaseDC(nullptr, screen);
    for (DWORD& pixel : pixels) pixel &= 0x00FFFFFF;
    return pixels;
}

// Real mouse input: press at `from`, move in steps to `to`, release. The display has one
// pointer: test programs that move it take turns through this mutex.
void DragWithMouse(POINT from, POINT to) {
    UniqueHandle mouse(CreateMutexW(nullptr, FALSE, L"Local\\TolvTestMouseInput"));
    DWORD waited = mouse ? WaitForSingleObject(mouse.Get(), 30000) : WAIT_FAILED;
    auto send = [](POINT at, DWORD buttons) {
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dx = at.x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
        input.mi.dy = at.y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
        input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | buttons;
        SendInput(1, &input, sizeof input);
        Sleep(40);
    };
    send(from, 0);
    send(from, MOUSEEVENTF_LEFTDOWN);
    constexpr int kSteps = 10;
    for (int i = 1; i <= kSteps; ++i) send(POINT{from.x + (to.x - from.x) * i / kSteps, from.y + (to.y - from.y) * i / kSteps}, 0);
    send(to, MOUSEEVENTF_LEFTUP);
    send(POINT{to.x + 40, to.y + 40}, 0);  // away from the page, so nothing stays lit
    if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) ReleaseMutex(mouse.Get());
}

// A real click at the centre of a control: the page comes to the front as under a user's hand.
void ClickWithMouse(HWND page, int controlId) {
    RECT r{};
    GetWindowRect(GetDlgItem(page, controlId), &r);
    POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    DragWithMouse(centre, centre);
}

// Posts the command of a control to a page that may be disabled behind a modal window.
void PostCommand(HWND page, int id) { PostMessageW(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

class LayoutTest : public ::testing::Test {
protected:
    LayoutTest() : medium_(L"layout"), journal_(medium_.File(L"journal.txt")) {
        target_ = medium_.Path() + L"-Tolvera Target";
        RemoveSampleProduct(target_);
    }
    ~LayoutTest() override {
        if (!WaitUntilNoProcessNamed(L"TUninstall.exe", 1000)) RunDriver(L"--timeout 60000 --caption Tolvera2019 answer-box OK");
        WaitUntilNoProcessNamed(L"TUninstall.exe", 60000);
        RemoveSampleProduct(target_);
        SetEnvironmentVariableW(L"TOLV_STUB_SLEEP_TOLV_GLOBAL", nullptr);
    }

    bool Start() { return wizard_.Start(medium_.File(L"Setup.exe"), L"", medium_.File(L"diagnostic.log")); }
    std::string DiagnosticLog() const { return ReadBytes(medium_.File(L"diagnostic.log")); }

    // Welcome page: destination typed, licence ticked, Install now; returns the progress page.
    HWND ExpressInstall(const std::wstring& destination) {
        HWND welcome = wizard_.WaitFor(WizardPage::Welcome);
        if (!welcome) return nullptr;
        wizard_.SetText(welcome, 1023, destination);
        wizard_.Press(welcome, 1037);
        wizard_.Press(welcome, 1018);
        return wizard_.WaitFor(WizardPage::Progress);
    }

    MediumCopy medium_;
    ProgramJournal journal_;
    std::wstring target_;
    WizardSession wizard_;
};

TEST_F(LayoutTest, DestinationFromTheRootOfTheCurrentDriveIsInstalled) {
    const std::wstring typed = L"\\Apps\\Tolvera";
    wchar_t full[MAX_PATH] = L"";
    ASSERT_GT(GetFullPathNameW(typed.c_str(), MAX_PATH, full, nullptr), 0u);  // Setup.exe runs on our drive
    target_ = full;
    RemoveSampleProduct(target_);
    RemoveTree(target_);  // the product's folder, which the removal of a test's own folder spares
    ASSERT_TRUE(Start());
    HWND progress = ExpressInstall(typed);
    ASSERT_NE(progress, nullptr) << "a box instead of the progress page?\n" << DiagnosticLog();
    HWND finish = wizard_.WaitFor(WizardPage::Finish, 180000);
    ASSERT_NE(finish, nullptr) << DiagnosticLog();
    wizard_.Press(finish, 1001);
    EXPECT_EQ(wizard_.WaitForExit(), 0u) << DiagnosticLog();
    EXPECT_EQ(DiagnosticLog().find("Get disk space failed"), std::string::npos);
    EXPECT_NE(GetFileAttributesW((target_ + L"\\tolv.exe").c_str()), INVALID_FILE_ATTRIBUTES) << ToUtf8(target_);
    RemoveSampleProduct(target_);
    RemoveTree(target_);
    RemoveDirectoryW(target_.substr(0, target_.rfind(L'\\')).c_str());  // \Apps, when nothing else is in it
}

TEST_F(LayoutTest, FinishPageEnlargedWithItsGripperKeepsFinishOffTheMiniatureAndHasNoStalePatches) {
    ASSERT_TRUE(Start());
    ASSERT_NE(ExpressInstall(target_), nullptr) << DiagnosticLog();
    HWND finish = wizard_.WaitFor(WizardPage::Finish, 180000);
    ASSERT_NE(finish, nullptr) << DiagnosticLog();
    RECT button = ClientRectOf(finish, 1001);
    EXPECT_FALSE(Overlap(button, MiniatureOnPage(finish)))
        << "at the smallest size: Finish " << Describe(button) << ", miniature " << Describe(MiniatureOnPage(finish));

    // Enlarged enough that the stretched brand panel reaches under the first workspace button.
    RECT before = ClientArea(finish);
    POINT grip{before.right - 3, before.bottom - 3};  // the gripper, inside the client area
    ClientToScreen(finish, &grip);
    DragWithMouse(grip, POINT{grip.x + 160, grip.y + 140});
    Sleep(500);
    RECT after = ClientArea(finish);
    ASSERT_GT(after.right, before.right + 100) << "the gripper did not size the page";
    ASSERT_GT(after.bottom, before.bottom + 100);

    button = ClientRectOf(finish, 1001);
    EXPECT_FALSE(Overlap(button, MiniatureOnPage(finish)))
        << "enlarged: Finish " << Describe(button) << ", miniature " << Describe(MiniatureOnPage(finish));
    EXPECT_TRUE(Inside(button, after)) << Describe(button);

    // What each workspace button shows left of its caption is what lies beneath it: the same
    // pixels as with the button hidden.
    for (int id : {1014, 1015}) {
        SCOPED_TRACE(id);
        HWND control = GetDlgItem(finish, id);
        RECT onScreen{};
        GetWindowRect(control, &onScreen);
        RECT strip{onScreen.left, onScreen.top, onScreen.left + 4, onScreen.bottom};
        std::vector<DWORD> shown = ScreenPixels(strip);
        ShowWindow(control, SW_HIDE);
        Sleep(400);
        std::vector<DWORD> beneath = ScreenPixels(strip);
        ShowWindow(control, SW_SHOW);
        Sleep(300);
        int differing = 0;
        for (size_t i = 0; i < shown.size(); ++i) differing += shown[i] != beneath[i];
        EXPECT_EQ(differing, 0) << "of " << shown.size() << " pixels";
    }
    wizard_.Press(finish, 1001);
    EXPECT_EQ(wizard_.WaitForExit(), 0u) << DiagnosticLog();
}

TEST_F(LayoutTest, LicencePagesButtonBarLineCrossesNoButton) {
    ASSERT_TRUE(Start());
    HWND welcome = wizard_.WaitFor(WizardPage::Welcome);
    ASSERT_NE(welcome, nullptr);
    wizard_.Click(welcome, 1038);
    HWND licence = wizard_.WaitFor(WizardPage::Licence);
    ASSERT_NE(licence, nullptr) << DiagnosticLog();
    RECT picture = ClientRectOf(licence, 1043);
    ASSERT_GT(picture.bottom - picture.top, 0);
    int line = picture.top + kBarLineRow * (picture.bottom - picture.top) / kPictureHeight;
    EXPECT_LT(line, ClientArea(licence).bottom) << "the line is on the page";
    // The picture is on screen: the bar's own colour left of the buttons, the header's white.
    for (POINT at : {POINT{4, ClientArea(licence).bottom - 4}, POINT{ClientArea(licence).right / 2, 4}}) {
        POINT screen = at;
        ClientToScreen(licence, &screen);
        std::vector<DWORD> pixel = ScreenPixels(RECT{screen.x, screen.y, screen.x + 1, screen.y + 1});
        DWORD expected = at.y == 4 ? 0xFFFFFF : 0xE8ECF1;
        EXPECT_EQ(pixel[0], expected) << "at " << at.x << "," << at.y;
    }
    for (int id : {1000, 1001, IDCANCEL, 1003, 1004}) {
        RECT button = ClientRectOf(licence, id);
        EXPECT_FALSE(line >= button.top - 1 && line <= button.bottom) << "row " << line << " crosses button " << id << " "
                                                                      << Describe(button);
    }
    EXPECT_EQ(wizard_.CancelAll(), 1602u);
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
    wizard_.Press(welcome, 1017);
    HWND page = wizard_.WaitFor(WizardPage::Components);
    ASSERT_NE(page, nullptr) << DiagnosticLog();

    struct Placed {
        int id;
        RECT rect;
    };
    std::vector<Placed> placed;
    for (int i = 0; i < 7; ++i) {
        for (int id : {3001 + i, 4001 + i}) placed.push_back({id, ClientRectOf(page, id)});
    }
    for (int id : {1027, 1041, 1026, 1037, 1042, 1038, 1020, 1000, 1001, IDCANCEL}) placed.push_back({id, ClientRectOf(page, id)});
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
    EXPECT_EQ(wizard_.ReadText(page, 3007), L"Component 7");
    EXPECT_EQ(wizard_.CancelAll(), 1602u);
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
        HWND page = c.install ? ExpressInstall(target_) : wizard_.WaitFor(WizardPage::Welcome);
        ASSERT_NE(page, nullptr) << DiagnosticLog();
        ClickWithMouse(page, 1020);
        WindowQuery query;
        query.caption = wizard_.ReadText(page, 1020);
        query.processId = wizard_.ProcessId();
        HWND information = WindowFinder::WaitFor(query, 20000);
        ASSERT_NE(information, nullptr) << "no requirements window";
        if (!c.install) PostCommand(page, IDCANCEL);
        HWND next = wizard_.WaitFor(c.install ? WizardPage::Finish : WizardPage::Failure, 180000);
        EXPECT_FALSE(IsWindow(information) && IsWindowVisible(information)) << "the window outlived its page";
        ASSERT_NE(next, nullptr) << "the wizard did not go on\n" << DiagnosticLog();
        wizard_.Press(next, 1001);
        EXPECT_EQ(wizard_.WaitForExit(), c.install ? 0u : 1602u) << DiagnosticLog();
    }
}
}  // namespace
