// The one UTF-16/UTF-8 pair of the programs: the logs, the destination record, the journals and
// the tests' own files all go through it.
#include "framework/StringTools.h"

#include <gtest/gtest.h>

#include <string>

namespace {
struct Utf8Case {
    const char* what;
    std::wstring text;
    std::string bytes;
};

// Both ways: the bytes are the text's UTF-8, and reading them back gives the text again.
const Utf8Case kBothWays[] = {
    {"empty", L"", ""},
    {"ASCII", L"C:\\Program Files\\Tolvera", "C:\\Program Files\\Tolvera"},
    {"Latin letters", L"D:\\Zeichnungen\\\u00DCbersicht", "D:\\Zeichnungen\\\xC3\x9C" "bersicht"},
    {"Chinese", L"\u5B89\u88C5", "\xE5\xAE\x89\xE8\xA3\x85"},
    {"a pair of surrogates", L"x\U0001F4D0y", "x\xF0\x9F\x93\x90y"},
    {"a null inside", std::wstring(L"a\0b", 3), std::string("a\0b", 3)},
};

TEST(StringToolsTest, ConvertsBothWays) {
    for (const Utf8Case& c : kBothWays) {
        EXPECT_EQ(ToUtf8(c.text), c.bytes) << c.what;
        EXPECT_EQ(FromUtf8(c.bytes), c.text) << c.what;
    }
}

// A lone surrogate is no character: it is written as U+FFFD, so the file stays UTF-8.
TEST(StringToolsTest, ALoneSurrogateBecomesTheReplacementCharacter) {
    const Utf8Case cases[] = {
        {"a lone high surrogate", L"a\xD835" L"b", "a\xEF\xBF\xBD" "b"},
        {"a lone low surrogate", L"a\xDC00" L"b", "a\xEF\xBF\xBD" "b"},
        {"a high surrogate at the end", L"ab\xD835", "ab\xEF\xBF\xBD"},
    };
    for (const Utf8Case& c : cases) EXPECT_EQ(ToUtf8(c.text), c.bytes) << c.what;
}

// What is not UTF-8 reads as nothing at all, so a reader can tell it from a text.
TEST(StringToolsTest, BytesThatAreNotUtf8GiveNoText) {
    const Utf8Case cases[] = {
        {"an ANSI byte", L"", "Zeichnungen \xDC" "bersicht"},
        {"a sequence cut short", L"", "ab\xE5\xAE"},
        {"a stray continuation byte", L"", "a\x80" "b"},
        {"an overlong form", L"", "\xC0\xAF"},
        {"an encoded surrogate", L"", "a\xED\xA0\xB5" "b"},
    };
    for (const Utf8Case& c : cases) EXPECT_EQ(FromUtf8(c.bytes), c.text) << c.what;
}
}  // namespace

// The text of a control as drawn while its mnemonic is not shown.
TEST(StringToolsTest, WithoutMnemonicMarksDropsEachMarkAndKeepsADoubledOne) {
    const struct {
        const wchar_t* text;
        const wchar_t* shown;
    } cases[] = {
        {L"I &accept", L"I accept"}, {L"B&rowse...", L"Browse..."}, {L"\u6D4F\u89C8(&R)...", L"\u6D4F\u89C8(R)..."},
        {L"Drawings && notes", L"Drawings & notes"}, {L"No mark", L"No mark"}, {L"End&", L"End&"},
    };
    for (const auto& c : cases) EXPECT_EQ(WithoutMnemonicMarks(c.text), c.shown) << ToUtf8(c.text);
}
