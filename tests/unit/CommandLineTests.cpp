#include "config/CommandLine.h"

#include <gtest/gtest.h>

namespace {
struct ParseCase {
    const wchar_t* commandLine;
    SwitchMap expected;
};

std::string Describe(const SwitchMap& map) {
    std::string text;
    for (const auto& pair : map) {
        text += "[";
        for (wchar_t c : pair.first) text += static_cast<char>(c);
        text += "=";
        for (wchar_t c : pair.second) text += static_cast<char>(c);
        text += "]";
    }
    return text;
}

TEST(CommandLine, ParsesSwitchesAsWindowsSplitsThem) {
    const ParseCase cases[] = {
        // A quoted program path, then a quoted value: the quotes stay in the value.
        {LR"("C:\Media\Setup.exe" quiet=1 TARGETDIR="D:\My Apps")", {{L"quiet", L"1"}, {L"TARGETDIR", LR"("D:\My Apps")"}}},
        // An unquoted program path keeps every switch (how deployment scripts start the program).
        {LR"(Setup.exe quiet=1 TARGETDIR="D:\My Apps")", {{L"quiet", L"1"}, {L"TARGETDIR", LR"("D:\My Apps")"}}},
        {LR"(C:\Media\Setup.exe TARGETDIR="D:\x y")", {{L"TARGETDIR", LR"("D:\x y")"}}},
        // Split at the last "=".
        {L"Setup.exe a=b=c", {{L"a=b", L"c"}}},
        // Empty values and empty keys are skipped.
        {L"Setup.exe quiet= =1", {}},
        // Keys are case-sensitive; a later pair replaces an earlier one.
        {L"Setup.exe Quiet=1 quiet=1 quiet=0", {{L"Quiet", L"1"}, {L"quiet", L"0"}}},
        // Runs of blanks and blanks around the line change nothing.
        {L"Setup.exe   quiet=1    NUM=5   ", {{L"quiet", L"1"}, {L"NUM", L"5"}}},
        // Without quotes the blank splits the value; the word without "=" is skipped.
        {LR"(Setup.exe TARGETDIR=D:\a b)", {{L"TARGETDIR", LR"(D:\a)"}}},
        // Words without "=" are ignored.
        {L"Setup.exe /norestart", {}},
        {L"\"C:\\Media\\Setup.exe\"", {}},
        {L"Setup.exe", {}},
        {L"", {}},
        // A lone quote: scanning goes on after it and the rest is one word.
        {L"Setup.exe NUM=3 \"quiet=1", {{L"NUM", L"3"}, {L"\"quiet", L"1"}}},
        // Tabs are not separators: one word, split at its last "=".
        {L"Setup.exe quiet=1\tNUM=2", {{L"quiet=1\tNUM", L"2"}}},
        // A quoted program path whose folder holds an "=".
        {LR"("C:\a=b\Setup.exe" NUM=7)", {{L"NUM", L"7"}}},
    };
    for (const ParseCase& test : cases) {
        SwitchMap map{{L"stale", L"entry"}};
        ParseCommandLine(test.commandLine, map);
        EXPECT_EQ(map, test.expected) << "command line: " << ::testing::PrintToString(std::wstring(test.commandLine))
                                      << " gave " << Describe(map);
    }
}

TEST(CommandLine, HandlesVeryLongLines) {
    std::wstring folder(5000, L'x');
    std::wstring line = L"Setup.exe TARGETDIR=\"C:\\" + folder + L"\" NUM=9";
    for (int i = 0; i < 500; ++i) line += L" word" + std::to_wstring(i);
    SwitchMap map;
    ParseCommandLine(line, map);
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map[L"TARGETDIR"], L"\"C:\\" + folder + L"\"");
    EXPECT_EQ(map[L"NUM"], L"9");
}

TEST(CommandLine, TargetDirSwitchBecomesAFolder) {
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {LR"("D:\My Apps\")", LR"(D:\My Apps)"},
        {LR"(""D:\x\\"")", LR"(D:\x)"},
        {LR"(D:\x)", LR"(D:\x)"},
        {LR"(C:\)", L"C:"},
        {LR"("")", L""},
        {LR"(D:\a"b)", LR"(D:\a"b)"},
    };
    for (const auto& test : cases) EXPECT_EQ(TargetDirFromSwitch(test.first), test.second) << "value " << ::testing::PrintToString(std::wstring(test.first));
}

// The map skips a switch without a value; the last word for the key decides whether it was given empty.
TEST(CommandLine, AnEmptyValueIsSeenWhereTheMapSkipsIt) {
    const std::pair<const wchar_t*, bool> cases[] = {
        {LR"("Setup.exe" quiet=1 TARGETDIR=)", true},
        {LR"("Setup.exe" TARGETDIR= quiet=1)", true},
        {LR"("Setup.exe" TARGETDIR=C:\x TARGETDIR=)", true},
        {LR"("Setup.exe" TARGETDIR= TARGETDIR=C:\x)", false},
        {LR"("Setup.exe" TARGETDIR="")", false},  // a value, though it names no folder either
        {LR"("Setup.exe" quiet=1)", false},
        {LR"("Setup.exe" targetdir=)", false},
    };
    for (const auto& test : cases)
        EXPECT_EQ(LastValueIsEmpty(test.first, L"TARGETDIR"), test.second) << ::testing::PrintToString(std::wstring(test.first));
}

TEST(CommandLine, NumSwitchIsReadAsADecimalPrefix) {
    const std::pair<const wchar_t*, int> cases[] = {
        {L"44", 44}, {L"12abc", 12}, {L"abc", 0}, {L"  7", 7}, {L"-3", -3}, {L"+8x", 8}, {L"-", 0},
        {L"99999999999999", 2147483647}, {L"-99999999999999", -2147483647 - 1},
    };
    for (const auto& test : cases) EXPECT_EQ(NumFromSwitch(test.first), test.second) << "value " << ::testing::PrintToString(std::wstring(test.first));
}
}  // namespace
