// The pages' rules that need no window: the destination check, the path trimming, the folder
// browser's result and the progress bar's step total.
#include <gtest/gtest.h>

#include <shlobj.h>

#include <shlobj.h>

#include <cwchar>

#include "app/RunState.h"
#include "config/SetupConfig.h"
#include "config/SetupEnvironment.h"
#include "engine/TargetDirCheck.h"
#include "pages/FolderBrowser.h"
#include "pages/StepTotal.h"
#include "TestSupport.h"

namespace {
struct DestinationCase {
    const wchar_t* typed;
    const wchar_t* becomes;
    int rejection;  // text ID, 0 = accepted
};

const DestinationCase kDestinationCases[] = {
    {L"C:\\\\Apps\\\\\\\\Tolvera\\\\", L"C:\\Apps\\Tolvera\\", 0},
    {L"C:\\Apps\\Tolvera", L"C:\\Apps\\Tolvera", 0},
    {L"Apps", L"Apps", 2027},
    {L"C:\\", L"C:\\", 2029},
    {L"C:\\\\\\", L"C:\\", 2029},
    {L"D::", L"D::", 2027},
    {L"C:\\Apps|New", L"C:\\Apps|New", 2028},
    {L"C:\\Apps\\a*b", L"C:\\Apps\\a*b", 2028},
    {L"C:/Apps", L"C:/Apps", 2027},
    {L"\\Apps\\Tol?vera", L"\\Apps\\Tol?vera", 2028},
    // A network path keeps its leading pair; doubled separators after it collapse.
    {L"\\\\server\\share\\folder", L"\\\\server\\share\\folder", 0},
    {L"\\\\server\\\\share\\\\folder", L"\\\\server\\share\\folder", 0},
    {L"\\\\server\\share", L"\\\\server\\share", 2029},
    {L"\\\\server\\share\\fo<lder", L"\\\\server\\share\\fo<lder", 2028},
    // The first character of the first folder is examined too, in both forms.
    {L"C:\\*Apps", L"C:\\*Apps", 2028},
    {L"\\*Apps", L"\\*Apps", 2028},
    {L"\\|x", L"\\|x", 2028},
    {L"", L"", 2027},
    // Windows drops trailing dots and blanks from the last name; the destination says so.
    {L"C:\\Rel Dots. . ", L"C:\\Rel Dots", 0},
    {L"C:\\Apps ..\\", L"C:\\Apps\\", 0},
    // A name Windows would change in the middle, or a "." or ".." segment, names another place.
    {L"C:\\Apps.\\Tolvera", L"C:\\Apps.\\Tolvera", 2027},
    {L"C:\\Apps\\..\\Tolvera", L"C:\\Apps\\..\\Tolvera", 2027},
};
}  // namespace

TEST(TargetDirCheckTest, EachTypedPathBecomesItsNormalFormOrItsMessage) {
    for (const DestinationCase& c : kDestinationCases) {
        std::wstring path = c.typed;
        TargetDirVerdict verdict = CheckTargetDirRules(path, Texts::InvalidPathCharacters);
        EXPECT_EQ(path, c.becomes) << ToUtf8(c.typed);
        EXPECT_EQ(verdict.accepted, c.rejection == 0) << ToUtf8(c.typed);
        if (c.rejection) {
            // The rejection is a pointer, so the test stops here on null instead of reading an ID
            // through it.
            ASSERT_NE(verdict.rejection, nullptr) << ToUtf8(c.typed);
            EXPECT_EQ(verdict.rejection->id, c.rejection) << ToUtf8(c.typed);
        }
    }
}

// Gives an empty string when the folder cannot be determined. For a row that uses the folder
// itself, the length check in the loop then reports this instead of testing an empty path.
std::wstring SpecialFolder(int csidl) {
    wchar_t folder[MAX_PATH] = L"";
    return SUCCEEDED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, folder)) ? folder : L"";
}

