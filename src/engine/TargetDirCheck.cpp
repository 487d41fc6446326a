#include "engine/TargetDirCheck.h"

#include "framework/DiagnosticLog.h"
#include "framework/FileAttributes.h"
#include "framework/PathSyntax.h"
#include "framework/RemovalSafety.h"
#include "framework/StringTools.h"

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

bool HasInvalidCharacterFrom(const std::wstring& path, size_t start) {
    return path.size() > start && path.find_first_of(kInvalidCharacters, start) != std::wstring::npos;
}

TargetDirVerdict Rejected(const TextEntry& message, const std::wstring& reason, bool rewritten) {
    return TargetDirVerdict{false, rewritten, &message, reason};
}

// Windows drops trailing dots and blanks from the last name of a path, so "C:\Apps. ." is the
// folder C:\Apps: the destination says so itself. A last name of dots and blanks only ("..")
// is left for the syntax check to refuse.
bool DropWhatWindowsDropsFromTheLastName(std::wstring& path) {
    const bool trailingBackslash = !path.empty() && path.back() == L'\\';
    std::wstring body = trailingBackslash ? path.substr(0, path.size() - 1) : path;
    const size_t nameStart = body.rfind(L'\\') + 1;
    size_t end = body.size();
    while (end > nameStart && (body[end - 1] == L'.' || body[end - 1] == L' ')) --end;
    if (end == nameStart || end == body.size()) return false;
    path = body.substr(0, end) + (trailingBackslash ? L"\\" : L"");
    return true;
}

// The path with its drive: a path from the root of the current drive gets that drive.
std::wstring WithDrive(const std::wstring& path) {
    if (path.size() < 2 || path[0] != L'\\' || path[1] == L'\\') return path;
    wchar_t current[MAX_PATH] = L"";
    DWORD length = GetCurrentDirectoryW(MAX_PATH, current);
    if (length < 2 || length >= MAX_PATH || current[1] != L':') return path;
    return std::wstring(current, 2) + path;
}

// The form of the path: drive path, path from the current drive's root or network path, not a
// root, no invalid characters after the drive.
bool CheckForm(const std::wstring& targetDir, const TextEntry& invalidCharacters, bool rewritten, TargetDirVerdict& verdict) {
    if (targetDir.empty()) {
        verdict = Rejected(Texts::PathInputError, L"it is empty", rewritten);
        return false;
    }
    if (PathIsFileSpecW(targetDir.c_str())) {
        verdict = Rejected(Texts::PathInputError, L"it is a bare name, not a path", rewritten);
        return false;
    }
    if (PathIsRootW(targetDir.c_str())) {
        verdict = Rejected(Texts::DriveRootRejected, L"it is a drive or share root", rewritten);
        return false;
    }
    const size_t colon = targetDir.find(L':');
    const size_t backslash = targetDir.find(L'\\');
    size_t namesStart;
    if (colon == 1 && backslash == 2) {
        namesStart = 3;  // after "X:\"
    } else if (colon != 1 && backslash == 0) {
        namesStart = 1;  // after the leading backslash: the first folder's name is examined too
    } else {
        verdict = Rejected(Texts::PathInputError, L"it is neither a drive path nor a path from a root", rewritten);
        return false;
    }
    if (HasInvalidCharacterFrom(targetDir, namesStart)) {
        verdict = Rejected(invalidCharacters, L"it holds a character that is not valid in path names", rewritten);
        return false;
    }
    return true;
}

// What the uninstaller would refuse to remove is no destination either: a system, program,
// profile, shell or temporary folder, or a folder that holds one.
bool CheckPlace(const std::wstring& targetDir, bool rewritten, TargetDirVerdict& verdict) {
    const std::wstring folder = PathSyntax::Clean(targetDir);
    std::wstring syntax;
    if (!PathSyntax::IsPlainAbsolutePath(folder, false, syntax)) {
        verdict = Rejected(Texts::PathInputError, L"it " + syntax, rewritten);
        return false;
    }
    const RemovalSafety safety;
    std::wstring reason;
    if (!safety.IsSafeToRemoveRecursively(folder, reason)) {
        verdict = Rejected(Texts::ProtectedDestination, reason, rewritten);
        return false;
    }
    return true;
}

bool IsFileIn(const std::wstring& folder, const wchar_t* name) { return FileAttributes::IsFile(folder + L"\\" + name); }

// The setup appends to install.log and the uninstaller removes what it names: an install.log of
// another program would mix the two. It is this product's where the setup's own uninstaller copy
// (TUninstall, no extension) or its before-record lies beside it.
bool CheckExistingLog(const std::wstring& targetDir, bool rewritten, TargetDirVerdict& verdict) {
    const std::wstring folder = PathSyntax::Clean(targetDir);
    if (!IsFileIn(folder, L"install.log")) return true;
    if (IsFileIn(folder, L"TUninstall") || IsFileIn(folder, L"install.record")) return true;
    verdict = Rejected(Texts::ForeignInstallLog, L"it holds the install.log of another program", rewritten);
    return false;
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
    bool rewritten = false;
    CollapseDoubledBackslashes(targetDir);
    if (!targetDir.empty() && targetDir.back() == L'\\') {
        while (!targetDir.empty() && targetDir.back() == L'\\') targetDir.pop_back();
        targetDir += L'\\';
        rewritten = true;
    }
    TargetDirVerdict verdict{false, rewritten, nullptr, std::wstring()};
    if (!CheckForm(targetDir, invalidCharacters, rewritten, verdict)) return verdict;
    // Stored and logged with its drive: the uninstaller removes only absolute paths.
    const std::wstring withDrive = WithDrive(targetDir);
    if (withDrive != targetDir) {
        targetDir = withDrive;
        rewritten = true;
    }
    if (DropWhatWindowsDropsFromTheLastName(targetDir)) rewritten = true;
    if (!CheckPlace(targetDir, rewritten, verdict)) return verdict;
    if (!CheckExistingLog(targetDir, rewritten, verdict)) return verdict;
    return TargetDirVerdict{true, rewritten, nullptr, std::wstring()};
}

int CheckQuietTargetDir(std::wstring& folder, const wchar_t* role) {
    const std::wstring given = folder;
    folder = TrimPathText(folder);
    TargetDirVerdict verdict = CheckTargetDirRules(folder, Texts::InvalidPathCharacters);
    if (!verdict.accepted) {
        DiagnosticLog::Write(role + (L" " + LogQuote(given)) + L" refused: " + verdict.reason);
        return 0;
    }
    folder = RemoveTrailingBackslashes(folder);
    if (folder != given) DiagnosticLog::Write(role + (L" " + LogQuote(given)) + L" taken as " + LogQuote(folder));
    return 1;
}
