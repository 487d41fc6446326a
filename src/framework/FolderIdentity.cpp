/*
 * Compares folders by spelling first and asks for their final paths only when the spellings
 * differ. Both steps work on the output of Comparable, so relative and full names meet in one
 * form.
 */
#include "framework/FolderIdentity.h"

#include "framework/ModulePath.h"
#include "framework/RemovalSafety.h"
#include "framework/StringTools.h"

#include <windows.h>

#include <vector>

std::wstring FolderIdentity::Comparable(const std::wstring& folder) {
    if (folder.empty()) return folder;
    std::vector<wchar_t> full(kLongestPathUnits);
    DWORD length = GetFullPathNameW(folder.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0 || length >= full.size()) return RemovalSafety::Normalize(folder);
    return RemovalSafety::Normalize(full.data());
}

bool FolderIdentity::Same(const std::wstring& a, const std::wstring& b) {
    if (a.empty() || b.empty()) return false;
    const std::wstring left = Comparable(a);
    const std::wstring right = Comparable(b);
    if (EqualsIgnoreCase(left, right)) return true;
    // Two names of one folder (a link, a mapped drive): where both exist, where they lead.
    const std::wstring realLeft = RemovalSafety::FinalPath(left);
    // The check for empty keeps two folders without a final path from passing as the same one.
    return !realLeft.empty() && EqualsIgnoreCase(realLeft, RemovalSafety::FinalPath(right));
}
