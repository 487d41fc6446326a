#include "uninstaller/TreeRemover.h"

#include "framework/DiagnosticLog.h"
#include "framework/FileLinks.h"
#include "framework/FolderListing.h"
#include "framework/StringTools.h"
#include "framework/UniqueResource.h"

#include <vector>

namespace {
bool IsMissing(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

// The errors of a file that a process holds open or has mapped (a running program).
bool IsInUse(DWORD error) {
    // Deleting a running program's file gives access denied, so that code belongs here. Missing
    // rights give the same code and therefore lead to scheduling too.
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || error == ERROR_ACCESS_DENIED ||
           error == ERROR_USER_MAPPED_FILE;
}

// Links are never followed: one the attributes show, or one that only the path the system
// really opens reveals (a host link under Wine, which looks like what it points to).
bool IsLink(const std::wstring& path, DWORD attributes) {
    return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 || FileLinks::IsLink(path);
}
bool IsFolder(DWORD attributes) { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }

bool IsKept(const std::wstring& name, const std::vector<std::wstring>* keptNames) {
    if (!keptNames) return false;
    for (const std::wstring& kept : *keptNames)
        if (EqualsIgnoreCase(name, kept)) return true;
    return false;
}

// Windows refuses to delete a read-only file. FILE_ATTRIBUTE_NORMAL keeps the new value from being
// zero: 0x1 becomes 0x80, and 0x21 becomes 0xA0, where the archive bit overrides it. The result is
// not checked, since a failure shows in the delete that follows.
void ClearReadOnly(const std::wstring& path, DWORD attributes) {
    if (attributes & FILE_ATTRIBUTE_READONLY) SetFileAttributesW(path.c_str(), (attributes & ~FILE_ATTRIBUTE_READONLY) | FILE_ATTRIBUTE_NORMAL);
}

// The error is written only when the delete fails. RemoveFile decides from it whether to schedule
// the file, so it is taken before another call can change it.
RemovalOutcome DeleteFileNow(const std::wstring& path, DWORD attributes, DWORD& error) {
    ClearReadOnly(path, attributes);
    if (DeleteFileW(path.c_str())) {
        DiagnosticLog::Write(L"removed file " + LogQuote(path));
        return RemovalOutcome::Removed;
    }
    error = GetLastError();
    return IsMissing(error) ? RemovalOutcome::AlreadyGone : RemovalOutcome::Failed;
}
}  // namespace

// The error is the one that stopped the direct removal and serves only the log. Windows carries
// out these delayed removals in the order they were requested.
RemovalOutcome TreeRemover::ScheduleAtRestart(const std::wstring& path, DWORD error) {
    if (MoveFileExW(path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT)) {
        DiagnosticLog::Write(L"in use (" + ErrorText(error) + L"): " + LogQuote(path) + L" is removed at the next restart");
        return RemovalOutcome::Scheduled;
    }
    DiagnosticLog::Write(L"cannot remove " + LogQuote(path) + L" (" + ErrorText(error) +
                         L") nor schedule it for the next restart (" + ErrorText(GetLastError()) + L")");
    return RemovalOutcome::Failed;
}

RemovalOutcome TreeRemover::RemoveLink(const std::wstring& path, DWORD attributes) {
    // Where deleting the link would delete what it points to (Wine), the link stays.
    if (!FileLinks::IsRemovableAsItself(path)) {
        DiagnosticLog::Write(L"left link " + LogQuote(path) + L": this system would remove what it points to, not the link");
        return RemovalOutcome::LeftChanged;
    }
    ClearReadOnly(path, attributes);
    BOOL removed = IsFolder(attributes) ? RemoveDirectoryW(path.c_str()) : DeleteFileW(path.c_str());
    if (removed) {
        DiagnosticLog::Write(L"removed link " + LogQuote(path) + L"; what it points to is left as it is");
        return RemovalOutcome::Removed;
    }
    DWORD error = GetLastError();
    if (IsMissing(error)) return RemovalOutcome::AlreadyGone;
    DiagnosticLog::WriteError(L"cannot remove link " + LogQuote(path), error);
    return RemovalOutcome::Failed;
}

RemovalOutcome TreeRemover::RemoveFile(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        DWORD error = GetLastError();
        if (IsMissing(error)) return RemovalOutcome::AlreadyGone;
        DiagnosticLog::WriteError(L"cannot read " + LogQuote(path), error);
        return RemovalOutcome::Failed;
    }
    if (IsLink(path, attributes)) return RemoveLink(path, attributes);
    if (IsFolder(attributes)) {
        DiagnosticLog::Write(LogQuote(path) + L" is a folder, not a file: left");
        return RemovalOutcome::Failed;
    }
    DWORD error = 0;
    RemovalOutcome outcome = DeleteFileNow(path, attributes, error);
    if (outcome != RemovalOutcome::Failed) return outcome;
    if (IsInUse(error)) return ScheduleAtRestart(path, error);
    DiagnosticLog::WriteError(L"cannot remove file " + LogQuote(path), error);
    return RemovalOutcome::Failed;
}

RemovalOutcome TreeRemover::RemoveFolderItself(const std::wstring& folder, DWORD attributes, bool childrenScheduled) {
    ClearReadOnly(folder, attributes);
    if (RemoveDirectoryW(folder.c_str())) {
        DiagnosticLog::Write(L"removed folder " + LogQuote(folder));
        return RemovalOutcome::Removed;
    }
    DWORD error = GetLastError();
    if (IsMissing(error)) return RemovalOutcome::AlreadyGone;
    // Files removed at the restart come first there, so the folder is empty by its turn.
    if (childrenScheduled || IsInUse(error)) return ScheduleAtRestart(folder, error);
    DiagnosticLog::WriteError(L"cannot remove folder " + LogQuote(folder), error);
    return RemovalOutcome::Failed;
}

