#include "framework/TextFormat.h"

#include <gtest/gtest.h>

namespace {
TEST(TextFormat, FillsOnlyTheGivenTexts) {
    EXPECT_EQ(FormatText(L"%s,%s", {L"tolv_help.exe", L"Failed to install,Please reinstall!"}),
              L"tolv_help.exe,Failed to install,Please reinstall!");
    EXPECT_EQ(FormatText(L"File :'%s' does not exist!", {L"C:\\a%sb"}), L"File :'C:\\a%sb' does not exist!");
    // A translated text with conversions it was not given cannot read past its arguments.
    EXPECT_EQ(FormatText(L"%d%% %s %s %n", {L"one"}), L"%d% one  %n");
    EXPECT_EQ(FormatText(L"trailing %", {}), L"trailing %");
}
}  // namespace
