#include "engine/InstalledSize.h"

#include "engine/DestinationRecord.h"
#include "framework/StringTools.h"
#include "framework/UniqueResource.h"

#include <set>

namespace {
// File names compare without regard to letter case, as the file system does.
std::wstring Folded(std::wstring path) {
    if (!path.empty()) CharLowerBuffW(&path[0], static_cast<DWORD>(path.size()));
    return path;
}

// The record's "file=" lines: the files that were in the folder before the installation.
std::set<std::wstring> FilesFromBefore(const std::wstring& folder) {
    std::set<std::wstring> files;
    UniqueFileHandle record(CreateFileW((folder + L"\\" + DestinationRecord::kFileName).c_str(), GENERIC_READ,
                                        FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!record) return files;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(record.Get(), &size) || size.QuadPart > 64 * 1024 * 1024) return files;
    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    if (!bytes.empty() && !ReadFile(record.Get(), &bytes[0], static_cast<DWORD>(bytes.size()), &read, nullptr)) return files;
    bytes.resize(read);
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.compare(0, 5, "file=") == 0) files.insert(Folded(FromUtf8(line.substr(5))));
        start = end + 1;
    }
    return files;
}

ULONGLONG SumAdded(const std::wstring& folder, const std::wstring& relative, const std::set<std::wstring>& before) {
    ULONGLONG total = 0;
    WIN32_FIND_DATAW data;
    UniqueFindHandle find(FindFirstFileW((folder + L"\\*").c_str(), &data));
    if (!find) return 0;
    do {
        const std::wstring name = data.cFileName;
        if (name == L"." || name == L".." || (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) continue;
        const std::wstring path = relative.empty() ? name : relative + L"\\" + name;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            total += SumAdded(folder + L"\\" + name, path, before);
        } else if (before.count(Folded(path)) == 0) {
            total += (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        }
    } while (FindNextFileW(find.Get(), &data));
    return total;
}
}  // namespace

DWORD AddedSizeKiB(const std::wstring& folder) {
    ULONGLONG kib = (SumAdded(folder, std::wstring(), FilesFromBefore(folder)) + 1023) / 1024;
    return kib > MAXDWORD ? MAXDWORD : static_cast<DWORD>(kib);
}
