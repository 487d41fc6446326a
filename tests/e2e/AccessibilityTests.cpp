// The wizard for a keyboard-only user and a screen-reader user: the order in which Tab reaches
// each page's controls, an installation made with the keyboard alone, the window texts that
// name the picture controls, the focus mark that appears only once a key is pressed, and what
// a screen reader reads from each owner-drawn control's accessible object.
// Setup.exe on a copy of the sample medium; every key goes through SendInput.
#include <windows.h>
#include <commctrl.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ComInitialization.h"
#include "framework/UniqueResource.h"
#include "pages/PageIds.h"
#include "RealInput.h"
#include "SampleMediumTest.h"
#include "ScreenPixels.h"
#include "WindowFinder.h"
#include "texts/ExitCodes.h"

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

// What a screen reader reads from a control's accessible object, asked from this process as a
// screen reader asks: through the window's WM_GETOBJECT.
struct AccessibleFacts {
    bool found = false;
    LONG role = 0;
    LONG state = 0;
    std::wstring name, value, description, shortcut, action;
};

std::wstring Text(HRESULT (STDMETHODCALLTYPE IAccessible::*property)(VARIANT, BSTR*), IAccessible* object) {
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    UniqueBstr text;
    if ((object->*property)(self, text.Put()) != S_OK || !text) return std::wstring();
    return std::wstring(text.Get(), SysStringLen(text.Get()));
}

LONG Number(HRESULT (STDMETHODCALLTYPE IAccessible::*property)(VARIANT, VARIANT*), IAccessible* object) {
    VARIANT self, result;
    VariantInit(&self);
    VariantInit(&result);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    if (FAILED((object->*property)(self, &result)) || result.vt != VT_I4) return -1;
    return result.lVal;
}

UniqueComPointer<IAccessible> AccessibleOf(HWND control) {
    UniqueComPointer<IAccessible> object;
    AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                               reinterpret_cast<void**>(object.Put()));
    return object;
}

AccessibleFacts ReadAccessible(HWND control) {
    AccessibleFacts facts;
    UniqueComPointer<IAccessible> object = AccessibleOf(control);
    if (!object) return facts;
    facts.found = true;
    facts.role = Number(&IAccessible::get_accRole, object.Get());
    facts.state = Number(&IAccessible::get_accState, object.Get());
    facts.name = Text(&IAccessible::get_accName, object.Get());
    facts.value = Text(&IAccessible::get_accValue, object.Get());
    facts.description = Text(&IAccessible::get_accDescription, object.Get());
    facts.shortcut = Text(&IAccessible::get_accKeyboardShortcut, object.Get());
    facts.action = Text(&IAccessible::get_accDefaultAction, object.Get());
    return facts;
}

bool DoDefaultAction(HWND control) {
    UniqueComPointer<IAccessible> object = AccessibleOf(control);
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    return object && object->accDoDefaultAction(self) == S_OK;
}

// The page hears of a default action after the call returns: wait for the state it leads to.
bool WaitUntilChecked(HWND control, bool checked) {
    return WaitUntil([&] { return ((ReadAccessible(control).state & STATE_SYSTEM_CHECKED) != 0) == checked; }, 5000, 100);
}

// Whether the program told a screen reader that a control's state changed: the state-change
// events of one window, hooked from this process as a screen reader hooks them.
class StateChangeWatch {
public:
    StateChangeWatch(DWORD processId, HWND window) {
        watched_ = window;
        seen_ = false;
        hook_ = SetWinEventHook(EVENT_OBJECT_STATECHANGE, EVENT_OBJECT_STATECHANGE, nullptr, OnEvent, processId, 0,
                                WINEVENT_OUTOFCONTEXT);
    }
    ~StateChangeWatch() {
        if (hook_) UnhookWinEvent(hook_);
    }
    // The events arrive as messages to this thread.
    bool WaitUntilSeen(DWORD timeoutMs) {
        DWORD start = GetTickCount();
        while (!seen_ && GetTickCount() - start < timeoutMs) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        }
        return seen_;
    }