// Without a backslash rfind gives npos and the whole text comes back. A path that ends in a
// backslash loses only that backslash.
std::wstring ParentOf(const std::wstring& path) { return path.substr(0, path.rfind(L'\\')); }

// The folders the uninstaller protects, and the folders that hold them, are no destination:
// text 2040, and the reason names the folder. Folders inside them are.
TEST(TargetDirCheckTest, ProtectedFoldersAndTheirHoldersAreRefused) {
    wchar_t windows[MAX_PATH] = L"", system[MAX_PATH] = L"", temp[MAX_PATH] = L"";
    GetWindowsDirectoryW(windows, MAX_PATH);
    GetSystemDirectoryW(system, MAX_PATH);
    GetTempPathW(MAX_PATH, temp);
    const std::wstring profile = SpecialFolder(CSIDL_PROFILE);
    struct Case {
        const char* what;
        std::wstring path;
        bool accepted;
    };
    // Several rows derive their path from the Windows folder. With C:\Windows, the first three
    // characters plus "WinDows" give C:\WinDows, and dropping the first two leaves \Windows, which
    // names the folder only from the current drive. GetTempPathW ends its result with a backslash,
    // so the last row adds its name without one.
    const Case cases[] = {
        {"the Windows folder", windows, false},
        {"the Windows folder in other letters", std::wstring(windows, 3) + L"WinDows", false},
        {"the system folder", system, false},
        {"the program files folder", SpecialFolder(CSIDL_PROGRAM_FILES), false},
        {"the common files folder", SpecialFolder(CSIDL_PROGRAM_FILES_COMMON), false},
        {"the profile folder", profile, false},
        {"the folder of the profiles", ParentOf(profile), false},
        {"the temporary folder", temp, false},
        {"the common desktop", SpecialFolder(CSIDL_COMMON_DESKTOPDIRECTORY), false},
        {"the Windows folder from the current drive's root", std::wstring(windows).substr(2), false},
        {"the Windows folder with trailing dots", std::wstring(windows) + L". .", false},
        {"a folder in program files", SpecialFolder(CSIDL_PROGRAM_FILES) + L"\\Hollenby\\Tolvera2019", true},
        {"a folder in the temporary folder", std::wstring(temp) + L"Tolvera", true},
    };
    // The current drive is the Windows folder's for the case written from its root.
    wchar_t saved[MAX_PATH] = L"";
    // The current directory belongs to the whole process, so it is saved here and put back after
    // the loop for the tests that follow.
    GetCurrentDirectoryW(MAX_PATH, saved);
    SetCurrentDirectoryW(std::wstring(windows, 3).c_str());
    for (const Case& c : cases) {
        // Three characters are no more than a drive root such as C:\, which would be refused under
        // another ID and prove nothing about protected folders.
        ASSERT_GT(c.path.size(), 3u) << c.what;
        // The check rewrites its argument, while the row is constant and its original path is
        // still needed for the failure text.
        std::wstring path = c.path;
        TargetDirVerdict verdict = CheckTargetDirRules(path, Texts::InvalidPathCharacters);
        EXPECT_EQ(verdict.accepted, c.accepted) << c.what << ": " << ToUtf8(c.path) << " " << ToUtf8(verdict.reason);
        if (c.accepted) continue;
        ASSERT_NE(verdict.rejection, nullptr) << c.what;
        EXPECT_EQ(verdict.rejection->id, 2040) << c.what;
        // The reason carries the folder in parentheses. Only the opening one is looked for, since
        // the folder differs between machines.
        EXPECT_NE(verdict.reason.find(L"("), std::wstring::npos) << c.what << ": " << ToUtf8(verdict.reason);
    }
    SetCurrentDirectoryW(saved);
    EXPECT_EQ(std::wstring(Texts::ProtectedDestination.defaultText),
              L"The software cannot be installed into a system folder or a folder that holds one, please input again.");
}

