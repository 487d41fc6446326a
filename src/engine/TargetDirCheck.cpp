#include "TargetDirCheck.h"

#include <windows.h>
#include <shlwapi.h>

#include <cwctype>

namespace {
constexpr wchar_t kInvalidCharacters[] = L"/:*?\"<>|";

// Doubled backslashes become one, but a leading pair stays: it is what makes the path a
// network path (\\server\share), and collapsing it would name a folder on the current drive.
void CollapseDoubledBackslashes(std::wstring& path) {
    size_t keep = path.compare(0, 2, L"\\\\") == 0 ? 2 : 0;
    std::wstring head = path.substr(0, keep);
    std::wstring rest = path.substr(keep);
    while (!rest.empty() && rest[0] == L'\\' && keep) rest.erase(0, 1);  // \\\server is \\server
    size_t at;
    while ((at = rest.find(L"\\\\")) != std::wstring::npos) rest.replace(at, 2, L"\\");
    path = head + rest;
}

bool HasInvalidCharacterAfter(const std::wstring& path, size_t skip) {
    return path.size() > skip && path.find_first_of(kInvalidCharacters, skip) != std::wstring::npos;
}
}  // namespace

std::wstring TrimTrailingWhitespace(const std::wstring& text) {
    size_t end = text.size();
    while (end > 0 && std::iswspace(text[end - 1])) --end;
    return text.substr(0, end);
}

std::wstring TrimPathText(const std::wstring& text) {
    std::wstring trimmed = TrimTrailingWhitespace(text);
    size_t end = trimmed.size();
    while (end > 0 && trimmed[end - 1] == L'.') --end;
    return trimmed.substr(0, end);
}

TargetDirVerdict CheckTargetDirRules(std::wstring& targetDir, const TextEntry& invalidCharacters) {
    TargetDirVerdict verdict{false, false, nullptr};
    CollapseDoubledBackslashes(targetDir);
    if (!targetDir.empty() && targetDir.back() == L'\\') {
        while (!targetDir.empty() && targetDir.back() == L'\\') targetDir.pop_back();
        targetDir += L'\\';
        verdict.rewritten = true;
    }
    if (PathIsFileSpecW(targetDir.c_str())) {
        verdict.rejection = &Texts::PathInputError;
        return verdict;
    }
    if (PathIsRootW(targetDir.c_str())) {
        verdict.rejection = &Texts::DriveRootRejected;
        return verdict;
    }
    size_t colon = targetDir.find(L':');
    size_t backslash = targetDir.find(L'\\');
    if (colon == 1 && backslash == 2) {
        if (HasInvalidCharacterAfter(targetDir, 3)) {
            verdict.rejection = &invalidCharacters;
            return verdict;
        }
    } else if (colon != 1 && backslash == 0) {
        if (HasInvalidCharacterAfter(targetDir, 2)) {
            verdict.rejection = &invalidCharacters;
            return verdict;
        }
    } else {
        verdict.rejection = &Texts::PathInputError;
        return verdict;
    }
    verdict.accepted = true;
    return verdict;
}
