/*
 * Checks where a text's string comes from: the resource library whose handle is in the global
 * TextModule, or the built-in default when the library lacks the id or there is no library. Each
 * test sets that handle before its first Resolve() call, and TearDown frees and clears it so that
 * the next test does not inherit a library.
 */
#include "config/SetupConfig.h"
#include "TestSupport.h"
#include "texts/LocalizedText.h"

#include <gtest/gtest.h>

namespace {
// Each TOLV_TEXT line of the index becomes one element here and each TOLV_TEXT_VARIANT line
// becomes nothing, so variants are not checked by the loops.
const TextEntry kLibraryTexts[] = {
#define TOLV_TEXT(id, name, text) Texts::name,
#define TOLV_TEXT_VARIANT(id, name, text)
#include "texts/TextIndex.inc"
#undef TOLV_TEXT
#undef TOLV_TEXT_VARIANT
};

class LocalizedTextTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (TextModule) FreeLibrary(TextModule);
        TextModule = nullptr;
    }
    static HMODULE Load(const std::wstring& path) {
        HMODULE module = LoadLibraryW(path.c_str());
        // ASSERT_NE needs a function returning void, so a failed load is only recorded and the
        // test continues with null.
        EXPECT_NE(module, nullptr) << ToUtf8(path);
        return module;
    }
};

TEST_F(LocalizedTextTest, ShippedLibraryHoldsEveryTextExactlyAsItsDefault) {
    TextModule = Load(MediumFolder() + L"\\IntallerRes.dll");
    for (const TextEntry& entry : kLibraryTexts) {
        wchar_t raw[1000];
        int length = LoadStringW(TextModule, entry.id, raw, 1000);
        // The fallback would hide a missing id from the comparison below, so the library is asked
        // directly. Empty defaults are exempt because LoadStringW returns 0 for them too.
        if (entry.defaultText[0] != L'\0') {
            EXPECT_GT(length, 0) << "text " << entry.id << " is not in the library";
        }
        LocalizedText text(entry.defaultText, entry.id);
        EXPECT_STREQ(text.Resolve(), entry.defaultText) << "text " << entry.id;
    }
    EXPECT_STREQ(LocalizedText(nullptr, 1998).Resolve(), TOLV_MAKER_WEB_ADDRESS);
    EXPECT_STREQ(Texts::RegistryCreateFailed.defaultText, L"Error\uFF1AUnable to Create the registry information!");
}

TEST_F(LocalizedTextTest, LibraryWithoutAnIdFallsBackForThatIdOnly) {
    TextModule = Load(BinFolder() + L"\\TestTexts.dll");
    EXPECT_STREQ(LocalizedText(Texts::ProductRunning.defaultText, 2010).Resolve(), L"Translated: the product runs.");
    EXPECT_STREQ(LocalizedText(Texts::NoAdministratorRights.defaultText, 2009).Resolve(), Texts::NoAdministratorRights.defaultText);
    EXPECT_STREQ(LocalizedText(Texts::DisplayNameSuffix.defaultText, 1999).Resolve(), L"Edition E");
    EXPECT_STREQ(LocalizedText(L"", 2008).Resolve(), L"");
    // Without a default or a library string the result is an empty string, not a null pointer,
    // which EXPECT_STREQ would tell apart.
    EXPECT_STREQ(LocalizedText(nullptr, 4242).Resolve(), L"");
    // A library string that carries its own terminator is used as it is.
    EXPECT_STREQ(LocalizedText(Texts::NotEnoughDiskSpace.defaultText, 2001).Resolve(), L"Ends in a null");
    // Names from the library are trimmed where they are used.
    EXPECT_EQ(ProductKeyName(), L"TestKey");
}

TEST_F(LocalizedTextTest, WithoutLibraryEveryTextIsItsDefault) {
    // No resource library beside the test program: the load is tried and fails.
    TextModule = nullptr;
    for (const TextEntry& entry : kLibraryTexts) {
        LocalizedText text(entry.defaultText, entry.id);
        EXPECT_STREQ(text.Resolve(), entry.defaultText);
    }
    EXPECT_EQ(TextModule, nullptr);
    EXPECT_EQ(ProductKeyName(), L"Tolvera");
}

}  // namespace
