#include "engine/DestinationRecord.h"

#include "config/SetupConfig.h"
#include "engine/InstallLog.h"
#include "framework/DiagnosticLog.h"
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

void ListInto(const std::wstring& folder, const std::wstring& relative, std::vector<DestinationRecord::Entry>& entries) {
    WIN32_FIND_DATAW data;
    UniqueFindHandle find(FindFirstFileW((folder + L"\\*").c_str(), &data));
    if (!find) return;
    do {
        const std::wstring name = data.cFileName;
        if (name == L"." || name == L"..") continue;
        const std::wstring path = relative.empty() ? name : relative + L"\\" + name;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
            entries.push_back({"link", path});  // kept as it is, never walked into
        } else if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            entries.push_back({"folder", path});
            ListInto(folder + L"\\" + name, path, entries);
        } else {
            entries.push_back({"file", path});
        }
    } while (FindNextFileW(find.Get(), &data));
}
}  // namespace

std::vector<DestinationRecord::Entry> DestinationRecord::ListContent(const std::wstring& folder) {
    std::vector<Entry> entries;
    ListInto(folder, std::wstring(), entries);
    return entries;
}

std::string DestinationRecord::Format(const std::wstring& folder, bool existed, const std::vector<Entry>& entries) {
    std::string bytes = std::string(kFirstLine) + "\r\npath=" + ToUtf8(folder) + "\r\nexisted=" + (existed ? "1" : "0") + "\r\n";
    for (const Entry& entry : entries) bytes += std::string(entry.kind) + "=" + ToUtf8(entry.relativePath) + "\r\n";
    return bytes;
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

bool DestinationRecord::WriteRecordFile(const std::wstring& path, const std::string& bytes) {
    UniqueFileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    DWORD written = 0;
    return WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) && written == bytes.size();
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
    const std::wstring recordPath = folder + L"\\" + kFileName;
    const bool existed = IsFolder(GetFileAttributesW(folder.c_str()));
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
    const std::vector<Entry> content = existed ? ListContent(folder) : std::vector<Entry>();
    std::vector<std::wstring> created;
    if (!existed && !CreateMissingFolders(folder, created)) return false;
    for (const std::wstring& made : created) {
        CGlobalUtils::WriteInstallLog(L"CreateDirectory: \"" + made + L"\" (0)");
        CGlobalUtils::WriteInstallLog(L"CreateDirectory: \"" + made + L"\" created");
    }
    EnsureInstallLogExists();
    // Without a record a removal still keeps the user's files: it takes only what it can name.
    if (!WriteRecordFile(recordPath, Format(folder, existed, content)))
        DiagnosticLog::Write(L"install.record could not be written, error " + DecimalText(GetLastError()));
    DiagnosticLog::Write(L"destination " + LogQuote(folder) + (existed ? L" existed, " : L" did not exist, ") +
                         DecimalText(content.size()) + L" entries recorded, " + DecimalText(created.size()) +
                         L" folders created");
    return true;
}