// A path from the current drive's root is taken with that drive, and device names are no
// folders wherever they stand in the path.
TEST(TargetDirCheckTest, TheDriveIsAddedAndDeviceNamesAreRefused) {
    wchar_t saved[MAX_PATH] = L"";
    GetCurrentDirectoryW(MAX_PATH, saved);
    SetCurrentDirectoryW(L"C:\\");
    struct Case {
        const wchar_t* typed;
        const wchar_t* becomes;
        int rejection;
    } cases[] = {
        {L"\\Apps\\Tolvera", L"C:\\Apps\\Tolvera", 0},
        {L"\\Apps\\Tolvera\\", L"C:\\Apps\\Tolvera\\", 0},
        {L"C:\\x\\lpt1", L"C:\\x\\lpt1", 2027},
        {L"C:\\con\\x", L"C:\\con\\x", 2027},
        {L"C:\\x\\NUL.txt", L"C:\\x\\NUL.txt", 2027},
        {L"\\x\\com9", L"C:\\x\\com9", 2027},
        {L"C:\\x\\lpt10", L"C:\\x\\lpt10", 0},
        {L"C:\\console\\x", L"C:\\console\\x", 0},
    };
    for (const auto& c : cases) {
        std::wstring path = c.typed;
        TargetDirVerdict verdict = CheckTargetDirRules(path, Texts::InvalidPathCharacters);
        EXPECT_EQ(path, c.becomes) << ToUtf8(c.typed);
        EXPECT_EQ(verdict.accepted, c.rejection == 0) << ToUtf8(c.typed) << " " << ToUtf8(verdict.reason);
        if (c.rejection) {
            ASSERT_NE(verdict.rejection, nullptr) << ToUtf8(c.typed);
            EXPECT_EQ(verdict.rejection->id, c.rejection) << ToUtf8(c.typed);
            EXPECT_NE(verdict.reason.find(L"device name"), std::wstring::npos) << ToUtf8(verdict.reason);
        }
    }
    SetCurrentDirectoryW(saved);
}

// The rewritten flag does not simply mean that the text has changed. C:\\Apps becomes C:\Apps with
// the flag left false, whereas C:\Apps. . becomes the same text with the flag set. Code that
// relies on the flag alone would miss collapsed separators.
TEST(TargetDirCheckTest, TrailingBackslashesAndDroppedDotsRewriteTheField) {
    std::wstring withSlash = L"C:\\Apps\\";
    EXPECT_TRUE(CheckTargetDirRules(withSlash, Texts::InvalidPathCharacters).rewritten);
    std::wstring dots = L"C:\\Apps. .";
    EXPECT_TRUE(CheckTargetDirRules(dots, Texts::InvalidPathCharacters).rewritten);
    EXPECT_EQ(dots, L"C:\\Apps");
    std::wstring doubled = L"C:\\\\Apps";
    EXPECT_FALSE(CheckTargetDirRules(doubled, Texts::InvalidPathCharacters).rewritten);
    EXPECT_EQ(doubled, L"C:\\Apps");
}

// The caller passes the text to use for forbidden characters, and the verdict points to that very
// object, so addresses are compared. The two texts differ in the blank after "names:", which is
// why they must not be exchanged or merged.
TEST(TargetDirCheckTest, EachPageNamesItsOwnInvalidCharactersText) {
    std::wstring path = L"C:\\a|b";
    TargetDirVerdict verdict = CheckTargetDirRules(path, Texts::InvalidPathCharactersWelcome);
    ASSERT_NE(verdict.rejection, nullptr);
    EXPECT_EQ(verdict.rejection, &Texts::InvalidPathCharactersWelcome);
    EXPECT_NE(std::wstring(Texts::InvalidPathCharactersWelcome.defaultText).find(L"names:/"), std::wstring::npos);
    EXPECT_NE(std::wstring(Texts::InvalidPathCharacters.defaultText).find(L"names: /"), std::wstring::npos);
}

