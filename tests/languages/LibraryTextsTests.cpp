// The resource libraries of the two media, loaded by their full paths as Setup.exe loads its
// own: every text of the index resolves in each, the Chinese library's texts are its
// translation file's and carry the Chinese language, and the names the system reads back stay.
#include "TestSupport.h"
#include "texts/LocalizedText.h"
#include "TranslationFile.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "framework/UniqueResource.h"

namespace {
// The index include is expanded with macros that turn a TOLV_TEXT line into one array element and
// a TOLV_TEXT_VARIANT line into nothing. Variants therefore add no entries, which matters where
// the array's size is compared with the translation file's.
const TextEntry kIndex[] = {
#define TOLV_TEXT(id, name, text) Texts::name,
#define TOLV_TEXT_VARIANT(id, name, text)
#include "texts/TextIndex.inc"
#undef TOLV_TEXT
#undef TOLV_TEXT_VARIANT
};

// Texts that are names the system reads back: a translated library must keep them.
const struct {
    // An id listed here has to satisfy Kept(), that is, stand in the translation file without a
    // translated text of its own.
    int id;
    const char* why;
} kContractTexts[] = {
    {1996, "the product's registry key"},
    {1998, "the help link's web address"},
    {2015, "the uninstall entry's key name"},
    {2022, "the single-instance mutex"},
};

// MAKELANGID puts the sublanguage above the ten bits of the primary language: simplified Chinese
// is (2 << 10) \| 4 = 0x0804 and US English (1 << 10) \| 9 = 0x0409.
const WORD kChinese = MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED);
const WORD kEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

// Both libraries have the same file name, so the folder in the full path is what tells them apart.
std::wstring EnglishLibrary() { return MediumFolder() + L"\\IntallerRes.dll"; }
std::wstring ChineseLibrary() { return BuildFolder() + L"\\medium-zh-cn\\IntallerRes.dll"; }

// Gives each test a freshly loaded translation file and control over TextModule, the global handle
// that UseLibrary swaps and RawLength reads.
class LibraryTextsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test compares against a
        // half-read translation.
        ASSERT_TRUE(translation_.Load(BuildFolder() + L"\\test-texts\\zh-cn.txt"));
    }
    // Leaves TextModule null, so that a later test in the same process does not hold a handle to
    // an unloaded library.
    void TearDown() override { UseLibrary(L""); }

    // The library the program's own lookup reads from.
    static void UseLibrary(const std::wstring& path) {
        // The previous library is released before the new one is loaded. If loading fails,
        // TextModule becomes null, so the next call does not free the old handle twice. The ASSERT
        // leaves this function alone, which is why the tests wrap calls in
        // ASSERT_NO_FATAL_FAILURE.
        if (TextModule) FreeLibrary(TextModule);
        TextModule = path.empty() ? nullptr : LoadLibraryW(path.c_str());
        if (!path.empty()) {
            ASSERT_NE(TextModule, nullptr) << ToUtf8(path);
        }
    }
    static std::wstring Resolve(const TextEntry& entry) { return LocalizedText(entry.defaultText, entry.id).Resolve(); }
    // Asks the library directly, without the default text that Resolve passes along, so a default
    // cannot hide a missing string. LoadStringW returns the length without the terminator, and 0
    // for a missing string.
    static int RawLength(const TextEntry& entry) {
        wchar_t raw[1000];
        return LoadStringW(TextModule, entry.id, raw, 1000);
    }
    // True for an id that is present with no translated text; an id absent from the file gives
    // false, not true.
    bool Kept(int id) const {
        auto found = translation_.Texts().find(id);
        return found != translation_.Texts().end() && !found->second;
    }

    TranslationFile translation_;
};

