// The pages' rules that need no window: the destination check, the path trimming, the folder
// browser's result and the progress bar's step total.
#include <gtest/gtest.h>

#include <cwchar>

#include "FolderBrowser.h"
#include "SetupConfig.h"
#include "SetupEnvironment.h"
#include "StepTotal.h"
#include "TargetDirCheck.h"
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
    {L"\\Apps\\Tolvera", L"\\Apps\\Tolvera", 0},
    {L"\\Apps\\Tol?vera", L"\\Apps\\Tol?vera", 2028},
    // A network path keeps its leading pair; doubled separators after it collapse.
    {L"\\\\server\\share\\folder", L"\\\\server\\share\\folder", 0},
    {L"\\\\server\\\\share\\\\folder", L"\\\\server\\share\\folder", 0},
    {L"\\\\server\\share", L"\\\\server\\share", 2029},
    {L"\\\\server\\share\\fo<lder", L"\\\\server\\share\\fo<lder", 2028},
};
}  // namespace

TEST(TargetDirCheckTest, EachTypedPathBecomesItsNormalFormOrItsMessage) {
    for (const DestinationCase& c : kDestinationCases) {
        std::wstring path = c.typed;
        TargetDirVerdict verdict = CheckTargetDirRules(path, Texts::InvalidPathCharacters);
        EXPECT_EQ(path, c.becomes) << Utf8(c.typed);
        EXPECT_EQ(verdict.accepted, c.rejection == 0) << Utf8(c.typed);
        if (c.rejection) {
            ASSERT_NE(verdict.rejection, nullptr) << Utf8(c.typed);
            EXPECT_EQ(verdict.rejection->id, c.rejection) << Utf8(c.typed);
        }
    }
}

TEST(TargetDirCheckTest, OnlyATrailingBackslashRewritesTheField) {
    std::wstring withSlash = L"C:\\Apps\\";
    EXPECT_TRUE(CheckTargetDirRules(withSlash, Texts::InvalidPathCharacters).rewritten);
    std::wstring doubled = L"C:\\\\Apps";
    EXPECT_FALSE(CheckTargetDirRules(doubled, Texts::InvalidPathCharacters).rewritten);
    EXPECT_EQ(doubled, L"C:\\Apps");
}

TEST(TargetDirCheckTest, EachPageNamesItsOwnInvalidCharactersText) {
    std::wstring path = L"C:\\a|b";
    TargetDirVerdict verdict = CheckTargetDirRules(path, Texts::InvalidPathCharactersWelcome);
    ASSERT_NE(verdict.rejection, nullptr);
    EXPECT_EQ(verdict.rejection, &Texts::InvalidPathCharactersWelcome);
    EXPECT_NE(std::wstring(Texts::InvalidPathCharactersWelcome.defaultText).find(L"names:/"), std::wstring::npos);
    EXPECT_NE(std::wstring(Texts::InvalidPathCharacters.defaultText).find(L"names: /"), std::wstring::npos);
}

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

TEST(StepTotalTest, PackageListsCountTheirItems) {
    EXPECT_EQ(CountPackageItems(L"a.exe;b.msi;c.exe"), 3);
    EXPECT_EQ(CountPackageItems(L"a.exe;b.msi;c.exe;"), 3);  // a trailing ";" adds nothing
    EXPECT_EQ(CountPackageItems(L";a.exe;b.msi"), 1);
    EXPECT_EQ(CountPackageItems(L"a.exe"), 1);
    EXPECT_EQ(CountPackageItems(L""), 1);
}

TEST(StepTotalTest, TotalFollowsTheMachineAndTheSelection) {
    auto savedPackages = Packages;
    int savedCount = PackageCount, saved64 = Is64BitOs, savedWow = WOW64;
    Packages.assign(3, PackageEntry{});
    wcscpy(Packages[0].package, L"one.exe;two.msi;three.exe");
    wcscpy(Packages[1].package, L"four.exe");
    wcscpy(Packages[2].package, L"five.exe");
    Packages[0].check = 1;
    Packages[1].check = 2;  // only exactly 1 is selected
    Packages[2].check = 0;
    PackageCount = 3;
    // Windows Installer is registered in the prefix, so no step for installing it.
    Is64BitOs = 0;
    WOW64 = 1;
    EXPECT_EQ(ComputeStepTotal(), 7 + 3);
    Is64BitOs = 1;
    WOW64 = 0;
    EXPECT_EQ(ComputeStepTotal(), 7 + 1 + 1 + 3);
    Packages[0].check = 0;
    EXPECT_EQ(ComputeStepTotal(), 9);
    Packages = savedPackages;
    PackageCount = savedCount;
    Is64BitOs = saved64;
    WOW64 = savedWow;
}
