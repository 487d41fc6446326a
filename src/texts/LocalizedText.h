#pragma once
// A text the user sees: an ID in the resource library's string table with a built-in English
// default, resolved at the moment of use.
#include <windows.h>
#include <string>

// The resource library used for string look-ups; none until the first text is made.
extern HMODULE TextModule;

struct LocalizedText {
    LocalizedText(const wchar_t* defaultText, int textId);
    const wchar_t* Resolve();

    wchar_t Buffer[1000];
    const wchar_t* DefaultText;
    int TextId;
};

// One entry of the text index: an ID and its built-in default.
struct TextEntry {
    int id;
    const wchar_t* defaultText;
};

#include "BuildSettings.h"

namespace Texts {
#define TOLV_TEXT(id, name, text) constexpr TextEntry name{id, text};
#define TOLV_TEXT_VARIANT(id, name, text) constexpr TextEntry name{id, text};
#include "texts/TextIndex.inc"
#undef TOLV_TEXT
#undef TOLV_TEXT_VARIANT
}  // namespace Texts

// Resolves an entry of the index into a string.
std::wstring ResolveText(const TextEntry& entry);

// The resource library's full path: beside the program, never found by a search.
std::wstring ResourceLibraryPath();
HMODULE LoadResourceLibrary();
