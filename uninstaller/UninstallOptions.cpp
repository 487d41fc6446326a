#include "uninstaller/UninstallOptions.h"

#include "framework/StringTools.h"
#include "framework/UniqueResource.h"

#include <windows.h>
#include <shellapi.h>

namespace {
// CommandLineToArgvW returns one block for the array and its strings, so a single LocalFree
// releases both.
struct LocalMemoryTraits {
    using Type = LPWSTR*;
    static Type None() { return nullptr; }
    static void Close(Type p) { ::LocalFree(p); }
};

const wchar_t kTargetSwitch[] = L"TARGETDIR=";

bool HasPrefixIgnoreCase(const std::wstring& word, const std::wstring& prefix) {
    return word.size() >= prefix.size() && EqualsIgnoreCase(word.substr(0, prefix.size()), prefix);
}
}  // namespace

UninstallOptions UninstallOptions::Parse(const std::wstring& commandLine) {
    UninstallOptions options;
    int count = 0;
    UniqueResource<LocalMemoryTraits> words(CommandLineToArgvW(commandLine.c_str(), &count));
    if (!words) return options;
    for (int i = 1; i < count; ++i) {
        std::wstring word = words.Get()[i];
        if (EqualsIgnoreCase(word, L"/quiet")) {
            options.quiet = true;
        } else if (EqualsIgnoreCase(word, L"/norestart")) {
            options.noRestart = true;
        } else if (EqualsIgnoreCase(word, L"/check")) {
            options.checkOnly = true;
        } else if (HasPrefixIgnoreCase(word, L"LOG=") && word.size() > 4) {
            options.logPath = word.substr(4);
        } else if (HasPrefixIgnoreCase(word, kTargetSwitch) && word.size() > wcslen(kTargetSwitch)) {
            options.installedFolder = word.substr(wcslen(kTargetSwitch));
        } else {
            options.ignored.push_back(word);
        }
    }
    return options;
}