TEST_F(LibraryTextsTest, EveryTextOfTheIndexResolvesInTheChineseLibraryAsTranslated) {
    ASSERT_NO_FATAL_FAILURE(UseLibrary(ChineseLibrary()));
    for (const TextEntry& entry : kIndex) {
        auto found = translation_.Texts().find(entry.id);
        ASSERT_NE(found, translation_.Texts().end()) << "text " << entry.id << " is not in the translation file";
        // LoadStringW gives 0 for an empty string as well as for a missing one, so an entry whose
        // default is empty cannot be checked this way.
        if (entry.defaultText[0] != L'\0') {
            EXPECT_GT(RawLength(entry), 0) << "text " << entry.id << " is not in the library";
        }
        // A kept text has no translation to compare with, so it must resolve to the index's
        // default.
        std::wstring expected = found->second ? *found->second : entry.defaultText;
        EXPECT_EQ(ToUtf8(Resolve(entry)), ToUtf8(expected)) << "text " << entry.id;
    }
    // The loop proves that the index's ids are in the file; equal sizes prove the reverse. With
    // ids {1, 2} in the index and {1, 2, 3} in the file, the loop passes and 3 against 2 fails
    // here.
    EXPECT_EQ(translation_.Texts().size(), std::size(kIndex)) << "the translation file names a text the index lacks";
}

TEST_F(LibraryTextsTest, ChineseTextsDifferFromTheEnglishOnesExceptTheKeptNames) {
    // The texts are copied out in two passes because one library is loaded at a time. Both passes
    // follow kIndex, so position i is the same text in both vectors.
    std::vector<std::wstring> english, chinese;
    ASSERT_NO_FATAL_FAILURE(UseLibrary(EnglishLibrary()));
    for (const TextEntry& entry : kIndex) english.push_back(Resolve(entry));
    ASSERT_NO_FATAL_FAILURE(UseLibrary(ChineseLibrary()));
    for (const TextEntry& entry : kIndex) chinese.push_back(Resolve(entry));

    int translated = 0;
    for (size_t i = 0; i < std::size(kIndex); ++i) {
        int id = kIndex[i].id;
        if (Kept(id)) {
            EXPECT_EQ(ToUtf8(chinese[i]), ToUtf8(english[i])) << "kept text " << id;
        } else {
            EXPECT_NE(ToUtf8(chinese[i]), ToUtf8(english[i])) << "text " << id << " is still English";
            ++translated;
        }
    }
    // Without this floor, a translation file that marked all texts as kept would pass the loop
    // above.
    EXPECT_GT(translated, 25);
    for (const auto& contract : kContractTexts) {
        EXPECT_TRUE(Kept(contract.id)) << "text " << contract.id << " names " << contract.why;
    }
}

TEST(LibraryLanguageTest, EachLibraryCarriesItsOwnLanguageOnEveryStringBlockAndPage) {
    struct Library {
        std::wstring path;
        // The string blocks must be found under the first language and must not be found under the
        // second.
        WORD language, other;
    };
    const Library libraries[] = {{EnglishLibrary(), kEnglish, kChinese}, {ChineseLibrary(), kChinese, kEnglish}};
    const int kPages[] = {102, 103, 105, 108, 109, 110, 111, 112, 115};
    for (const Library& library : libraries) {
        // Loading as a data file maps the resources without running the library's code, and leaves
        // TextModule alone.
        HMODULE module = LoadLibraryExW(library.path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(module, nullptr) << ToUtf8(library.path);
        for (const TextEntry& entry : kIndex) {
            // String resources are stored in blocks of 16, numbered from 1. Text 1996 gives 1996 /
            // 16 + 1 = 125, the block holding 1984 to 1999. Texts that share a block repeat the
            // same lookup.
            LPCWSTR block = MAKEINTRESOURCEW(entry.id / 16 + 1);
            EXPECT_NE(FindResourceExW(module, RT_STRING, block, library.language), nullptr)
                << ToUtf8(library.path) << " text " << entry.id;
            EXPECT_EQ(FindResourceExW(module, RT_STRING, block, library.other), nullptr)
                << ToUtf8(library.path) << " text " << entry.id << " in a second language";
        }
        for (int page : kPages) {
            EXPECT_NE(FindResourceExW(module, RT_DIALOG, MAKEINTRESOURCEW(page), library.language), nullptr)
                << ToUtf8(library.path) << " page " << page;
        }
        FreeLibrary(module);
    }
}
// Copies the resource, so the result stays valid after FreeLibrary. The size is passed explicitly
// because bitmap data contains zero bytes. A missing picture yields an empty string, which callers
// must rule out before comparing.
std::string PictureBytes(HMODULE module, int id) {
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), RT_BITMAP);
    if (!found) return std::string();
    const char* bytes = static_cast<const char*>(LockResource(LoadResource(module, found)));
    return std::string(bytes, SizeofResource(module, found));
}