private:
    static void CALLBACK OnEvent(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD, DWORD) {
        if (window == watched_ && object == OBJID_CLIENT && child == CHILDID_SELF) seen_ = true;
    }
    static HWND watched_;
    static bool seen_;
    HWINEVENTHOOK hook_ = nullptr;
};
HWND StateChangeWatch::watched_ = nullptr;
bool StateChangeWatch::seen_ = false;

enum class Checked { NotApplicable, Yes, No };

// One control as a screen reader must find it.
struct AccessibleCase {
    WizardPage page;
    int id;
    LONG role;
    const wchar_t* name;
    Checked checked;
    const wchar_t* shortcut;
    const wchar_t* description;
    const wchar_t* action;
};

void ExpectAccessible(HWND page, const AccessibleCase& c) {
    SCOPED_TRACE(testing::Message() << PageName(c.page) << ", control " << c.id);
    AccessibleFacts facts = ReadAccessible(GetDlgItem(page, c.id));
    ASSERT_TRUE(facts.found);
    EXPECT_EQ(facts.role, c.role);
    EXPECT_EQ(facts.name, c.name);
    EXPECT_EQ(facts.shortcut, c.shortcut);
    EXPECT_EQ(facts.description, c.description);
    EXPECT_EQ(facts.action, c.action);
    EXPECT_EQ((facts.state & STATE_SYSTEM_UNAVAILABLE) != 0, !IsWindowEnabled(GetDlgItem(page, c.id)));
    if (c.checked != Checked::NotApplicable) {
        EXPECT_EQ((facts.state & STATE_SYSTEM_CHECKED) != 0, c.checked == Checked::Yes);
    }
    if (c.role == ROLE_SYSTEM_LINK) {
        EXPECT_NE(facts.state & STATE_SYSTEM_LINKED, 0);
    }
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
    EXPECT_EQ(wizard_.CancelAll(), DWORD{kExitUserCancelled});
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
    // A long burst of typed characters may still be in the page's queue when the key's round
    // trip returns: wait for the page to reach the Escape.
    EXPECT_TRUE(WaitUntil([&] { return wizard_.IsVisible(welcome, IDC_WELCOME_PATH_LABEL); }, 2000))
        << "the path label did not come back after Escape";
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
    EXPECT_EQ(wizard_.CancelAll(), DWORD{kExitUserCancelled});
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
        int focused = wizard_.FocusedId(page);
        ASSERT_NE(focused, 0);
        std::vector<DWORD> withFocus = SettledPixels(page, focused);
        wizard_.Key(page, VK_TAB);
        ASSERT_NE(wizard_.FocusedId(page), focused);
        EXPECT_NE(SettledPixels(page, focused), withFocus) << "control " << focused << " showed no mark";
    }
    EXPECT_EQ(wizard_.CancelAll(), DWORD{kExitUserCancelled});
}

// The licence tick's caption shows its Alt letter once Alt is pressed, and Alt+A ticks it.
TEST_F(AccessibilityTest, TheLicenceTicksLetterIsUnderlinedInItsCaptionAndTicksIt) {
    ASSERT_TRUE(Start());
    HWND welcome = wizard_.WaitFor(WizardPage::Welcome);
    ASSERT_NE(welcome, nullptr) << DiagnosticLog();
    std::vector<DWORD> caption = SettledPixels(welcome, IDC_TEXT_1042);
    std::vector<DWORD> tick = SettledPixels(welcome, IDC_LICENSE_TICK);
    wizard_.Key(welcome, 'A', kAlt);
    EXPECT_NE(SettledPixels(welcome, IDC_TEXT_1042), caption) << "no underline in the tick's caption";
    EXPECT_NE(SettledPixels(welcome, IDC_LICENSE_TICK), tick) << "Alt+A did not tick the licence";
    EXPECT_EQ(wizard_.ReadText(welcome, IDC_TEXT_1042), L"I &accept the terms of the");
    EXPECT_EQ(wizard_.CancelAll(), DWORD{kExitUserCancelled});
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
    EXPECT_EQ(wizard_.CancelAll(), DWORD{kExitUserCancelled});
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
    EXPECT_EQ(wizard_.CancelAll(), DWORD{kExitUserCancelled});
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
    EXPECT_EQ(wizard_.CancelAll(), DWORD{kExitUserCancelled});
}

