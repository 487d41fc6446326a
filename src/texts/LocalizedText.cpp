/*
 * Looks a text up in the resource library and falls back to the built-in default. The library
 * handle is shared by all texts and loaded by the first LocalizedText constructed, so Resolve can
 * rely on that attempt having been made.
 */
#include "texts/LocalizedText.h"

#include "framework/DiagnosticLog.h"
#include "framework/ModulePath.h"

#include <cwchar>

HMODULE TextModule = nullptr;

namespace {
constexpr int kBufferUnits = 1000;
}

std::wstring ResourceLibraryPath() { return ModuleFolder() + L"\\IntallerRes.dll"; }

HMODULE LoadResourceLibrary() { return LoadLibraryW(ResourceLibraryPath().c_str()); }

LocalizedText::LocalizedText(const wchar_t* defaultText, int textId) : Buffer{}, DefaultText(defaultText), TextId(textId) {
    // A missing library is tried again by the next text; every text is then its default.
    if (!TextModule) TextModule = LoadResourceLibrary();
}

const wchar_t* LocalizedText::Resolve() {
    int length = LoadStringW(TextModule, static_cast<UINT>(TextId), Buffer, kBufferUnits);
    if (length <= 0) {
        if (DefaultText) {
            // wcsncpy adds no terminator when the default fills the space, hence the explicit one
            // in the last unit.
            wcsncpy(Buffer, DefaultText, kBufferUnits - 1);
            Buffer[kBufferUnits - 1] = L'\0';
        } else {
            Buffer[0] = L'\0';
        }
    } else if (Buffer[length - 1] != L'\0') {
        Buffer[length] = L'\0';
    }
    return Buffer;
}

std::wstring ResolveText(const TextEntry& entry) {
    LocalizedText text(entry.defaultText, entry.id);
    // The returned string copies Buffer before the local text, which owns it, is destroyed.
    return text.Resolve();
}