RemovalOutcome TreeRemover::RemoveFolderTree(const std::wstring& folder, DWORD attributes,
                                             const std::vector<std::wstring>* keptNames) {
    // The entries are read before any is removed, so the walk never sees a changing folder;
    // a folder that cannot be listed whole keeps everything in it.
    std::vector<FolderEntry> entries;
    if (!FolderListing::Read(folder, entries)) {
        DiagnosticLog::WriteError(L"cannot list folder " + LogQuote(folder), GetLastError());
        return RemovalOutcome::Failed;
    }
    bool scheduled = false;
    bool failed = false;
    bool linkLeft = false;
    bool kept = false;
    for (const FolderEntry& entry : entries) {
        if (IsKept(entry.name, keptNames)) {
            kept = true;
            continue;
        }
        const std::wstring path = folder + L"\\" + entry.name;
        RemovalOutcome outcome = IsLink(path, entry.attributes) ? RemoveLink(path, entry.attributes)
                                 : IsFolder(entry.attributes)   ? RemoveFolderTree(path, entry.attributes)
                                                                : RemoveFile(path);
        scheduled = scheduled || outcome == RemovalOutcome::Scheduled;
        failed = failed || outcome == RemovalOutcome::Failed;
        linkLeft = linkLeft || outcome == RemovalOutcome::LeftChanged;
    }
    if (failed) {
        DiagnosticLog::Write(L"folder " + LogQuote(folder) + L" is left: something in it could not be removed");
        return RemovalOutcome::Failed;
    }
    if (linkLeft) {
        DiagnosticLog::Write(L"folder " + LogQuote(folder) + L" is left: it holds a link");
        return RemovalOutcome::LeftChanged;
    }
    if (kept) {
        DiagnosticLog::Write(L"folder " + LogQuote(folder) + L" is emptied but for the files that go last");
        return scheduled ? RemovalOutcome::Scheduled : RemovalOutcome::Removed;
    }
    RemovalOutcome outcome = RemoveFolderItself(folder, attributes, scheduled);
    return scheduled && outcome != RemovalOutcome::Failed ? RemovalOutcome::Scheduled : outcome;
}

// Removed (the folder is there and plain), or what stands in the way.
RemovalOutcome TreeRemover::CheckFolder(const std::wstring& folder, DWORD& attributes) {
    attributes = GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        DWORD error = GetLastError();
        if (IsMissing(error)) {
            DiagnosticLog::Write(L"folder " + LogQuote(folder) + L" is already gone");
            return RemovalOutcome::AlreadyGone;
        }
        DiagnosticLog::WriteError(L"cannot read folder " + LogQuote(folder), error);
        return RemovalOutcome::Failed;
    }
    if (IsLink(folder, attributes)) return RemovalOutcome::Removed;
    if (!IsFolder(attributes)) {
        DiagnosticLog::Write(LogQuote(folder) + L" is a file, not a folder: left");
        return RemovalOutcome::Failed;
    }
    return RemovalOutcome::Removed;
}

RemovalOutcome TreeRemover::RemoveTree(const std::wstring& folder) {
    DWORD attributes = 0;
    RemovalOutcome check = CheckFolder(folder, attributes);
    if (check != RemovalOutcome::Removed) return check;
    if (IsLink(folder, attributes)) return RemoveLink(folder, attributes);
    return RemoveFolderTree(folder, attributes);
}

RemovalOutcome TreeRemover::RemoveTreeKeeping(const std::wstring& folder, const std::vector<std::wstring>& keptNames) {
    DWORD attributes = 0;
    RemovalOutcome check = CheckFolder(folder, attributes);
    if (check != RemovalOutcome::Removed) return check;
    if (IsLink(folder, attributes)) return RemoveLink(folder, attributes);
    return RemoveFolderTree(folder, attributes, &keptNames);
}

RemovalOutcome TreeRemover::RemoveEmptyFolder(const std::wstring& folder) {
    DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        DWORD error = GetLastError();
        if (IsMissing(error)) return RemovalOutcome::AlreadyGone;
        DiagnosticLog::WriteError(L"cannot read folder " + LogQuote(folder), error);
        return RemovalOutcome::Failed;
    }
    if (!IsFolder(attributes) || IsLink(folder, attributes)) {
        DiagnosticLog::Write(LogQuote(folder) + L" is no longer a plain folder: left");
        return RemovalOutcome::LeftNotEmpty;
    }
    ClearReadOnly(folder, attributes);
    if (RemoveDirectoryW(folder.c_str())) {
        DiagnosticLog::Write(L"removed folder " + LogQuote(folder));
        return RemovalOutcome::Removed;
    }
    DWORD error = GetLastError();
    if (IsMissing(error)) return RemovalOutcome::AlreadyGone;
    if (error == ERROR_DIR_NOT_EMPTY) {
        DiagnosticLog::Write(L"folder " + LogQuote(folder) + L" is not empty: left");
        return RemovalOutcome::LeftNotEmpty;
    }
    DiagnosticLog::WriteError(L"cannot remove folder " + LogQuote(folder), error);
    return RemovalOutcome::Failed;
}