TEST_F(AccessibilityTest, FocusMarkAppearsOnlyOnceAKeyIsPressed) {
    ASSERT_TRUE(Start());
    HWND welcome = wizard_.WaitFor(WizardPage::Welcome);
    ASSERT_NE(welcome, nullptr) << DiagnosticLog();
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

    EXPECT_EQ(wizard_.CancelAll(), DWORD{kExitUserCancelled});
}

TEST_F(AccessibilityTest, ScreenReaderReadsTheKindStateAndDescriptionOfEveryOwnerDrawnControl) {
    // The pages as they open, before any choice: the licence not accepted, the components as
    // Setup.ini selects them, the modern workspace, removal offered first.
    const wchar_t* accept = L"I accept the terms of the License Agreement";
    const wchar_t* decline = L"I do not accept the terms of the License Agreement";
    const AccessibleCase cases[] = {
        {WizardPage::Welcome, IDC_LICENSE_TICK, ROLE_SYSTEM_CHECKBUTTON, accept, Checked::No, L"Alt+A", L"", L"Check"},
        {WizardPage::Welcome, IDC_LICENSE_LINK, ROLE_SYSTEM_LINK, L"License Agreement", Checked::No, L"", L"", L"Jump"},
        {WizardPage::Welcome, IDC_REQUIREMENT, ROLE_SYSTEM_LINK, L"System requirements", Checked::No, L"", L"", L"Jump"},
        {WizardPage::Licence, IDC_ACCEPT, ROLE_SYSTEM_RADIOBUTTON, accept, Checked::No, L"Alt+A", L"", L"Check"},
        {WizardPage::Licence, IDC_DECLINE, ROLE_SYSTEM_RADIOBUTTON, decline, Checked::Yes, L"Alt+D", L"", L"Check"},
        {WizardPage::Licence, IDC_REQUIREMENT, ROLE_SYSTEM_LINK, L"System requirements", Checked::No, L"", L"", L"Jump"},
        {WizardPage::Components, IDC_COMPONENT_BUTTON_FIRST, ROLE_SYSTEM_CHECKBUTTON, L"Drawing converter", Checked::Yes,
         L"", L"Converts drawings of other CAD programs.", L"Uncheck"},
        {WizardPage::Components, IDC_COMPONENT_BUTTON_FIRST + 1, ROLE_SYSTEM_CHECKBUTTON, L"Symbol library",
         Checked::Yes, L"", L"Standard symbols for mechanical and electrical drawings.", L"Uncheck"},
        {WizardPage::Components, IDC_COMPONENT_BUTTON_FIRST + 2, ROLE_SYSTEM_CHECKBUTTON, L"Sample drawings",
         Checked::No, L"", L"Example drawings to learn from.", L"Check"},
        {WizardPage::Components, IDC_LICENSE_LINK, ROLE_SYSTEM_LINK, L"License Agreement", Checked::No, L"", L"", L"Jump"},
        {WizardPage::Finish, IDC_WORKSPACE_MODERN, ROLE_SYSTEM_RADIOBUTTON, L"Modern workspace", Checked::Yes, L"Alt+M",
         L"", L"Check"},
        {WizardPage::Finish, IDC_WORKSPACE_CLASSIC, ROLE_SYSTEM_RADIOBUTTON, L"Classic workspace", Checked::No,
         L"Alt+L", L"", L"Check"},
        {WizardPage::Maintenance, IDC_CHANGE, ROLE_SYSTEM_RADIOBUTTON, L"Change the installed components", Checked::No,
         L"Alt+C", L"Add or remove optional components of Tolvera 2019.", L"Check"},
        {WizardPage::Maintenance, IDC_REINSTALL, ROLE_SYSTEM_RADIOBUTTON, L"Install again", Checked::No, L"Alt+I",
         L"Repair the installation: every file and setting is installed again.", L"Check"},
        {WizardPage::Maintenance, IDC_REMOVE, ROLE_SYSTEM_RADIOBUTTON, L"Remove Tolvera 2019", Checked::Yes, L"Alt+R",
         L"Remove Tolvera 2019 and its settings from this computer.", L"Check"},
    };
    auto expectPage = [&](WizardPage page, HWND window) {
        for (const AccessibleCase& c : cases)
            if (c.page == page) ExpectAccessible(window, c);
    };
    ComInitialization com(ComInitialization::SingleThreaded);
    SetEnvironmentVariableW(L"TOLV_STUB_SLEEP_TOLV_HELP", L"3000");  // the progress page stays a while
    ASSERT_TRUE(Start());
    HWND welcome = wizard_.WaitFor(WizardPage::Welcome);
    ASSERT_NE(welcome, nullptr) << DiagnosticLog();
    wizard_.SetText(welcome, IDC_WELCOME_PATH_EDIT, target_);
    expectPage(WizardPage::Welcome, welcome);
    // The path edit is named by its caption, not by the path it replaces.
    AccessibleFacts pathEdit = ReadAccessible(GetDlgItem(welcome, IDC_WELCOME_PATH_EDIT));
    EXPECT_EQ(pathEdit.name, L"Destination folder:");
    EXPECT_EQ(pathEdit.value, target_);

    // The licence page; its picture has no name. The default action chooses an option. An
    // object of the closed welcome page no longer answers for a control that is gone.
    UniqueComPointer<IAccessible> closedTick = AccessibleOf(GetDlgItem(welcome, IDC_LICENSE_TICK));
    ASSERT_TRUE(closedTick);
    wizard_.Click(welcome, IDC_LICENSE_LINK);
    HWND licence = wizard_.WaitFor(WizardPage::Licence);
    ASSERT_NE(licence, nullptr) << DiagnosticLog();
    EXPECT_EQ(Number(&IAccessible::get_accRole, closedTick.Get()), -1) << "the closed page's tick still answers";
    expectPage(WizardPage::Licence, licence);
    EXPECT_EQ(ReadAccessible(GetDlgItem(licence, IDC_LICENSE_BACKDROP)).name, L"");
    ASSERT_TRUE(DoDefaultAction(GetDlgItem(licence, IDC_ACCEPT)));
    EXPECT_TRUE(WaitUntilChecked(GetDlgItem(licence, IDC_ACCEPT), true));
    EXPECT_TRUE(WaitUntilChecked(GetDlgItem(licence, IDC_DECLINE), false));
    EXPECT_TRUE(wizard_.IsEnabled(licence, IDC_NEXT));
    wizard_.Click(licence, IDC_BACK);

    // Back on the welcome page the tick reads as accepted; Space takes it back (and says so to a
// screen reader) and gives it again.
    welcome = wizard_.WaitFor(WizardPage::Welcome);
    ASSERT_NE(welcome, nullptr) << DiagnosticLog();
    HWND tick = GetDlgItem(welcome, IDC_LICENSE_TICK);
    EXPECT_TRUE(WaitUntilChecked(tick, true));
    EXPECT_EQ(ReadAccessible(tick).action, L"Uncheck");
    ASSERT_TRUE(TabTo(welcome, IDC_LICENSE_TICK));
    EXPECT_NE(ReadAccessible(tick).state & STATE_SYSTEM_FOCUSED, 0);
    {
        StateChangeWatch watch(wizard_.ProcessId(), tick);
        wizard_.Key(welcome, VK_SPACE);
        EXPECT_TRUE(watch.WaitUntilSeen(5000)) << "no state-change event for the tick";
    }
    EXPECT_TRUE(WaitUntilChecked(tick, false));
    wizard_.Key(welcome, VK_SPACE);
    EXPECT_TRUE(WaitUntilChecked(tick, true));

    // The component rows, with their descriptions; the row placeholders are not there to read.
    wizard_.Click(welcome, IDC_CUSTOM);
    HWND components = wizard_.WaitFor(WizardPage::Components);
    ASSERT_NE(components, nullptr) << DiagnosticLog();
    expectPage(WizardPage::Components, components);
    EXPECT_EQ(ReadAccessible(GetDlgItem(components, IDC_FEATURE_PATH_EDIT)).name, L"Destination folder:");
    for (int placeholder : {IDC_ROW_BUTTON_PLACE, IDC_ROW_TEXT_PLACE, IDC_SECOND_ROW_PLACE})
        EXPECT_FALSE(wizard_.IsVisible(components, placeholder)) << placeholder;
    HWND third = GetDlgItem(components, IDC_COMPONENT_BUTTON_FIRST + 2);
    ASSERT_TRUE(DoDefaultAction(third));
    EXPECT_TRUE(WaitUntilChecked(third, true));
    wizard_.Click(components, IDC_NEXT);

    // The progress bar: named by its caption, its value the share done.
    HWND progress = wizard_.WaitFor(WizardPage::Progress);
    ASSERT_NE(progress, nullptr) << DiagnosticLog();
    HWND bar = GetDlgItem(progress, IDC_PROGRESS);
    AccessibleFacts barFacts;
    std::wstring expectedValue;
    for (int attempt = 0; attempt < 20 && (expectedValue.empty() || barFacts.value != expectedValue); ++attempt) {
        LRESULT before = SendMessageW(bar, PBM_GETPOS, 0, 0);
        barFacts = ReadAccessible(bar);
        LRESULT upper = SendMessageW(bar, PBM_GETRANGE, FALSE, 0);
        if (SendMessageW(bar, PBM_GETPOS, 0, 0) == before && upper > 0)
            expectedValue = std::to_wstring(MulDiv(static_cast<int>(before), 100, static_cast<int>(upper))) + L"%";
    }
    EXPECT_EQ(barFacts.role, ROLE_SYSTEM_PROGRESSBAR);
    EXPECT_EQ(barFacts.name, L"Overall progress...");
    EXPECT_EQ(barFacts.value, expectedValue);
    EXPECT_NE(barFacts.state & STATE_SYSTEM_READONLY, 0);

    // The workspace options read the choice, and follow it.
    HWND finish = wizard_.WaitFor(WizardPage::Finish, 180000);
    ASSERT_NE(finish, nullptr) << DiagnosticLog();
    expectPage(WizardPage::Finish, finish);
    ASSERT_TRUE(DoDefaultAction(GetDlgItem(finish, IDC_WORKSPACE_CLASSIC)));
    EXPECT_TRUE(WaitUntilChecked(GetDlgItem(finish, IDC_WORKSPACE_CLASSIC), true));
    EXPECT_TRUE(WaitUntilChecked(GetDlgItem(finish, IDC_WORKSPACE_MODERN), false));
    wizard_.Press(finish, IDC_NEXT);
    EXPECT_EQ(wizard_.WaitForExit(), 0u) << DiagnosticLog();

    // Installed: the maintenance options with the line that describes each.
    ASSERT_TRUE(Start());
    HWND maintenance = wizard_.WaitFor(WizardPage::Maintenance);
    ASSERT_NE(maintenance, nullptr) << DiagnosticLog();
    expectPage(WizardPage::Maintenance, maintenance);
    ASSERT_TRUE(DoDefaultAction(GetDlgItem(maintenance, IDC_REINSTALL)));
    EXPECT_TRUE(WaitUntilChecked(GetDlgItem(maintenance, IDC_REINSTALL), true));
    EXPECT_TRUE(WaitUntilChecked(GetDlgItem(maintenance, IDC_REMOVE), false));
    EXPECT_EQ(wizard_.CancelAll(), DWORD{kExitUserCancelled});
}
}  // namespace