TEST(LibraryLanguageTest, PicturesWithWordsAreTheChineseLibrarysOwnAndTheOthersAreShared) {
    std::vector<int> worded = {141, 142, 143, 144, 145, 188};
    // Adds 150 to 176 without 170, 26 ids, to the six above.
    for (int id = 150; id <= 176; ++id)
        if (id != 170) worded.push_back(id);
    const int kWordless[] = {129, 130, 139, 140, 185, 186, 187};
    HMODULE english = LoadLibraryExW(EnglishLibrary().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    HMODULE chinese = LoadLibraryExW(ChineseLibrary().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(english, nullptr);
    ASSERT_NE(chinese, nullptr);
    for (int id : worded) {
        std::string en = PictureBytes(english, id), zh = PictureBytes(chinese, id);
        // A picture missing from one library would differ from the other's and so pass as
        // translated; both must exist first.
        ASSERT_FALSE(en.empty() || zh.empty()) << "picture " << id;
        // Comparing inside EXPECT_TRUE keeps the raw bitmap bytes out of the failure message.
        EXPECT_TRUE(zh != en) << "picture " << id << " still has the English words";
    }
    for (int id : kWordless) {
        std::string en = PictureBytes(english, id);
        // Two missing pictures would compare equal, so the English one must exist; a missing
        // Chinese one then fails the comparison.
        ASSERT_FALSE(en.empty()) << "picture " << id;
        EXPECT_TRUE(PictureBytes(chinese, id) == en) << "picture " << id << " differs";
    }
    FreeLibrary(english);
    FreeLibrary(chinese);
}
}  // namespace

namespace {
// One control of a dialog template: its class (by name), style and text.
struct TemplateControl {
    // Holds "Button" or "Static" for those two ordinals, "#" and the decimal number for another,
    // such as "#129" for 0x0081, or the name written in the template.
    std::wstring className;
    DWORD style = 0;
    int id = 0;
    std::wstring text;
};

// Reads a name-or-ordinal field of a template; an ordinal becomes the class name it stands for.
const WORD* ReadNameOrOrdinal(const WORD* at, std::wstring& name) {
    // 0xFFFF marks an ordinal, which takes two WORDs in all. Anything else is a null-terminated
    // string; an absent field is a single zero WORD, read as an empty name with an advance of one.
    // The returned pointer is where the next field starts.
    if (*at == 0xFFFF) {
        WORD ordinal = at[1];
        name = ordinal == 0x0080 ? L"Button" : ordinal == 0x0082 ? L"Static" : L"#" + std::to_wstring(ordinal);
        return at + 2;
    }
    name = reinterpret_cast<const wchar_t*>(at);
    return at + name.size() + 1;
}

// Rounds up the offset from the template's start, not the address itself: offset 26 becomes (26 +
// 3) & ~3 = 28, and 28 stays 28.
const WORD* AlignToDword(const WORD* at, const BYTE* start) {
    size_t offset = reinterpret_cast<const BYTE*>(at) - start;
    return reinterpret_cast<const WORD*>(start + ((offset + 3) & ~size_t{3}));
}

// The controls of an extended dialog template (the form the resource compiler writes).
std::vector<TemplateControl> TemplateControls(HMODULE module, int page) {
    // The result is empty both for a missing page and for a template of another form, so callers
    // must check for that. The fields after the fixed header vary in length and have to be read in
    // order.
    std::vector<TemplateControl> controls;
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(page), RT_DIALOG);
    if (!found) return controls;
    const auto* start = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
    const auto* at = reinterpret_cast<const WORD*>(start);
    if (at[0] != 1 || at[1] != 0xFFFF) return controls;  // not an extended template
    // The fixed header holds the style at byte 12, the control count at 16 and four WORDs of
    // position and size from 18, so the variable fields begin at 26.
    DWORD style = *reinterpret_cast<const DWORD*>(start + 12);
    WORD count = *reinterpret_cast<const WORD*>(start + 16);
    at = reinterpret_cast<const WORD*>(start + 26);
    std::wstring ignored;
    at = ReadNameOrOrdinal(at, ignored);  // menu
    at = ReadNameOrOrdinal(at, ignored);  // class
    at += std::wstring(reinterpret_cast<const wchar_t*>(at)).size() + 1;  // caption
    if (style & (DS_SETFONT | DS_SHELLFONT)) {
        at += 3;  // point size, weight, italic and character set
        // The typeface name follows the three WORDs; if it were not stepped over, the first
        // control would be read from the middle of the font data.
        at += std::wstring(reinterpret_cast<const wchar_t*>(at)).size() + 1;
    }
    for (WORD i = 0; i < count; ++i) {
        // Each control starts on a DWORD boundary, while the strings and extra data before it can
        // end off one.
        at = AlignToDword(at, start);
        const auto* item = reinterpret_cast<const BYTE*>(at);
        TemplateControl control;
        control.style = *reinterpret_cast<const DWORD*>(item + 8);
        control.id = static_cast<int>(*reinterpret_cast<const DWORD*>(item + 20));
        at = reinterpret_cast<const WORD*>(item + 24);
        at = ReadNameOrOrdinal(at, control.className);
        at = ReadNameOrOrdinal(at, control.text);
        // The count of creation data is in bytes, so the pointer advances as BYTE*, not in WORD
        // steps.
        WORD extra = *at++;
        at = reinterpret_cast<const WORD*>(reinterpret_cast<const BYTE*>(at) + extra);
        controls.push_back(control);
    }
    return controls;
}

// The letter Alt reaches the control by, as the dialog manager finds it: the character after
// the first single "&" of a button's text or of a static's that is not SS_NOPREFIX; 0 for none.
wchar_t MnemonicOf(const TemplateControl& control) {
    // Window class names ignore case, so a template that spells the class "BUTTON" must match too.
    bool button = _wcsicmp(control.className.c_str(), L"Button") == 0;
    bool label = _wcsicmp(control.className.c_str(), L"Static") == 0 && !(control.style & SS_NOPREFIX);
    if (!(button || label)) return 0;
    // Comparing i + 1 with the size avoids underflow on an empty text and skips a trailing "&",
    // which has no letter after it.
    for (size_t i = 0; i + 1 < control.text.size(); ++i) {
        if (control.text[i] != L'&') continue;
        // Upper case makes "&n" and "&N" count as the same key.
        if (control.text[i + 1] != L'&') return towupper(control.text[i + 1]);
        // Skips the second half of "&&", which shows a literal ampersand. In "Save && &Exit" the
        // pair at 5 and 6 is passed over and the "&" at 8 gives E.
        ++i;
    }
    return 0;
}
}  // namespace

