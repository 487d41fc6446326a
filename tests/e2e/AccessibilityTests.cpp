// The wizard for a keyboard-only user and a screen-reader user: the order in which Tab reaches
// each page's controls, an installation made with the keyboard alone, the window texts that
// name the picture controls, and the focus mark that appears only once a key is pressed.
// Setup.exe on a copy of the sample medium; every key goes through SendInput.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/UniqueResource.h"
#include "KeyboardInput.h"
#include "SampleProduct.h"
#include "WindowFinder.h"
#include "WizardSession.h"

namespace {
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

// The control's pixels once its page has finished repainting (two captures alike).
std::vector<DWORD> SettledPixels(HWND page, int controlId) {
    RECT area{};
    GetWindowRect(GetDlgItem(page, controlId), &area);
    std::vector<DWORD> last = ScreenPixels(area);
    for (int attempt = 0; attempt < 20; ++attempt) {
        Sleep(100);
        std::vector<DWORD> now = ScreenPixels(area);
        if (now == last) return now;
        last = now;
    }
    return last;
}

std::string Ids(const std::vector<int>& ids) {
    std::string text;
    for (int id : ids) text += (text.empty() ? "" : " ") + std::to_string(id);
    return text;
}

class AccessibilityTest : public ::testing::Test {
protected:
    AccessibilityTest() : medium_(L"access"), journal_(medium_.File(L"journal.txt")) {
        target_ = medium_.Path() + L"-Tolvera Keyboard";
        RemoveSampleProduct(target_);
    }
    ~AccessibilityTest() override {
        if (!WaitUntilNoProcessNamed(L"TUninstall.exe", 1000)) RunDriver(L"--timeout 60000 --caption Tolvera2019 answer-box OK");
        WaitUntilNoProcessNamed(L"TUninstall.exe", 60000);
        RemoveSampleProduct(target_);
    }

    bool Start() { return wizard_.Start(medium_.File(L"Setup.exe"), L"", medium_.File(L"diagnostic.log")); }
    std::string DiagnosticLog() const { return ReadBytes(medium_.File(L"diagnostic.log")); }

    // The controls that Tab reaches, in order, once round the page from the first one listed
    // in `expected` (the page starts with the focus wherever it puts it).
    std::vector<int> TabCycle(HWND page, const std::vector<int>& expected) {
        std::vector<int> reached;
        for (size_t i = 0; i < 2 * expected.size() + 2; ++i) {
            wizard_.Key(page, VK_TAB);
            reached.push_back(wizard_.FocusedId(page));
        }
        for (size_t start = 0; start < reached.size(); ++start) {
            if (reached[start] != expected.front() || start + expected.size() > reached.size()) continue;
            return std::vector<int>(reached.begin() + static_cast<long>(start),
                                    reached.begin() + static_cast<long>(start + expected.size()));
        }
        return reached;
    }

    // Tab until the control has the focus; false when a round of the page never reached it.
    bool TabTo(HWND page, int controlId) {
        for (int i = 0; i < 24 && wizard_.FocusedId(page) != controlId; ++i) wizard_.Key(page, VK_TAB);
        return wizard_.FocusedId(page) == controlId;
    }

