// Setup.exe's wizard on the English and on the Chinese medium, driven through the same pages:
// wherever an English page shows a text of the page templates or of the medium's Setup.ini,
// the Chinese page shows that text's translation from the translation file; the licence is the
// medium's own.
#include "pages/PageIds.h"
#include "SampleProduct.h"
#include "TestSupport.h"
#include "TranslationFile.h"
#include "WindowFinder.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {
// One visible control of a page, copied out as plain text, because the English and the Chinese
// wizard run one after the other and are compared only when both have closed.
struct ShownControl {
    int id;
    std::wstring className;
    std::wstring text;
};

struct ShownPage {
    std::wstring caption;
    std::vector<ShownControl> controls;  // in the page's order
};

// The pages visited, each told apart by a control only it has, and how the run moves on.
enum class Step { Welcome, Licence, WelcomeAgain, Components, Failure };
// The entries are walked in order, so the control in next has to bring up the page of the entry
// below it. Both runs use the same table, and the position in it pairs an English page with its
// Chinese counterpart.
const struct {
    Step step;
    const char* name;
    // A window matches when it has the first set of controls and lacks the second. IDC_NEXT alone
    // would not single out the failure page: the finish page of a successful installation has it
    // too, and IDC_WORKSPACE_MODERN tells that one apart.
    std::vector<int> with, without;
    int next;  // the button pressed (or control clicked) to leave the page
    // True leaves the page through WindowFinder::PressButton, false through
    // WindowFinder::ClickControl; only the licence link on the first stop takes the former.
    bool click;
} kRoute[] = {
    {Step::Welcome, "welcome", {IDC_INSTALL_NOW}, {}, IDC_LICENSE_LINK, true},       // the licence link
    {Step::Licence, "licence", {IDC_ACCEPT}, {}, IDC_BACK, false},      // Back
    {Step::WelcomeAgain, "welcome", {IDC_INSTALL_NOW}, {}, IDC_CUSTOM, false},  // Customize
    {Step::Components, "components", {IDC_ROW_BUTTON_PLACE}, {}, IDCANCEL, false},
    {Step::Failure, "failure", {IDC_NEXT}, {IDC_BACK, IDC_WORKSPACE_MODERN}, IDC_NEXT, false},  // Finish
};

BOOL CALLBACK AddChild(HWND child, LPARAM data) {
    auto* page = reinterpret_cast<std::pair<HWND, ShownPage*>*>(data);
    // EnumChildWindows also reports the children of children, so the parent check keeps direct
    // children only. Hidden controls are left out because the user does not see their texts.
    if (GetParent(child) == page->first && IsWindowVisible(child))
        page->second->controls.push_back({GetDlgCtrlID(child), WindowFinder::ClassName(child), WindowFinder::Text(child)});
    // TRUE keeps the enumeration going; FALSE would cut the page's list short.
    return TRUE;
}

ShownPage ReadPage(HWND window) {
    ShownPage page{WindowFinder::Text(window), {}};
    std::pair<HWND, ShownPage*> data(window, &page);
    EnumChildWindows(window, AddChild, reinterpret_cast<LPARAM>(&data));
    return page;
}

