// The wizard for a keyboard-only user and a screen-reader user: the order in which Tab reaches
// each page's controls, an installation made with the keyboard alone, the window texts that
// name the picture controls, and the focus mark that appears only once a key is pressed.
// Setup.exe on a copy of the sample medium; every key goes through SendInput.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages/PageIds.h"
#include "RealInput.h"
#include "SampleMediumTest.h"
#include "ScreenPixels.h"
#include "WindowFinder.h"

namespace {
// What a component row of a change adds to its description when the component is installed.
constexpr wchar_t kInstalledNote[] = L"(installed: removed only with Tolvera 2019)";

// The control's pixels once its page has finished repainting (two captures alike).
std::vector<DWORD> SettledPixels(HWND page, int controlId) {
    RECT area{};
    GetWindowRect(GetDlgItem(page, controlId), &area);
    return SettledScreenPixels(area);
}

std::string Ids(const std::vector<int>& ids) {
    std::string text;
    for (int id : ids) text += (text.empty() ? "" : " ") + std::to_string(id);
    return text;
}

class AccessibilityTest : public SampleMediumTest {
protected:
    AccessibilityTest() : SampleMediumTest(L"access", L"-Tolvera Keyboard") {}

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
};

TEST_F(AccessibilityTest, TabReachesEveryActiveControlOfEachPageInReadingOrder) {
    // The licence page's Install stays disabled until the agreement is accepted; the edit fields
    // are hidden until the path is edited; the first component row is reached like the others.
    struct Case {
        WizardPage page;
        std::vector<int> order;
    } cases[] = {
        {WizardPage::Welcome,
         {IDC_WELCOME_PATH_LABEL, IDC_WELCOME_BROWSE, IDC_LICENSE_TICK, IDC_LICENSE_LINK, IDC_REQUIREMENT, IDC_CUSTOM,
          IDC_INSTALL_NOW, IDCANCEL}},
        // The two options are one stop, on the chosen one (not accepted yet: decline).
        {WizardPage::Licence, {IDC_RICHEDIT_LICENSE, IDC_DECLINE, IDC_REQUIREMENT, IDC_BACK, IDCANCEL}},
        {WizardPage::Components,
         {IDC_COMPONENT_BUTTON_FIRST, IDC_COMPONENT_BUTTON_FIRST + 1, IDC_COMPONENT_BUTTON_FIRST + 2, IDC_FEATURE_PATH_LABEL,
          IDC_FEATURE_BROWSE, IDC_LICENSE_TICK, IDC_LICENSE_LINK, IDC_REQUIREMENT, IDC_BACK, IDC_NEXT, IDCANCEL}},
    };
    ASSERT_TRUE(Start());
    for (const Case& c : cases) {
        SCOPED_TRACE(PageName(c.page));
        HWND welcome = wizard_.WaitFor(WizardPage::Welcome);
        ASSERT_NE(welcome, nullptr) << DiagnosticLog();
        if (c.page == WizardPage::Licence) wizard_.Click(welcome, IDC_LICENSE_LINK);
        if (c.page == WizardPage::Components) wizard_.Click(welcome, IDC_CUSTOM);
        HWND page = c.page == WizardPage::Welcome ? welcome : wizard_.WaitFor(c.page);
        ASSERT_NE(page, nullptr) << DiagnosticLog();
        EXPECT_EQ(Ids(TabCycle(page, c.order)), Ids(c.order));
        if (c.page == WizardPage::Welcome) {
            // Shift+Tab goes the other way round.
            ASSERT_TRUE(TabTo(page, IDC_INSTALL_NOW));
            wizard_.Key(page, VK_TAB, kShift);
            EXPECT_EQ(wizard_.FocusedId(page), IDC_CUSTOM);
            wizard_.Key(page, VK_TAB, kShift);
            EXPECT_EQ(wizard_.FocusedId(page), IDC_REQUIREMENT);
        }
        if (c.page != WizardPage::Welcome) {
            wizard_.Click(page, IDC_BACK);  // back to the welcome page for the next case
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
    ASSERT_TRUE(TabTo(welcome, IDC_WELCOME_PATH_LABEL));
    wizard_.Key(welcome, VK_RETURN);
    EXPECT_TRUE(wizard_.IsVisible(welcome, IDC_WELCOME_PATH_EDIT));
    EXPECT_FALSE(wizard_.IsVisible(welcome, IDC_WELCOME_PATH_LABEL));
    EXPECT_EQ(wizard_.FocusedId(welcome), IDC_WELCOME_PATH_EDIT);
    wizard_.Key(welcome, VK_HOME, kShift);
    wizard_.Type(welcome, target_ + L"\\Old");
    wizard_.Key(welcome, VK_ESCAPE);
    ASSERT_NE(wizard_.CurrentPage(), nullptr) << "Escape in the edit must not cancel the page";
    EXPECT_TRUE(wizard_.IsVisible(welcome, IDC_WELCOME_PATH_LABEL));
    EXPECT_FALSE(wizard_.IsVisible(welcome, IDC_WELCOME_PATH_EDIT));
    EXPECT_EQ(wizard_.FocusedId(welcome), IDC_WELCOME_PATH_LABEL);
    EXPECT_EQ(wizard_.ReadText(welcome, IDC_WELCOME_PATH_LABEL), target_ + L"\\Old");
    wizard_.Key(welcome, VK_F2);
    EXPECT_EQ(wizard_.FocusedId(welcome), IDC_WELCOME_PATH_EDIT);
    for (int i = 0; i < 4; ++i) wizard_.Key(welcome, VK_BACK);
    EXPECT_EQ(wizard_.ReadText(welcome, IDC_WELCOME_PATH_EDIT), target_);

    // The tick by Space, then Customize by its mnemonic.
    ASSERT_TRUE(TabTo(welcome, IDC_LICENSE_TICK));
    wizard_.Key(welcome, VK_SPACE);
    wizard_.Key(welcome, 'C', kAlt);
    HWND components = wizard_.WaitFor(WizardPage::Components);
    ASSERT_NE(components, nullptr) << DiagnosticLog();
    EXPECT_EQ(wizard_.ReadText(components, IDC_FEATURE_PATH_LABEL), target_);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(wizard_.ReadText(components, IDC_COMPONENT_TEXT_FIRST + row).find(kInstalledNote), std::wstring::npos)
            << "row " << row << " says it is installed before anything is";

    // The first row cannot be deselected; the third (not selected) is selected by Space.
    ASSERT_TRUE(TabTo(components, IDC_COMPONENT_BUTTON_FIRST));
    wizard_.Key(components, VK_SPACE);
    ASSERT_TRUE(TabTo(components, IDC_COMPONENT_BUTTON_FIRST + 2));
    wizard_.Key(components, VK_SPACE);
    wizard_.Key(components, 'I', kAlt);

    HWND finish = wizard_.WaitFor(WizardPage::Finish, 180000);
    ASSERT_NE(finish, nullptr) << DiagnosticLog();
    std::vector<int> finishOrder{IDC_WORKSPACE_MODERN, IDC_WORKSPACE_CLASSIC, IDC_NEXT};
    EXPECT_EQ(Ids(TabCycle(finish, finishOrder)), Ids(finishOrder));
    EXPECT_EQ(wizard_.ReadText(finish, IDC_WORKSPACE_MODERN), L"&Modern workspace");
    EXPECT_EQ(wizard_.ReadText(finish, IDC_WORKSPACE_CLASSIC), L"C&lassic workspace");
    EXPECT_EQ(wizard_.ReadText(finish, IDC_NEXT), L"&Finish");
    // Enter on the focused Classic option chooses it (its mark moves) and keeps the page.
    ASSERT_TRUE(TabTo(finish, IDC_WORKSPACE_CLASSIC));
    std::vector<DWORD> classicBefore = SettledPixels(finish, IDC_WORKSPACE_CLASSIC);
    wizard_.Key(finish, VK_RETURN);
    ASSERT_EQ(wizard_.CurrentPage(), finish) << "Enter on an option finished the page";
    EXPECT_NE(SettledPixels(finish, IDC_WORKSPACE_CLASSIC), classicBefore) << "the chosen option shows no mark";
    EXPECT_NE(DiagnosticLog().find("finish page: picture 188"), std::string::npos) << DiagnosticLog();
    wizard_.Key(finish, 'F', kAlt);
    EXPECT_EQ(wizard_.WaitForExit(), 0u) << DiagnosticLog();

    EXPECT_NE(GetFileAttributesW((target_ + L"\\tolv.exe").c_str()), INVALID_FILE_ATTRIBUTES) << DiagnosticLog();
    auto installedCheck = [this](const wchar_t* section) {
        return GetPrivateProfileIntW(section, L"check", -1, (target_ + L"\\Setup.ini").c_str());
    };
    EXPECT_EQ(installedCheck(L"sub1"), 1u) << "the first component stays selected";
    EXPECT_EQ(installedCheck(L"sub3"), 1u);
    EXPECT_EQ(GetPrivateProfileIntW(L"SETUP", L"CLASSIC", -1, (target_ + L"\\Setup.ini").c_str()), 1u)
        << "the workspace chosen by Enter";
    EXPECT_GE(journal_.IndexOf(L"samples_setup.exe"), 0);

    // Installed: the next run opens the maintenance page; Back is disabled there.
    ASSERT_TRUE(Start());
    HWND maintenance = wizard_.WaitFor(WizardPage::Maintenance);
    ASSERT_NE(maintenance, nullptr) << DiagnosticLog();
    std::vector<int> maintenanceOrder{IDC_CHANGE, IDC_REINSTALL, IDC_REMOVE, IDC_NEXT, IDCANCEL};
    EXPECT_EQ(Ids(TabCycle(maintenance, maintenanceOrder)), Ids(maintenanceOrder));
    struct Named {
        int id;
        const wchar_t* text;
    } texts[] = {{IDC_CHANGE, L"&Change the installed components"},
                 {IDC_REINSTALL, L"&Install again"},
                 {IDC_REMOVE, L"&Remove Tolvera 2019"},
                 {IDC_BACK, L"< &Back"},
                 {IDC_NEXT, L"&Next >"},
                 {IDCANCEL, L"Cancel"}};
    for (const Named& named : texts) EXPECT_EQ(wizard_.ReadText(maintenance, named.id), named.text) << named.id;

    // Change: the page speaks of the components alone, an installed one says it stays (Space
    // leaves it chosen), and a cancelled change says the product is still installed.
    wizard_.Key(maintenance, 'C', kAlt);
    wizard_.Key(maintenance, 'N', kAlt);
    HWND change = wizard_.WaitFor(WizardPage::Components);
    ASSERT_NE(change, nullptr) << DiagnosticLog();
    EXPECT_EQ(wizard_.ReadText(change, IDC_TEXT_1032), L"Change the Installed Components");
    EXPECT_EQ(wizard_.ReadText(change, IDC_PAGE_NOTE).find(L"destination"), std::wstring::npos);
    EXPECT_EQ(wizard_.ReadText(change, IDC_PAGE_NOTE).find(L"folder"), std::wstring::npos);
    for (int row = 0; row < 3; ++row)  // all three were installed
        EXPECT_NE(wizard_.ReadText(change, IDC_COMPONENT_TEXT_FIRST + row).find(kInstalledNote), std::wstring::npos) << row;
    wizard_.Key(change, VK_ESCAPE);
    HWND failure = wizard_.WaitFor(WizardPage::Failure);
    ASSERT_NE(failure, nullptr) << DiagnosticLog();
    std::wstring advice = wizard_.ReadText(failure, IDC_PAGE_NOTE);
    EXPECT_NE(advice.find(L"still installed"), std::wstring::npos) << ToUtf8(advice);
    EXPECT_EQ(advice.find(L"to install"), std::wstring::npos) << ToUtf8(advice);
    EXPECT_EQ(wizard_.CancelAll(), 1602u);
}

// A page reached by keyboard shows its focus at once: the focused control's mark goes when Tab
// takes the focus away (without the mark the control would look the same either way).
TEST_F(AccessibilityTest, APageOpenedByAKeyShowsItsFocusMarkFromTheStart) {
    ASSERT_TRUE(Start());
    HWND welcome = wizard_.WaitFor(WizardPage::Welcome);
    ASSERT_NE(welcome, nullptr) << DiagnosticLog();
    struct Case {
        const char* name;
        WORD letter;
        WizardPage then;
    } cases[] = {{"Alt+C to the component page", 'C', WizardPage::Components}, {"Alt+B back to the welcome page", 'B', WizardPage::Welcome}};
    HWND page = welcome;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wizard_.Key(page, c.letter, kAlt);
        ASSERT_TRUE(WindowFinder::WaitUntilGone(page, 20000));
        page = wizard_.WaitFor(c.then);
        ASSERT_NE(page, nullptr) << DiagnosticLog();
        Sleep(300);
        int focused = wizard_.FocusedId(page);
        ASSERT_NE(focused, 0);
        std::vector<DWORD> withFocus = SettledPixels(page, focused);
        wizard_.Key(page, VK_TAB);
        ASSERT_NE(wizard_.FocusedId(page), focused);
        EXPECT_NE(SettledPixels(page, focused), withFocus) << "control " << focused << " showed no mark";
    }
    EXPECT_EQ(wizard_.CancelAll(), 1602u);
}

// The licence tick's caption shows its Alt letter once Alt is pressed, and Alt+A ticks it.
TEST_F(AccessibilityTest, TheLicenceTicksLetterIsUnderlinedInItsCaptionAndTicksIt) {
    ASSERT_TRUE(Start());
    HWND welcome = wizard_.WaitFor(WizardPage::Welcome);
    ASSERT_NE(welcome, nullptr) << DiagnosticLog();
    Sleep(300);
    std::vector<DWORD> caption = SettledPixels(welcome, IDC_TEXT_1042);
    std::vector<DWORD> tick = SettledPixels(welcome, IDC_LICENSE_TICK);
    wizard_.Key(welcome, 'A', kAlt);
    EXPECT_NE(SettledPixels(welcome, IDC_TEXT_1042), caption) << "no underline in the tick's caption";
    EXPECT_NE(SettledPixels(welcome, IDC_LICENSE_TICK), tick) << "Alt+A did not tick the licence";
    EXPECT_EQ(wizard_.ReadText(welcome, IDC_TEXT_1042), L"I &accept the terms of the");
    EXPECT_EQ(wizard_.CancelAll(), 1602u);
}

// The licence opens at its top with nothing selected, and stays so when Tab reaches it; the
// two options are one group that the arrow keys choose in.
TEST_F(AccessibilityTest, TheLicenceOpensAtItsTopAndTheArrowsChooseItsOption) {
    ASSERT_TRUE(Start());
    HWND welcome = wizard_.WaitFor(WizardPage::Welcome);
    ASSERT_NE(welcome, nullptr) << DiagnosticLog();
    wizard_.Click(welcome, IDC_LICENSE_LINK);
    HWND licence = wizard_.WaitFor(WizardPage::Licence);
    ASSERT_NE(licence, nullptr) << DiagnosticLog();
    HWND agreement = GetDlgItem(licence, IDC_RICHEDIT_LICENSE);
    auto selection = [agreement] {
        DWORD_PTR packed = 0xFFFFFFFF;
        SendMessageTimeoutW(agreement, EM_GETSEL, 0, 0, SMTO_ABORTIFHUNG, 5000, &packed);
        return std::to_string(LOWORD(packed)) + "-" + std::to_string(HIWORD(packed));
    };
    auto firstLine = [agreement] {
        DWORD_PTR line = 99;
        SendMessageTimeoutW(agreement, EM_GETFIRSTVISIBLELINE, 0, 0, SMTO_ABORTIFHUNG, 5000, &line);
        return static_cast<int>(line);
    };
    EXPECT_EQ(selection(), "0-0");
    EXPECT_EQ(firstLine(), 0);
    ASSERT_TRUE(TabTo(licence, IDC_RICHEDIT_LICENSE));
    EXPECT_EQ(selection(), "0-0") << "the focus selected the licence";
    EXPECT_EQ(firstLine(), 0);

    ASSERT_TRUE(TabTo(licence, IDC_DECLINE));
    EXPECT_FALSE(wizard_.IsEnabled(licence, IDC_NEXT));
    wizard_.Key(licence, VK_UP);
    EXPECT_EQ(wizard_.FocusedId(licence), IDC_ACCEPT);
    EXPECT_TRUE(wizard_.IsEnabled(licence, IDC_NEXT)) << "the arrow moved without choosing";
    wizard_.Key(licence, VK_DOWN);
    EXPECT_EQ(wizard_.FocusedId(licence), IDC_DECLINE);
    EXPECT_FALSE(wizard_.IsEnabled(licence, IDC_NEXT));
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
        ASSERT_TRUE(TabTo(welcome, IDC_REQUIREMENT));
        wizard_.Key(welcome, c.key);
        WindowQuery query;
        query.caption = wizard_.ReadText(welcome, IDC_REQUIREMENT);
        query.processId = wizard_.ProcessId();
        HWND information = WindowFinder::WaitFor(query, 20000);
        ASSERT_NE(information, nullptr) << "no requirements window";
        PostMessageW(information, WM_CLOSE, 0, 0);
        ASSERT_TRUE(WindowFinder::WaitUntilGone(information, 20000));
        ASSERT_EQ(wizard_.CurrentPage(), welcome) << "the page must stay";

        // The licence link opens the licence page; its Back (by mnemonic) returns.
        ASSERT_TRUE(TabTo(welcome, IDC_LICENSE_LINK));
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
        {WizardPage::Welcome, IDC_CUSTOM, L"&Customize"},
        {WizardPage::Welcome, IDC_INSTALL_NOW, L"&Install"},
        {WizardPage::Welcome, IDC_WELCOME_BROWSE, L"B&rowse..."},
        {WizardPage::Welcome, IDCANCEL, L"Cancel"},
        {WizardPage::Welcome, IDC_LICENSE_TICK, L"I &accept the terms of the License Agreement"},
        {WizardPage::Licence, IDC_ACCEPT, L"I &accept the terms of the License Agreement"},
        {WizardPage::Licence, IDC_DECLINE, L"I &do not accept the terms of the License Agreement"},
        {WizardPage::Licence, IDC_BACK, L"< &Back"},
        {WizardPage::Licence, IDC_NEXT, L"&Install"},
        {WizardPage::Licence, IDCANCEL, L"Cancel"},
        {WizardPage::Components, IDC_COMPONENT_BUTTON_FIRST, L"Drawing converter"},
        {WizardPage::Components, IDC_COMPONENT_BUTTON_FIRST + 1, L"Symbol library"},
        {WizardPage::Components, IDC_COMPONENT_BUTTON_FIRST + 2, L"Sample drawings"},
        {WizardPage::Components, IDC_FEATURE_BROWSE, L"B&rowse..."},
        {WizardPage::Components, IDC_LICENSE_TICK, L"I &accept the terms of the License Agreement"},
        {WizardPage::Components, IDC_BACK, L"< &Back"},
        {WizardPage::Components, IDC_NEXT, L"&Install"},
        {WizardPage::Components, IDCANCEL, L"Cancel"},
    };
    ASSERT_TRUE(Start());
    HWND welcome = wizard_.WaitFor(WizardPage::Welcome);
    ASSERT_NE(welcome, nullptr) << DiagnosticLog();
    for (WizardPage page : {WizardPage::Welcome, WizardPage::Licence, WizardPage::Components}) {
        SCOPED_TRACE(PageName(page));
        if (page == WizardPage::Licence) wizard_.Click(welcome, IDC_LICENSE_LINK);
        if (page == WizardPage::Components) wizard_.Click(welcome, IDC_CUSTOM);
        HWND shown = page == WizardPage::Welcome ? welcome : wizard_.WaitFor(page);
        ASSERT_NE(shown, nullptr) << DiagnosticLog();
        for (const Case& c : cases) {
            if (c.page != page) continue;
            EXPECT_EQ(wizard_.ReadText(shown, c.id), c.text) << "control " << c.id;
        }
        if (page != WizardPage::Welcome) {
            wizard_.Click(shown, IDC_BACK);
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
    ASSERT_EQ(wizard_.FocusedId(welcome), IDC_INSTALL_NOW);
    std::vector<DWORD> installBeforeKeys = SettledPixels(welcome, IDC_INSTALL_NOW);
    std::vector<DWORD> cancelUnfocused = SettledPixels(welcome, IDCANCEL);

    wizard_.Key(welcome, VK_TAB);
    ASSERT_EQ(wizard_.FocusedId(welcome), IDCANCEL);
    EXPECT_NE(SettledPixels(welcome, IDCANCEL), cancelUnfocused) << "the focused picture button shows its mark";
    EXPECT_EQ(SettledPixels(welcome, IDC_INSTALL_NOW), installBeforeKeys)
        << "Install without the focus looks as it did with the focus before any key";

    wizard_.Key(welcome, VK_TAB, kShift);
    ASSERT_EQ(wizard_.FocusedId(welcome), IDC_INSTALL_NOW);
    EXPECT_EQ(SettledPixels(welcome, IDCANCEL), cancelUnfocused) << "the mark leaves with the focus";
    EXPECT_NE(SettledPixels(welcome, IDC_INSTALL_NOW), installBeforeKeys) << "the focused Install shows its mark now";

    // The other kinds of control show theirs too: the path label and the tick.
    std::vector<DWORD> tickUnfocused = SettledPixels(welcome, IDC_LICENSE_TICK);
    ASSERT_TRUE(TabTo(welcome, IDC_LICENSE_TICK));
    EXPECT_NE(SettledPixels(welcome, IDC_LICENSE_TICK), tickUnfocused) << "the focused tick shows its mark";
    std::vector<DWORD> pathUnfocused = SettledPixels(welcome, IDC_WELCOME_PATH_LABEL);
    ASSERT_TRUE(TabTo(welcome, IDC_WELCOME_PATH_LABEL));
    EXPECT_NE(SettledPixels(welcome, IDC_WELCOME_PATH_LABEL), pathUnfocused) << "the focused path label shows its mark";

    EXPECT_EQ(wizard_.CancelAll(), 1602u);
}
}  // namespace
