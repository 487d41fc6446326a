// Finding the real file again from a logged path whose '?' replaced characters outside the
// ANSI code page, on real folders.
#include "uninstaller/LoggedPathResolver.h"
#include "UninstallerTestSupport.h"

#include <gtest/gtest.h>

namespace {
// googletest builds a new fixture for each test, so the entries one test makes through Make are
// not left in folder_ as extra matches for the next. The tests put real names on disk and then
// hand LoggedPathResolver a path below the same folder.
class LoggedPathResolverTest : public ::testing::Test {
protected:
    LoggedPathResolverTest() : folder_(L"resolver") {}
    // Returns the full path, which the tests use as the expected result. CreateDirectoryW makes
    // just the last level, so a parent has to be made by an earlier call.
    std::wstring Make(const std::wstring& relative, bool asFolder = true) const {
        std::wstring path = folder_.File(relative);
        if (asFolder)
            CreateDirectoryW(path.c_str(), nullptr);
        else
            WriteBytes(path, "x");
        return path;
    }
    TempFolder folder_;
};

TEST_F(LoggedPathResolverTest, EachQuestionMarkStandsForOneCharacterOfTheOneMatchingName) {
    const std::wstring real = Make(L"\u0416 Tolvera");
    const std::wstring file = Make(L"\u0416 Tolvera\\\u6f22\u5b57.txt", false);
    struct Case {
        std::wstring logged;
        ResolvedPath::State state;
        std::wstring path;
    } cases[] = {
        {folder_.File(L"? Tolvera"), ResolvedPath::State::Found, real},
        {folder_.File(L"? TOLVERA"), ResolvedPath::State::Found, real},
        {folder_.File(L"? Tolvera\\??.txt"), ResolvedPath::State::Found, file},
        {AsLogged(file), ResolvedPath::State::Found, file},
        {folder_.File(L"? Tolvera\\?.txt"), ResolvedPath::State::Missing, L""},
        {folder_.File(L"?? Tolvera"), ResolvedPath::State::Missing, L""},
        {folder_.File(L"X Tolvera"), ResolvedPath::State::Missing, L""},
        {real, ResolvedPath::State::Found, real},
    };
    for (const Case& test : cases) {
        ResolvedPath resolved = LoggedPathResolver::Resolve(test.logged);
        EXPECT_EQ(resolved.state, test.state) << ToUtf8(test.logged) << ": " << ToUtf8(resolved.detail);
        // The path is compared just for Found; the Missing rows carry an empty one.
        if (test.state == ResolvedPath::State::Found) {
            EXPECT_EQ(resolved.path, test.path) << ToUtf8(test.logged);
        }
    }
}

TEST_F(LoggedPathResolverTest, SeveralMatchesResolveToNothing) {
    Make(L"\u0416 Tolvera");
    // Differs from the first name only in the character that '?' covers, so both fit "? Tolvera"
    // equally well.
    Make(L"\u0417 Tolvera");
    ResolvedPath resolved = LoggedPathResolver::Resolve(folder_.File(L"? Tolvera"));
    EXPECT_EQ(resolved.state, ResolvedPath::State::Ambiguous);
    // The detail has to state how many entries matched, not merely that the name was unclear.
    EXPECT_NE(resolved.detail.find(L"2 entries"), std::wstring::npos) << ToUtf8(resolved.detail);
}

TEST_F(LoggedPathResolverTest, FindFirstFilesLooserMatchesAreNotTaken) {
    // FindFirstFileW lets a trailing '?' match nothing and also matches short names.
    Make(L"ab");
    // Three characters are asked for and "ab" has two.
    EXPECT_EQ(LoggedPathResolver::Resolve(folder_.File(L"ab?")).state, ResolvedPath::State::Missing);
    const std::wstring longName = Make(L"Long Tolvera Folder Name");
    wchar_t shortPath[MAX_PATH] = L"";
    // Without a separate short name there is nothing more to test, and the check on "ab?" has
    // already run.
    if (!GetShortPathNameW(longName.c_str(), shortPath, MAX_PATH) || longName == shortPath) return;
    std::wstring alias = std::wstring(shortPath).substr(std::wstring(shortPath).rfind(L'\\') + 1);
    // A short name such as LONGTO~1 becomes ?ONGTO~1, which fits the alias but not the long name.
    alias[0] = L'?';
    EXPECT_EQ(LoggedPathResolver::Resolve(folder_.File(alias)).state, ResolvedPath::State::Missing) << ToUtf8(alias);
}

// Checks the comparison by itself, on strings and without any folder.
TEST(LoggedPathPattern, MatchesLengthAndEveryOtherCharacter) {
    EXPECT_TRUE(LoggedPathResolver::NameMatchesPattern(L"\u0416x", L"?x"));
    EXPECT_TRUE(LoggedPathResolver::NameMatchesPattern(L"Tolvera", L"tOLVERA"));
    EXPECT_FALSE(LoggedPathResolver::NameMatchesPattern(L"\u0416", L"??"));
    EXPECT_FALSE(LoggedPathResolver::NameMatchesPattern(L"\u0416y", L"?x"));
    // A pattern that is only the beginning of the name is no match.
    EXPECT_FALSE(LoggedPathResolver::NameMatchesPattern(L"abc", L"ab"));
}
}  // namespace
