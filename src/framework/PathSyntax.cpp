/*
 * Takes Windows paths apart and judges them as text, without touching the disk. Clean brings a
 * path to one form, and Root, Segments and the comparisons build on it, so callers need not clean
 * first; ParentOf and NameOf work on the text as given. IsPlainAbsolutePath ties the parts
 * together: it needs a root, then runs the segments through IsPlainName, which supplies most of
 * the reasons for a refusal.
 */
#include "framework/PathSyntax.h"

#include "framework/StringTools.h"

#include <windows.h>
#include <cwchar>

namespace {
// The '?' is missing here because IsPlainName decides on it by its allowQuestionMarks argument.
constexpr wchar_t kForbidden[] = L"<>:\"|*";

bool StartsWithIgnoreCase(const std::wstring& text, const std::wstring& prefix) {
    return text.size() >= prefix.size() && EqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

bool IsLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

// The end of "\\server\share" in a UNC path, or npos.
size_t UncRootLength(const std::wstring& path) {
    // The shortest match is "\\a\b", five characters. For "\\srv\data\x" serverEnd is 5 and
    // shareEnd 10, so the root is "\\srv\data". An empty server or share gives npos.
    if (path.size() < 5 || path[0] != L'\\' || path[1] != L'\\') return std::wstring::npos;
    if (path[2] == L'?' || path[2] == L'.') return std::wstring::npos;  // \\?\ and \\.\ name devices
    size_t serverEnd = path.find(L'\\', 2);
    if (serverEnd == std::wstring::npos || serverEnd == 2) return std::wstring::npos;
    size_t shareEnd = path.find(L'\\', serverEnd + 1);
    if (shareEnd == std::wstring::npos) shareEnd = path.size();
    return shareEnd > serverEnd + 1 ? shareEnd : std::wstring::npos;
}
}  // namespace

std::wstring PathSyntax::Clean(const std::wstring& path) {
    std::wstring cleaned = path;
    for (wchar_t& c : cleaned)
        if (c == L'/') c = L'\\';
    // Keep the two backslashes of a UNC start, remove the rest of the trailing ones.
    while (cleaned.size() > 2 && cleaned.back() == L'\\') cleaned.pop_back();
    if (cleaned.size() == 3 && cleaned[1] == L':' && cleaned[2] == L'\\') cleaned.pop_back();
    return cleaned;
}

std::wstring PathSyntax::Root(const std::wstring& path) {
    std::wstring cleaned = Clean(path);
    // "C:x" is relative to the current folder of drive C; its third character is no backslash, so
    // it gets no root.
    if (cleaned.size() >= 2 && IsLetter(cleaned[0]) && cleaned[1] == L':' && (cleaned.size() == 2 || cleaned[2] == L'\\'))
        return cleaned.substr(0, 2);
    size_t unc = UncRootLength(cleaned);
    return unc == std::wstring::npos ? std::wstring() : cleaned.substr(0, unc);
}

// True for the root of a share as well: "\\srv\data\" cleans to exactly its own root.
bool PathSyntax::IsDriveRoot(const std::wstring& path) {
    std::wstring root = Root(path);
    return !root.empty() && root.size() == Clean(path).size();
}

std::vector<std::wstring> PathSyntax::Segments(const std::wstring& path) {
    std::vector<std::wstring> segments;
    std::wstring cleaned = Clean(path);
    std::wstring root = Root(cleaned);
    // A root by itself and a path without a root both give an empty list, so ask Root when the
    // difference matters.
    if (root.empty() || cleaned.size() == root.size()) return segments;
    size_t start = root.size() + 1;
    for (;;) {
        size_t end = cleaned.find(L'\\', start);
        segments.push_back(cleaned.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
        if (end == std::wstring::npos) return segments;
        start = end + 1;
    }
}

namespace {
// The names Windows gives to devices in every folder, with or without an extension ("lpt1.txt"
// is the printer port too).
const wchar_t* const kDeviceNames[] = {L"CON",  L"PRN",  L"AUX",  L"NUL",  L"COM1", L"COM2",    L"COM3",
                                       L"COM4", L"COM5", L"COM6", L"COM7", L"COM8", L"COM9",    L"LPT1",
                                       L"LPT2", L"LPT3", L"LPT4", L"LPT5", L"LPT6", L"LPT7",    L"LPT8",
                                       L"LPT9", L"CONIN$", L"CONOUT$"};

bool IsDeviceName(const std::wstring& name) {
    // Cut at the first dot, then stripped of blanks: "nul .tar.gz" becomes "nul" and matches,
    // while "COM10" matches nothing.
    std::wstring base = name.substr(0, name.find(L'.'));
    while (!base.empty() && base.back() == L' ') base.pop_back();
    for (const wchar_t* device : kDeviceNames)
        if (EqualsIgnoreCase(base, device)) return true;
    return false;
}
}  // namespace

bool PathSyntax::IsPlainName(const std::wstring& name, bool allowQuestionMarks, std::wstring& reason) {
    // Must come first, as back() below needs at least one character.
    if (name.empty()) {
        reason = L"has an empty name";
        return false;
    }
    if (name == L"." || name == L"..") {
        reason = L"has a \"" + name + L"\" segment";
        return false;
    }
    if (name.back() == L'.' || name.back() == L' ') {
        reason = L"has a name ending in a dot or blank";  // Windows would drop them and name another place
        return false;
    }
    for (wchar_t c : name) {
        bool forbidden = c < 32 || c == L'\\' || wcschr(kForbidden, c) || (c == L'?' && !allowQuestionMarks);
        if (forbidden) {
            reason = L"has a character that no file name holds";
            return false;
        }
    }
    if (IsDeviceName(name)) {
        reason = L"has the device name \"" + name + L"\", which names no file or folder";
        return false;
    }
    return true;
}

bool PathSyntax::IsPlainAbsolutePath(const std::wstring& path, bool allowQuestionMarks, std::wstring& reason) {
    std::wstring cleaned = Clean(path);
    if (Root(cleaned).empty()) {
        reason = L"is not an absolute path";
        return false;
    }
    // Tests the path as given, since Clean makes "C:\" and "C:" alike: the first passes, the
    // second is refused.
    if (path.size() == 2) {
        reason = L"names a drive without a backslash";  // "C:" is the current folder of drive C
        return false;
    }
    // Segments leaves the root out, so server and share are checked here. They may hold no '?'
    // even when the segments may.
    if (cleaned[0] == L'\\') {
        const std::wstring root = Root(cleaned);
        const size_t serverEnd = root.find(L'\\', 2);
        if (!IsPlainName(root.substr(2, serverEnd - 2), false, reason) || !IsPlainName(root.substr(serverEnd + 1), false, reason))
            return false;
    }
    for (const std::wstring& segment : Segments(cleaned)) {
        if (!IsPlainName(segment, allowQuestionMarks, reason)) return false;
    }
    return true;
}

// Expects no trailing backslash: "C:\a\" gives "C:\a", not "C:". Going up from "C:\a" gives "C:"
// and then an empty string, which ends a walk to the top.
std::wstring PathSyntax::ParentOf(const std::wstring& path) {
    size_t slash = path.rfind(L'\\');
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

// A trailing backslash gives an empty name.
std::wstring PathSyntax::NameOf(const std::wstring& path) {
    size_t slash = path.rfind(L'\\');
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

bool PathSyntax::IsInside(const std::wstring& path, const std::wstring& folder) {
    std::wstring prefix = Clean(folder);
    if (prefix.empty()) return false;
    std::wstring candidate = Clean(path);
    // The size test comes first, so the index is valid and something must follow the backslash.
    // That backslash keeps "C:\ab" out of "C:\a". Segments such as ".." are compared as text, not
    // resolved.
    return candidate.size() > prefix.size() + 1 && candidate[prefix.size()] == L'\\' && StartsWithIgnoreCase(candidate, prefix);
}

bool PathSyntax::IsSameOrInside(const std::wstring& path, const std::wstring& folder) {
    return EqualsIgnoreCase(Clean(path), Clean(folder)) || IsInside(path, folder);
}
