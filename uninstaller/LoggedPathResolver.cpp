#include "uninstaller/LoggedPathResolver.h"

#include "framework/DiagnosticLog.h"
#include "framework/FolderListing.h"
#include "framework/PathSyntax.h"
#include "framework/StringTools.h"

#include <windows.h>
#include <vector>

namespace {
bool Exists(const std::wstring& path) {
    if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
    DWORD error = GetLastError();
    // Anything but "not there" (access denied, for example) is left to the removal to report.
    return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND && error != ERROR_INVALID_NAME &&
           error != ERROR_BAD_NETPATH && error != ERROR_BAD_NET_NAME;
}

// The entries of folder whose own (long) names match the pattern. FindFirstFileW also matches
// short names and lets a trailing '?' match nothing, so its answers are checked again.
std::vector<std::wstring> MatchingNames(const std::wstring& folder, const std::wstring& pattern) {
    std::vector<std::wstring> names;
    std::vector<FolderEntry> entries;
    // A folder that cannot be listed matches nothing: nothing in it is taken for the logged path.
    if (!FolderListing::Read(folder, entries, pattern.c_str())) {
        const DWORD error = GetLastError();
        if (error != ERROR_PATH_NOT_FOUND)
            DiagnosticLog::WriteError(L"cannot list folder " + LogQuote(folder) + L" for " + LogQuote(pattern), error);
        return names;
    }
    for (const FolderEntry& entry : entries)
        if (LoggedPathResolver::NameMatchesPattern(entry.name, pattern)) names.push_back(entry.name);
    return names;
}
}  // namespace

bool LoggedPathResolver::NameMatchesPattern(const std::wstring& name, const std::wstring& pattern) {
    // Lengths are counted in UTF-16 units: "M?ller.txt" fits "Müller.txt" (10 and 10) but not
    // "Mller.txt" (9).
    if (name.size() != pattern.size()) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        if (pattern[i] == L'?') continue;
        if (CompareStringOrdinal(&name[i], 1, &pattern[i], 1, TRUE) != CSTR_EQUAL) return false;
    }
    return true;
}

ResolvedPath LoggedPathResolver::Resolve(const std::wstring& loggedPath) {
    ResolvedPath result;
    result.path = PathSyntax::Clean(loggedPath);
    std::wstring current = PathSyntax::Root(result.path);
    if (current.empty()) {
        result.detail = L"not an absolute path";
        return result;
    }
    for (const std::wstring& segment : PathSyntax::Segments(result.path)) {
        if (segment.find(L'?') == std::wstring::npos) {
            current += L"\\" + segment;
            continue;
        }
        std::vector<std::wstring> names = MatchingNames(current, segment);
        if (names.size() != 1) {
            result.state = names.empty() ? ResolvedPath::State::Missing : ResolvedPath::State::Ambiguous;
            result.detail = DecimalText(names.size()) + L" entries of " + current + L" match " + segment;
            return result;
        }
        current += L"\\" + names.front();
    }
    if (!Exists(current)) {
        result.detail = L"not there";
        return result;
    }
    result.state = ResolvedPath::State::Found;
    result.path = current;
    return result;
}

bool LoggedPathResolver::PathMatchesPattern(const std::wstring& path, const std::wstring& loggedPath) {
    const std::wstring real = PathSyntax::Clean(path), logged = PathSyntax::Clean(loggedPath);
    const std::wstring realRoot = PathSyntax::Root(real);
    if (realRoot.empty() || !NameMatchesPattern(realRoot, PathSyntax::Root(logged))) return false;
    const std::vector<std::wstring> realSegments = PathSyntax::Segments(real), loggedSegments = PathSyntax::Segments(logged);
    // Compared before the loop, which indexes both lists with one counter.
    if (realSegments.size() != loggedSegments.size()) return false;
    for (size_t i = 0; i < realSegments.size(); ++i)
        if (!NameMatchesPattern(realSegments[i], loggedSegments[i])) return false;
    return true;
}