// Runs a copy of the medium's Setup.exe along the route; the pages it showed, by route step.
std::vector<ShownPage> WalkTheWizard(const std::wstring& medium, const std::wstring& pageCaption) {
    std::vector<ShownPage> pages;
    TempFolder copy(L"language-medium");
    if (!CopyTree(medium, copy.Path())) {
        ADD_FAILURE() << "cannot copy " << ToUtf8(medium);
        return pages;
    }
    ChildProcess setup;
    if (!setup.Start(Quote(copy.File(L"Setup.exe")) + L" LOG=" + Quote(copy.File(L"diagnostic.log")))) {
        ADD_FAILURE() << "Setup.exe did not start";
        return pages;
    }
    for (const auto& stop : kRoute) {
        WindowQuery query;
        query.caption = pageCaption;
        query.className = L"#32770";
        query.processId = setup.Id();
        query.withControls = stop.with;
        query.withoutControls = stop.without;
        HWND window = WindowFinder::WaitFor(query, 60000);
        if (!window) {
            ADD_FAILURE() << "no " << stop.name << " page titled " << ToUtf8(pageCaption) << "\n" << ReadBytes(copy.File(L"diagnostic.log"));
            return pages;
        }
        if (!WindowFinder::WaitUntilPainted(window, 10000)) {
            ADD_FAILURE() << "the " << stop.name << " page did not finish its first paint";
            return pages;
        }
        pages.push_back(ReadPage(window));
        if (stop.click) WindowFinder::PressButton(window, stop.next);
        else WindowFinder::ClickControl(window, stop.next);
        WindowFinder::WaitUntilGone(window, 10000);
    }
    EXPECT_TRUE(setup.Wait(30000));
    return pages;
}