// On every page of both libraries each Alt letter belongs to one control: two controls sharing
// a letter would make Alt reach the first of them, whatever the other shows.
TEST(LibraryPagesTest, EveryPageOfEachLibraryGivesEachMnemonicToOneControl) {
    const struct {
        int page;
        const char* name;
        size_t mnemonics;  // how many the page has: a page whose letters vanished fails too
    } pages[] = {{102, "welcome", 4}, {103, "licence", 4}, {105, "components", 4}, {108, "maintenance", 5},
                 {109, "failure", 1}, {110, "finish", 3},  {111, "progress", 0}};
    for (const std::wstring& library : {EnglishLibrary(), ChineseLibrary()}) {
        UniqueModule module(LoadLibraryExW(library.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
        ASSERT_TRUE(module) << ToUtf8(library);
        for (const auto& page : pages) {
            SCOPED_TRACE(ToUtf8(library) + " " + page.name);
            std::vector<TemplateControl> controls = TemplateControls(module.Get(), page.page);
            // An unreadable page has no mnemonics either, so the progress page, which expects 0,
            // would pass without this check.
            ASSERT_FALSE(controls.empty());
            std::map<wchar_t, int> owner;
            for (const TemplateControl& control : controls) {
                wchar_t letter = MnemonicOf(control);
                if (!letter) continue;
                // emplace keeps the existing entry when the letter is taken, so at->second is the
                // first control's id and the message names both.
                auto [at, added] = owner.emplace(letter, control.id);
                EXPECT_TRUE(added) << "Alt+" << ToUtf8(std::wstring(1, letter)) << " belongs to " << at->second << " and "
                                   << control.id;
            }
            // The map counts distinct letters, so a shared letter fails above and also leaves this
            // count one short when the page has its expected number of marked controls.
            EXPECT_EQ(owner.size(), page.mnemonics);
        }
    }
}
