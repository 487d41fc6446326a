#include "engine/DestinationRecord.h"

#include "config/SetupConfig.h"
#include "engine/InstallLog.h"
#include "framework/DiagnosticLog.h"
#include "framework/FileAttributes.h"
#include "framework/FileLinks.h"
#include "framework/FolderListing.h"
#include "framework/InstallLogFormat.h"
#include "framework/StringTools.h"
#include "framework/UniqueResource.h"

#include <windows.h>

namespace {
// Where the part of a path starts that can be created: after "C:", after "\\server\share",
// or at once for a path from the root of the current drive.
size_t RootLength(const std::wstring& path) {
    if (path.size() >= 2 && path[1] == L':') return 2;
    if (path.compare(0, 2, L"\\\\") != 0) return 0;
    // For \\srv\share\x the result is 11, the index of the backslash before x. Without a share, or
    // with nothing after it, the full length is returned, which leaves CreateMissingFolders
    // nothing to do.
    size_t share = path.find(L'\\', 2);
    if (share == std::wstring::npos) return path.size();
    size_t end = path.find(L'\\', share + 1);
    return end == std::wstring::npos ? path.size() : end;
}

// False, with the reason logged, at the first folder that cannot be listed whole: a list with
// a folder's content missing would pass the user's files off as the installation's.
bool ListInto(const std::wstring& folder, const std::wstring& relative, std::vector<InstallationListEntry>& entries) {
    std::vector<FolderEntry> found;
    if (!FolderListing::Read(folder, found)) {
        const DWORD error = GetLastError();
        DiagnosticLog::WriteError(L"cannot list folder " + LogQuote(folder), error);
        SetLastError(error);
        return false;
    }
    for (const FolderEntry& item : found) {
        const std::wstring path = relative.empty() ? item.name : relative + L"\\" + item.name;
        const std::wstring full = folder + L"\\" + item.name;
        InstallationListEntry entry;
        entry.path = path;
        if (item.IsReparsePoint() || FileLinks::IsLink(full)) {
            entry.kind = "link";  // kept as it is, never walked into
            entries.push_back(entry);
        } else if (item.IsFolder()) {
            entry.kind = "folder";
            entries.push_back(entry);
            if (!ListInto(full, path, entries)) return false;
        } else {
            entry.kind = "file";
            entry.size = item.size;
            entry.time = item.lastWriteTime;
            entries.push_back(entry);
        }
    }
    return true;
}

// Without a whole record the removal of a failed installation could not tell the user's files
// from the product's: nothing is installed then.
bool StopWithoutRecord(DWORD error) {
    DiagnosticLog::Write(L"install.record could not be written, " + ErrorText(error) +
                         L": the installation stops before anything is installed");
    return false;
}
}  // namespace

std::vector<InstallationListEntry> DestinationRecord::heldAtStart_;
std::vector<std::wstring> DestinationRecord::foldersMade_;
bool DestinationRecord::recordWrittenNow_ = false;

bool DestinationRecord::ListContent(const std::wstring& folder, std::vector<InstallationListEntry>& entries) {
    entries.clear();
    if (ListInto(folder, std::wstring(), entries)) return true;
    const DWORD error = GetLastError();
    entries.clear();
    SetLastError(error);
    return false;
}

bool DestinationRecord::CreateMissingFolders(const std::wstring& folder, std::vector<std::wstring>& created) {
    for (size_t i = RootLength(folder) + 1; i <= folder.size(); ++i) {
        if (i < folder.size() && folder[i] != L'\\') continue;
        const std::wstring prefix = folder.substr(0, i);
        if (FileAttributes::IsFolder(prefix)) continue;
        if (FileAttributes::Exists(prefix)) {
            DiagnosticLog::Write(L"the destination folder was not created: " + LogQuote(prefix) + L" is a file");
            return false;
        }
        if (!CreateDirectoryW(prefix.c_str(), nullptr)) {
            DiagnosticLog::WriteError(L"the destination folder was not created: " + LogQuote(prefix) + L" could not be made",
                                      GetLastError());
            return false;
        }
        created.push_back(prefix);
    }
    return true;
}

void DestinationRecord::EnsureInstallLogExists() {
    // The roll-back copies install.log before it starts the uninstaller: it must be there.
    const std::wstring log = TargetDir + L"\\install.log";
    UniqueFileHandle file(CreateFileW(log.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) DiagnosticLog::WriteError(L"install.log could not be created", GetLastError());
}

bool DestinationRecord::RecordAndCreateDestination() {
    const std::wstring folder = TargetDir;
    const std::wstring recordPath = folder + L"\\" + InstallationList::kRecordName;
    const bool existed = FileAttributes::IsFolder(folder);
    heldAtStart_.clear();
    foldersMade_.clear();
    recordWrittenNow_ = false;
    // What cannot be listed cannot be recorded: nothing is installed then, as without a record.
    if (existed && !ListContent(folder, heldAtStart_)) return StopWithoutRecord(GetLastError());
    if (existed && FileAttributes::Exists(recordPath)) {
        DiagnosticLog::Write(L"destination " + LogQuote(folder) + L": its record of an earlier installation is kept");
        EnsureInstallLogExists();
        return true;
    }
    if (existed && FileAttributes::Exists(folder + L"\\install.log")) {
        // Installed into before records were made: a record now would list the product's own
        // files as the user's, and no removal would ever take them.
        DiagnosticLog::Write(L"destination " + LogQuote(folder) + L" holds an earlier installation without a record: none is made");
        return true;
    }
    if (!existed && !CreateMissingFolders(folder, foldersMade_)) return false;
    for (const std::wstring& made : foldersMade_) {
        CGlobalUtils::WriteInstallLog(InstallLogFormat::FolderNote(made));
        CGlobalUtils::WriteInstallLog(InstallLogFormat::FolderCreated(made));
    }
    EnsureInstallLogExists();
    InstallationList record;
    record.folder = folder;
    record.existed = existed ? 1 : 0;
    record.entries = heldAtStart_;
    DWORD error = 0;
    if (!InstallationList::WriteWhole(recordPath, record.Format(InstallationList::kRecordFirstLine), error))
        return StopWithoutRecord(error);
    recordWrittenNow_ = true;
    DiagnosticLog::Write(L"destination " + LogQuote(folder) + (existed ? L" existed, " : L" did not exist, ") +
                         DecimalText(heldAtStart_.size()) + L" entries recorded, " + DecimalText(foldersMade_.size()) +
                         L" folders created");
    return true;
}