    MediumCopy medium_;
    ProgramJournal journal_;
    std::wstring target_;
    WizardSession wizard_;
};

TEST_F(AccessibilityTest, TabReachesEveryActiveControlOfEachPageInReadingOrder) {
    // The licence page's Install stays disabled until the agreement is accepted; the edit fields
    // are hidden until the path is edited; the first component row is reached like the others.
    struct Case {
        WizardPage page;
        std::vector<int> order;
    } cases[] = {
        {WizardPage::Welcome, {1040, 1024, 1037, 1038, 1020, 1017, 1018, 2}},
        {WizardPage::Licence, {1002, 1003, 1004, 1020, 1000, 2}},
        {WizardPage::Components, {3001, 3002, 3003, 1041, 1026, 1037, 1038, 1020, 1000, 1001, 2}},
    };
    ASSERT_TRUE(Start());
    for (const Case& c : cases) {
        SCOPED_TRACE(PageName(c.page));
        HWND welcome = wizard_.WaitFor(WizardPage::Welcome);
        ASSERT_NE(welcome, nullptr) << DiagnosticLog();
        if (c.page == WizardPage::Licence) wizard_.Click(welcome, 1038);
        if (c.page == WizardPage::Components) wizard_.Click(welcome, 1017);
        HWND page = c.page == WizardPage::Welcome ? welcome : wizard_.WaitFor(c.page);
        ASSERT_NE(page, nullptr) << DiagnosticLog();
        EXPECT_EQ(Ids(TabCycle(page, c.order)), Ids(c.order));
        if (c.page == WizardPage::Welcome) {
            // Shift+Tab goes the other way round.
            ASSERT_TRUE(TabTo(page, 1018));
            wizard_.Key(page, VK_TAB, kShift);
            EXPECT_EQ(wizard_.FocusedId(page), 1017);
            wizard_.Key(page, VK_TAB, kShift);
            EXPECT_EQ(wizard_.FocusedId(page), 1020);
        }
        if (c.page != WizardPage::Welcome) {
            wizard_.Click(page, 1000);  // back to the welcome page for the next case
            wizard_.WaitFor(WizardPage::Welcome);
        }
    }
    EXPECT_EQ(wizard_.CancelAll(), 1602u);
}

TEST_F(AccessibilityTest, KeyboardOnlyInstallWithAnEditedDestinationAndAComponentToggled) {
    ASSERT_TRUE(Start());
    HWND welcome = wizard_.WaitFor(WizardPage::Welcome);
    ASSERT_NE(welcome, nullptr) << DiagnosticLog();

    // Enter on the path label edits the path in place; Escape leaves the edit with the text
    // typed so far, F2 edits it again.
    ASSERT_TRUE(TabTo(welcome, 1040));
    wizard_.Key(welcome, VK_RETURN);
    EXPECT_TRUE(wizard_.IsVisible(welcome, 1023));
    EXPECT_FALSE(wizard_.IsVisible(welcome, 1040));
    EXPECT_EQ(wizard_.FocusedId(welcome), 1023);
    wizard_.Key(welcome, VK_HOME, kShift);
    wizard_.Type(welcome, target_ + L"\\Old");
    wizard_.Key(welcome, VK_ESCAPE);
    ASSERT_NE(wizard_.CurrentPage(), nullptr) << "Escape in the edit must not cancel the page";
    EXPECT_TRUE(wizard_.IsVisible(welcome, 1040));
    EXPECT_FALSE(wizard_.IsVisible(welcome, 1023));
    EXPECT_EQ(wizard_.FocusedId(welcome), 1040);
    EXPECT_EQ(wizard_.ReadText(welcome, 1040), target_ + L"\\Old");
    wizard_.Key(welcome, VK_F2);
    EXPECT_EQ(wizard_.FocusedId(welcome), 1023);
    for (int i = 0; i < 4; ++i) wizard_.Key(welcome, VK_BACK);
    EXPECT_EQ(wizard_.ReadText(welcome, 1023), target_);

    // The tick by Space, then Customize by its mnemonic.
    ASSERT_TRUE(TabTo(welcome, 1037));
    wizard_.Key(welcome, VK_SPACE);
    wizard_.Key(welcome, 'C', kAlt);
    HWND components = wizard_.WaitFor(WizardPage::Components);
    ASSERT_NE(components, nullptr) << DiagnosticLog();
    EXPECT_EQ(wizard_.ReadText(components, 1041), target_);

    // The first row cannot be deselected; the third (not selected) is selected by Space.
    ASSERT_TRUE(TabTo(components, 3001));
    wizard_.Key(components, VK_SPACE);
    ASSERT_TRUE(TabTo(components, 3003));
    wizard_.Key(components, VK_SPACE);
    wizard_.Key(components, 'I', kAlt);

    HWND finish = wizard_.WaitFor(WizardPage::Finish, 180000);
    ASSERT_NE(finish, nullptr) << DiagnosticLog();
    std::vector<int> finishOrder{1014, 1015, 1001};
    EXPECT_EQ(Ids(TabCycle(finish, finishOrder)), Ids(finishOrder));
    EXPECT_EQ(wizard_.ReadText(finish, 1014), L"&Modern workspace");
    EXPECT_EQ(wizard_.ReadText(finish, 1015), L"C&lassic workspace");
    EXPECT_EQ(wizard_.ReadText(finish, 1001), L"&Finish");
    wizard_.Key(finish, 'F', kAlt);
    EXPECT_EQ(wizard_.WaitForExit(), 0u) << DiagnosticLog();

    EXPECT_NE(GetFileAttributesW((target_ + L"\\tolv.exe").c_str()), INVALID_FILE_ATTRIBUTES) << DiagnosticLog();
    auto installedCheck = [this](const wchar_t* section) {
        return GetPrivateProfileIntW(section, L"check", -1, (target_ + L"\\Setup.ini").c_str());
    };
    EXPECT_EQ(installedCheck(L"sub1"), 1u) << "the first component stays selected";
    EXPECT_EQ(installedCheck(L"sub3"), 1u);
    EXPECT_GE(journal_.IndexOf(L"samples_setup.exe"), 0);

    // Installed: the next run opens the maintenance page; Back is disabled there.
    ASSERT_TRUE(Start());
    HWND maintenance = wizard_.WaitFor(WizardPage::Maintenance);
    ASSERT_NE(maintenance, nullptr) << DiagnosticLog();
    std::vector<int> maintenanceOrder{1011, 1012, 1007, 1001, 2};
    EXPECT_EQ(Ids(TabCycle(maintenance, maintenanceOrder)), Ids(maintenanceOrder));
    struct Named {
        int id;
        const wchar_t* text;
    } texts[] = {{1011, L"&Change the installed components"}, {1012, L"&Install again"}, {1007, L"&Remove Tolvera 2019"},
                 {1000, L"< &Back"}, {1001, L"&Next >"}, {2, L"Cancel"}};
    for (const Named& named : texts) EXPECT_EQ(wizard_.ReadText(maintenance, named.id), named.text) << named.id;
    EXPECT_EQ(wizard_.CancelAll(), 1602u);
}

TEST_F(AccessibilityTest, LinksOpenWithEnterAndWithSpace) {
    ASSERT_TRUE(Start());
    HWND welcome = wizard_.WaitFor(WizardPage::Welcome);
    ASSERT_NE(welcome, nullptr) << DiagnosticLog();
    struct Case {
        const char* name;
        WORD key;
    } cases[] = {{"Enter", VK_RETURN}, {"Space", VK_SPACE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The requirements link opens its window; Escape closes it and the page stays.
        ASSERT_TRUE(TabTo(welcome, 1020));
        wizard_.Key(welcome, c.key);
        WindowQuery query;
        query.caption = wizard_.ReadText(welcome, 1020);
        query.processId = wizard_.ProcessId();
        HWND information = WindowFinder::WaitFor(query, 20000);
        ASSERT_NE(information, nullptr) << "no requirements window";
        PostMessageW(information, WM_CLOSE, 0, 0);
        ASSERT_TRUE(WindowFinder::WaitUntilGone(information, 20000));
        ASSERT_EQ(wizard_.CurrentPage(), welcome) << "the page must stay";

        // The licence link opens the licence page; its Back (by mnemonic) returns.
        ASSERT_TRUE(TabTo(welcome, 1038));
        wizard_.Key(welcome, c.key);
        HWND licence = wizard_.WaitFor(WizardPage::Licence);
        ASSERT_NE(licence, nullptr) << DiagnosticLog();
        wizard_.Key(licence, 'B', kAlt);
        welcome = wizard_.WaitFor(WizardPage::Welcome);
        ASSERT_NE(welcome, nullptr) << DiagnosticLog();
    }
    EXPECT_EQ(wizard_.CancelAll(), 1602u);
}

TEST_F(AccessibilityTest, PictureControlsCarryTheirCaptionsAsWindowTexts) {
    struct Case {
        WizardPage page;
        int id;
        const wchar_t* text;
    } cases[] = {
        {WizardPage::Welcome, 1017, L"&Customize"},
        {WizardPage::Welcome, 1018, L"&Install"},
        {WizardPage::Welcome, 1024, L"&Browse..."},
        {WizardPage::Welcome, 2, L"Cancel"},
        {WizardPage::Welcome, 1037, L"I &accept the terms of the License Agreement"},
        {WizardPage::Licence, 1003, L"I &accept the terms of the License Agreement"},
        {WizardPage::Licence, 1004, L"I &do not accept the terms of the License Agreement"},
        {WizardPage::Licence, 1000, L"< &Back"},
        {WizardPage::Licence, 1001, L"&Install"},
        {WizardPage::Licence, 2, L"Cancel"},
        {WizardPage::Components, 3001, L"Drawing converter"},
        {WizardPage::Components, 3002, L"Symbol library"},
        {WizardPage::Components, 3003, L"Sample drawings"},
        {WizardPage::Components, 1026, L"&Browse..."},
        {WizardPage::Components, 1037, L"I &accept the terms of the License Agreement"},
        {WizardPage::Components, 1000, L"< &Back"},
        {WizardPage::Components, 1001, L"&Install"},
        {WizardPage::Components, 2, L"Cancel"},
    };
    ASSERT_TRUE(Start());
    HWND welcome = wizard_.WaitFor(WizardPage::Welcome);
    ASSERT_NE(welcome, nullptr) << DiagnosticLog();
    for (WizardPage page : {WizardPage::Welcome, WizardPage::Licence, WizardPage::Components}) {
        SCOPED_TRACE(PageName(page));
        if (page == WizardPage::Licence) wizard_.Click(welcome, 1038);
        if (page == WizardPage::Components) wizard_.Click(welcome, 1017);
        HWND shown = page == WizardPage::Welcome ? welcome : wizard_.WaitFor(page);
        ASSERT_NE(shown, nullptr) << DiagnosticLog();
        for (const Case& c : cases)
            if (c.page == page) EXPECT_EQ(wizard_.ReadText(shown, c.id), c.text) << "control " << c.id;
        if (page != WizardPage::Welcome) {
            wizard_.Click(shown, 1000);
            welcome = wizard_.WaitFor(WizardPage::Welcome);
            ASSERT_NE(welcome, nullptr);
        }
    }
    EXPECT_EQ(wizard_.CancelAll(), 1602u);
}

TEST_F(AccessibilityTest, FocusMarkAppearsOnlyOnceAKeyIsPressed) {
    ASSERT_TRUE(Start());
    HWND welcome = wizard_.WaitFor(WizardPage::Welcome);
    ASSERT_NE(welcome, nullptr) << DiagnosticLog();
    Sleep(300);
    // The page opens with the focus on its default button, and shows no mark yet.
    ASSERT_EQ(wizard_.FocusedId(welcome), 1018);
    std::vector<DWORD> installBeforeKeys = SettledPixels(welcome, 1018);
    std::vector<DWORD> cancelUnfocused = SettledPixels(welcome, IDCANCEL);

    wizard_.Key(welcome, VK_TAB);
    ASSERT_EQ(wizard_.FocusedId(welcome), IDCANCEL);
    EXPECT_NE(SettledPixels(welcome, IDCANCEL), cancelUnfocused) << "the focused picture button shows its mark";
    EXPECT_EQ(SettledPixels(welcome, 1018), installBeforeKeys)
        << "Install without the focus looks as it did with the focus before any key";

    wizard_.Key(welcome, VK_TAB, kShift);
    ASSERT_EQ(wizard_.FocusedId(welcome), 1018);
    EXPECT_EQ(SettledPixels(welcome, IDCANCEL), cancelUnfocused) << "the mark leaves with the focus";
    EXPECT_NE(SettledPixels(welcome, 1018), installBeforeKeys) << "the focused Install shows its mark now";

    // The other kinds of control show theirs too: the path label and the tick.
    std::vector<DWORD> tickUnfocused = SettledPixels(welcome, 1037);
    ASSERT_TRUE(TabTo(welcome, 1037));
    EXPECT_NE(SettledPixels(welcome, 1037), tickUnfocused) << "the focused tick shows its mark";
    std::vector<DWORD> pathUnfocused = SettledPixels(welcome, 1040);
    ASSERT_TRUE(TabTo(welcome, 1040));
    EXPECT_NE(SettledPixels(welcome, 1040), pathUnfocused) << "the focused path label shows its mark";

    EXPECT_EQ(wizard_.CancelAll(), 1602u);
}
}  // namespace