// There is a single pass of each kind, blanks first. "C:\Apps. " loses its blank and then its dot,
// but "C:\Apps ." loses only the dot, because the blank behind it is uncovered too late. The
// destination check is more thorough and removes a mixed run such as ". . " completely.
TEST(PathTrimTest, WhiteSpaceThenDotsOnceEach) {
    EXPECT_EQ(TrimPathText(L"C:\\Apps. "), L"C:\\Apps");
    EXPECT_EQ(TrimPathText(L"C:\\Apps ."), L"C:\\Apps ");
    EXPECT_EQ(TrimPathText(L"C:\\Apps...\t"), L"C:\\Apps");
    EXPECT_EQ(TrimPathText(L" C:\\Apps"), L" C:\\Apps");
    EXPECT_EQ(TrimTrailingWhitespace(L"C:\\Apps. "), L"C:\\Apps.");
}

TEST(FolderBrowserTest, TheProductFolderIsAppendedUnlessTheChoiceIsOne) {
    const std::wstring product = L"Tolvera2019";
    EXPECT_EQ(DestinationFromBrowsedFolder(L"D:\\Apps", product), L"D:\\Apps\\Tolvera2019");
    EXPECT_EQ(DestinationFromBrowsedFolder(L"D:\\Tools2019", product), L"D:\\Tools2019");
    EXPECT_EQ(DestinationFromBrowsedFolder(L"  D:\\Apps.\\ ", product), L"D:\\Apps.\\Tolvera2019");
    EXPECT_EQ(DestinationFromBrowsedFolder(L"D:\\", product), L"D:\\Tolvera2019");
    EXPECT_EQ(DestinationFromBrowsedFolder(L"Product", L"Product"), L"Product");
}

// The result is not simply the number of names. An empty list still counts as 1, and so does a
// list that begins with ";", although two names follow it.
TEST(StepTotalTest, PackageListsCountTheirItems) {
    EXPECT_EQ(CountPackageItems(L"a.exe;b.msi;c.exe"), 3);
    EXPECT_EQ(CountPackageItems(L"a.exe;b.msi;c.exe;"), 3);  // a trailing ";" adds nothing
    EXPECT_EQ(CountPackageItems(L";a.exe;b.msi"), 1);
    EXPECT_EQ(CountPackageItems(L"a.exe"), 1);
    EXPECT_EQ(CountPackageItems(L""), 1);
}

TEST(StepTotalTest, TotalFollowsTheMachineAndTheSelection) {
    // The total is computed from global state, so the test starts from a reset and ends with one
    // to leave nothing for later tests.
    ResetRunState();
    Packages.assign(3, PackageEntry{});
    wcscpy(Packages[0].package, L"one.exe;two.msi;three.exe");
    wcscpy(Packages[1].package, L"four.exe");
    wcscpy(Packages[2].package, L"five.exe");
    Packages[0].check = 1;
    Packages[1].check = 2;  // only exactly 1 is selected
    Packages[2].check = 0;
    // The count is a variable of its own beside the vector and has to be set to match it.
    PackageCount = 3;
    // Windows Installer is registered in the prefix, so no step for installing it.
    Is64BitOs = 0;
    WOW64 = 1;
    // Only the first entry is selected, and its list holds three items, so the sum is 7 + 3 = 10.
    // The other two entries hold one item each and add nothing.
    EXPECT_EQ(ComputeStepTotal(), 7 + 3);
    Is64BitOs = 1;
    WOW64 = 0;
    // With both machine flags turned round two more steps are added, giving 12. Deselecting the
    // first entry then takes its three items away and leaves 9.
    EXPECT_EQ(ComputeStepTotal(), 7 + 1 + 1 + 3);
    Packages[0].check = 0;
    EXPECT_EQ(ComputeStepTotal(), 9);
    ResetRunState();
}