TEST(TranslatedWizardTest, ChinesePagesShowTheTranslationOfEveryEnglishTemplateText) {
    TranslationFile translation;
    ASSERT_TRUE(translation.Load(BuildFolder() + L"\\test-texts\\zh-cn.txt"));
    const std::wstring englishCaption = L"Tolvera 2019 Setup";
    std::optional<std::wstring> chineseCaption = translation.PageText(englishCaption);
    ASSERT_TRUE(chineseCaption.has_value());
    ASSERT_NE(*chineseCaption, englishCaption);

    std::vector<ShownPage> english = WalkTheWizard(MediumFolder(), englishCaption);
    ASSERT_EQ(english.size(), std::size(kRoute));
    std::vector<ShownPage> chinese = WalkTheWizard(BuildFolder() + L"\\medium-zh-cn", *chineseCaption);
    ASSERT_EQ(chinese.size(), std::size(kRoute));

    for (size_t p = 0; p < std::size(kRoute); ++p) {
        SCOPED_TRACE(kRoute[p].name);
        EXPECT_EQ(ToUtf8(chinese[p].caption), ToUtf8(*chineseCaption));
        ASSERT_EQ(chinese[p].controls.size(), english[p].controls.size());
        int compared = 0;
        for (size_t c = 0; c < english[p].controls.size(); ++c) {
            const ShownControl& en = english[p].controls[c];
            const ShownControl& zh = chinese[p].controls[c];
            ASSERT_EQ(zh.id, en.id);
            ASSERT_EQ(ToUtf8(zh.className), ToUtf8(en.className)) << "control " << en.id;
            // The Chinese licence names the agreement as the Chinese page does.
            if (en.id == IDC_RICHEDIT_LICENSE) {
                std::optional<std::wstring> title = translation.PageText(L"License Agreement");
                ASSERT_TRUE(title.has_value());
                EXPECT_NE(ToUtf8(zh.text), ToUtf8(en.text)) << "the English licence on the Chinese medium";
                EXPECT_NE(zh.text.find(*title), std::wstring::npos) << ToUtf8(zh.text);
                continue;
            }
            // Setup.ini's component names and descriptions are translated; what comes from
            // elsewhere (the destination) is the same on both media.
            std::optional<std::wstring> expected = translation.PageText(en.text);
            if (!expected) expected = translation.MediumText(en.text);
            if (en.text.empty() || !expected) {
                EXPECT_EQ(ToUtf8(zh.text), ToUtf8(en.text)) << "control " << en.id;
                continue;
            }
            EXPECT_EQ(ToUtf8(zh.text), ToUtf8(*expected)) << "control " << en.id << " (" << ToUtf8(en.text) << ")";
            ++compared;
        }
        EXPECT_GE(compared, 3) << "too few template texts on the page to compare";
    }
}
// The Chinese medium installs through its own wizard, and removes quietly again.
TEST(TranslatedWizardTest, ChineseMediumInstallsThroughItsWizard) {
    TranslationFile translation;
    ASSERT_TRUE(translation.Load(BuildFolder() + L"\\test-texts\\zh-cn.txt"));
    std::optional<std::wstring> caption = translation.PageText(L"Tolvera 2019 Setup");
    ASSERT_TRUE(caption.has_value());
    TempFolder copy(L"language-install");
    ASSERT_TRUE(CopyTree(BuildFolder() + L"\\medium-zh-cn", copy.Path()));
    const std::wstring target = copy.Path() + L"-Tolvera Target";
    const std::wstring log = copy.File(L"diagnostic.log");
    RemoveSampleProduct(target);

    ChildProcess setup;
    ASSERT_TRUE(setup.Start(Quote(copy.File(L"Setup.exe")) + L" LOG=" + Quote(log)));
    WindowQuery query;
    query.caption = *caption;
    query.className = L"#32770";
    query.processId = setup.Id();
    query.withControls = {IDC_INSTALL_NOW};
    HWND welcome = WindowFinder::WaitFor(query, 60000);
    ASSERT_NE(welcome, nullptr) << ReadBytes(log);
    ASSERT_TRUE(WindowFinder::WaitUntilPainted(welcome, 10000)) << "the welcome page did not finish its first paint";
    DWORD_PTR result = 0;
    SendMessageTimeoutW(GetDlgItem(welcome, IDC_WELCOME_PATH_EDIT), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(target.c_str()),
                        SMTO_ABORTIFHUNG, 5000, &result);
    WindowFinder::ClickControl(welcome, IDC_LICENSE_TICK);  // the licence tick
    WindowFinder::ClickControl(welcome, IDC_INSTALL_NOW);  // install now
    query.withControls = {IDC_WORKSPACE_MODERN};
    HWND finish = WindowFinder::WaitFor(query, 180000);
    ASSERT_NE(finish, nullptr) << ReadBytes(log);
    ASSERT_TRUE(WindowFinder::WaitUntilPainted(finish, 10000)) << "the finish page did not finish its first paint";
    WindowFinder::ClickControl(finish, IDC_NEXT);
    ASSERT_TRUE(setup.Wait(60000));
    EXPECT_EQ(setup.ExitCode(), 0u) << ReadBytes(log);
    EXPECT_NE(GetFileAttributesW((target + L"\\tolv.exe").c_str()), INVALID_FILE_ATTRIBUTES);
    // The installed Setup.ini keeps the language and the components' Chinese names.
    auto installedValue = [&target](const wchar_t* section, const wchar_t* key) {
        wchar_t value[260] = L"";
        GetPrivateProfileStringW(section, key, L"", value, 260, (target + L"\\Setup.ini").c_str());
        return std::wstring(value);
    };
    EXPECT_EQ(installedValue(L"RES", L"LANGUAGE"), L"ZH_CN");
    std::optional<std::wstring> firstComponent = translation.MediumText(L"Drawing converter");
    ASSERT_TRUE(firstComponent.has_value());
    EXPECT_EQ(ToUtf8(installedValue(L"sub1", L"name")), ToUtf8(*firstComponent));
    EXPECT_EQ(installedValue(L"sub1", L"check"), L"1");

    ChildProcess removal;
    ASSERT_TRUE(removal.Start(Quote(copy.File(L"Setup.exe")) + L" Uninstall=1 TARGETDIR=" + Quote(target) + L" LOG=" +
                              Quote(copy.File(L"removal.log"))));
    ASSERT_TRUE(removal.Wait(120000));
    EXPECT_EQ(removal.ExitCode(), 0u) << ReadBytes(copy.File(L"removal.log"));
    EXPECT_EQ(GetFileAttributesW(target.c_str()), INVALID_FILE_ATTRIBUTES);
    RemoveSampleProduct(target);
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tolvera2019_zh_cn");
}
}  // namespace
