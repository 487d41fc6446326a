// The message handler is called with the records Windows Installer sends; Wine's own Windows
// Installer sends no error texts for failing packages, so the boxes are proven this way.
#include "engine/MsiRunner.h"
#include "MessageBoxResponder.h"

#include <gtest/gtest.h>
#include <msi.h>

namespace {
TEST(MsiUiHandler, AnswersEveryQuietMessageSoTheInstallationGoesOn) {
    // The second number is the handler's answer: 1 is IDOK, while 0 tells Windows Installer that
    // no action was taken.
    const std::pair<UINT, int> cases[] = {
        {INSTALLMESSAGE_USER, 1},          {INSTALLMESSAGE_INFO, 1},        {INSTALLMESSAGE_FILESINUSE, 0},
        {INSTALLMESSAGE_RESOLVESOURCE, 0}, {INSTALLMESSAGE_OUTOFDISKSPACE, 1}, {INSTALLMESSAGE_ACTIONSTART, 1},
        {INSTALLMESSAGE_ACTIONDATA, 1},    {INSTALLMESSAGE_PROGRESS, 1},    {INSTALLMESSAGE_INITIALIZE, 1},
        {INSTALLMESSAGE_TERMINATE, 1},     {INSTALLMESSAGE_SHOWDIALOG, 1},  {0x0F000000u, 0},
        {0x1A000000u, 0},
    };
    for (const auto& test : cases) {
        // The kind sits in the high byte and the box flags in the low bits, so INSTALLMESSAGE_INFO
        // arrives as 0x04000001 and must still be recognised.
        EXPECT_EQ(MsiUiHandler(nullptr, test.first | MB_OKCANCEL, L"1: 2 2: 3 3: 4 4: 5 "), test.second)
            << std::hex << test.first;
    }
    // A null text gives 0 even for a kind that is answered with 1 above.
    EXPECT_EQ(MsiUiHandler(nullptr, INSTALLMESSAGE_INFO, nullptr), 0);
}

TEST(MsiUiHandler, ShowsErrorsWarningsAndFatalExitsWithTheInstallersButtons) {
    struct Case {
        UINT kind;
        const wchar_t* caption;
        int button;
    } cases[] = {
        {INSTALLMESSAGE_ERROR, L"Error", IDRETRY},
        {INSTALLMESSAGE_WARNING, L"Warning", IDCANCEL},
        {INSTALLMESSAGE_FATALEXIT, L"FatalError", IDRETRY},
    };
    for (const Case& test : cases) {
        // The responder has to exist before the call, because the handler does not return until
        // its box is answered. Finish() is checked before the recorded box is read.
        MessageBoxResponder responder(test.button);
        // INSTALLMESSAGE_FATALEXIT is 0, so in that row the argument is just the flags, 0x35.
        int answer = MsiUiHandler(nullptr, test.kind | MB_RETRYCANCEL | MB_ICONWARNING, L"Error 1311. Source file not found.");
        ASSERT_TRUE(responder.Finish());
        EXPECT_EQ(answer, test.button);
        EXPECT_EQ(responder.Box().caption, test.caption);
        EXPECT_EQ(responder.Box().text, L"Error 1311. Source file not found.");
    }
}

TEST(MsiUiHandler, CommonDataRecordSetsTheErrorBoxLanguage) {
    EXPECT_EQ(MsiUiHandler(nullptr, INSTALLMESSAGE_COMMONDATA, L"1: 0 2: 2052 3: 936 "), 1);
    EXPECT_EQ(MsiErrorBoxLanguage(), 2052);
    // Caption and cancel-button records leave it.
    EXPECT_EQ(MsiUiHandler(nullptr, INSTALLMESSAGE_COMMONDATA, L"1: 1 2: Tolvera Setup "), 1);
    // This record has a numeric second field as well; taking it without looking at the type in
    // field 1 would set the language to 0.
    EXPECT_EQ(MsiUiHandler(nullptr, INSTALLMESSAGE_COMMONDATA, L"1: 2 2: 0 "), 1);
    EXPECT_EQ(MsiErrorBoxLanguage(), 2052);
    // A later language record replaces the earlier one, so 2052 becomes 1033.
    EXPECT_EQ(MsiUiHandler(nullptr, INSTALLMESSAGE_COMMONDATA, L"1: 0 2: 1033 3: 1252 "), 1);
    EXPECT_EQ(MsiErrorBoxLanguage(), 1033);
}

TEST(ParseCommonDataRecord, ReadsTypeAndValue) {
    struct Case {
        const wchar_t* record;
        bool parsed;
        int type;
        int value;
        bool hasValue;
    } cases[] = {
        {L"1: 0 2: 1033 3: 1252 ", true, 0, 1033, true},
        {L"1: 0 2: 2052", true, 0, 2052, true},
        {L"1: 1 2: Caption ", false, 1, 0, false},
        {L"1: 2 2: 1 ", true, 2, 1, true},
        {L"1: 2 ", true, 2, 0, false},
        {L"", false, -1, 0, false},
        {L"2: 5", true, -1, 5, true},
        {L"3: 5", false, -1, 0, false},
        {L"1:", false, -1, 0, false},
    };
    for (const Case& test : cases) {
        // Reset for each row, so an expected type of -1 means that field 1 gave no number.
        int type = -1, value = 0;
        bool hasValue = false;
        // The return value alone is not enough for a caller: "1: 2 " succeeds without a value, and
        // "2: 5" succeeds with the type still -1. "1: 1 2: Caption " fails, yet its type has
        // already been stored as 1.
        EXPECT_EQ(ParseCommonDataRecord(test.record, type, value, hasValue), test.parsed) << "record " << testing::PrintToString(std::wstring(test.record));
        EXPECT_EQ(type, test.type) << testing::PrintToString(std::wstring(test.record));
        // Where no value is expected, the content of value is left unchecked.
        if (test.hasValue) {
            EXPECT_EQ(value, test.value) << testing::PrintToString(std::wstring(test.record));
        }
        EXPECT_EQ(hasValue, test.hasValue) << testing::PrintToString(std::wstring(test.record));
    }
}
}  // namespace
