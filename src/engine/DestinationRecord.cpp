#include "engine/DestinationRecord.h"

#include "config/SetupConfig.h"
#include "engine/InstallLog.h"
#include "framework/DiagnosticLog.h"
#include "framework/FileLinks.h"
#include "framework/StringTools.h"
#include "framework/UniqueResource.h"

#include <windows.h>

namespace {
bool IsFolder(DWORD attributes) {
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool FileExists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }


// Where the part of a path starts that can be created: after "C:", after "\\server\share",
// or at once for a path from the root of the current drive.
size_t RootLength(const std::wstring& path) {
    if (path.size() >= 2 && path[1] == L':') return 2;
    if (path.compare(0, 2, L"\\\\") != 0) return 0;
    size_t share = path.find(L'\\', 2);
    if (share == std::wstring::npos) return path.size();
    size_t end = path.find(L'\\', share + 1);
    return end == std::wstring::npos ? path.size() : end;
}

void ListInto(const std::wstring& folder, const std::wstring& relative, std::vector<InstallationListEntry>& entries) {
    WIN32_FIND_DATAW data;
    UniqueFindHandle find(FindFirstFileW((folder + L"\\*").c_str(), &data));
    if (!find) return;
    do {
        const std::wstring name = data.cFileName;
        if (name == L"." || name == L"..") continue;
        const std::wstring path = relative.empty() ? name : relative + L"\\" + name;
        const std::wstring full = folder + L"\\" + name;
        InstallationListEntry entry;
        entry.path = path;
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) || FileLinks::IsLink(full)) {
            entry.kind = "link";  // kept as it is, never walked into
            entries.push_back(entry);
        } else if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            entry.kind = "folder";
            entries.push_back(entry);
            ListInto(full, path, entries);
        } else {
            entry.kind = "file";
            entry.size = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
            entry.time = (static_cast<ULONGLONG>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
            entries.push_back(entry);
        }
    } while (FindNextFileW(find.Get(), &data));
}
}  // namespace

std::vector<InstallationListEntry> DestinationRecord::heldAtStart_;
std::vector<std::wstring> DestinationRecord::foldersMade_;
bool DestinationRecord::recordWrittenNow_ = false;

std::vector<InstallationListEntry> DestinationRecord::ListContent(const std::wstring& folder) {
    std::vector<InstallationListEntry> entries;
    ListInto(folder, std::wstring(), entries);
    return entries;
}

bool DestinationRecord::CreateMissingFolders(const std::wstring& folder, std::vector<std::wstring>& created) {
    for (size_t i = RootLength(folder) + 1; i <= folder.size(); ++i) {
        if (i < folder.size() && folder[i] != L'\\') continue;
        const std::wstring prefix = folder.substr(0, i);
        DWORD attributes = GetFileAttributesW(prefix.c_str());
        if (IsFolder(attributes)) continue;
        if (attributes != INVALID_FILE_ATTRIBUTES) {
            DiagnosticLog::Write(L"the destination folder was not created: " + LogQuote(prefix) + L" is a file");
            return false;
        }
        if (!CreateDirectoryW(prefix.c_str(), nullptr)) {
            DiagnosticLog::Write(L"the destination folder was not created: " + LogQuote(prefix) + L" could not be made, error " +
                                 DecimalText(GetLastError()));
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
    if (!file) DiagnosticLog::Write(L"install.log could not be created, error " + DecimalText(GetLastError()));
}

bool DestinationRecord::RecordAndCreateDestination() {
    const std::wstring folder = TargetDir;
    const std::wstring recordPath = folder + L"\\" + InstallationList::kRecordName;
    const bool existed = IsFolder(GetFileAttributesW(folder.c_str()));
    heldAtStart_ = existed ? ListContent(folder) : std::vector<InstallationListEntry>();
    foldersMade_.clear();
    recordWrittenNow_ = false;
    if (existed && FileExists(recordPath)) {
        DiagnosticLog::Write(L"destination " + LogQuote(folder) + L": its record of an earlier installation is kept");
        EnsureInstallLogExists();
        return true;
    }
    if (existed && FileExists(folder + L"\\install.log")) {
        // Installed into before records were made: a record now would list the product's own
        // files as the user's, and no removal would ever take them.
        DiagnosticLog::Write(L"destination " + LogQuote(folder) + L" holds an earlier installation without a record: none is made");
        return true;
    }
    if (!existed && !CreateMissingFolders(folder, foldersMade_)) return false;
    for (const std::wstring& made : foldersMade_) {
        CGlobalUtils::WriteInstallLog(L"CreateDirectory: \"" + made + L"\" (0)");
        CGlobalUtils::WriteInstallLog(L"CreateDirectory: \"" + made + L"\" created");
    }
    EnsureInstallLogExists();
    InstallationList record;
    record.folder = folder;
    record.existed = existed ? 1 : 0;
    record.entries = heldAtStart_;
    DWORD error = 0;
    // Without a whole record the removal of a failed installation could not tell the user's
    // files from the product's: nothing is installed then.
    if (!InstallationList::WriteWhole(recordPath, record.Format(InstallationList::kRecordFirstLine), error)) {
        DiagnosticLog::Write(L"install.record could not be written, error " + DecimalText(error) +
                             L": the installation stops before anything is installed");
        return false;
    }
    recordWrittenNow_ = true;
    DiagnosticLog::Write(L"destination " + LogQuote(folder) + (existed ? L" existed, " : L" did not exist, ") +
                         DecimalText(heldAtStart_.size()) + L" entries recorded, " + DecimalText(foldersMade_.size()) +
                         L" folders created");
    return true;
}
