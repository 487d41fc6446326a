#include "engine/InstalledSize.h"

#include "framework/FolderListing.h"
#include "framework/InstallationList.h"
#include "framework/StringTools.h"
#include "framework/UniqueResource.h"

#include <set>

namespace {
// File names compare without regard to letter case, as the file system does.
std::wstring Folded(std::wstring path) {
    if (!path.empty()) CharLowerBuffW(&path[0], static_cast<DWORD>(path.size()));
    return path;
}

// The record's files: what was in the folder before the installation.
std::set<std::wstring> FilesFromBefore(const std::wstring& folder) {
    std::set<std::wstring> files;
    std::string bytes;
    InstallationList record;
    std::wstring reason;
    if (!InstallationList::ReadBytes(folder + L"\\" + InstallationList::kRecordName, bytes) ||
        !record.Parse(bytes, InstallationList::kRecordFirstLine, reason))
        return files;
    for (const InstallationListEntry& entry : record.entries)
        if (entry.kind == "file") files.insert(Folded(entry.path));
    return files;
}

// A folder that cannot be listed adds nothing: the size is an estimate for the system's list.
ULONGLONG SumAdded(const std::wstring& folder, const std::wstring& relative, const std::set<std::wstring>& before) {
    ULONGLONG total = 0;
    std::vector<FolderEntry> entries;
    if (!FolderListing::Read(folder, entries)) return 0;
    for (const FolderEntry& entry : entries) {
        if (entry.IsReparsePoint()) continue;
        const std::wstring path = relative.empty() ? entry.name : relative + L"\\" + entry.name;
        if (entry.IsFolder()) {
            total += SumAdded(folder + L"\\" + entry.name, path, before);
        } else if (before.count(Folded(path)) == 0) {
            total += entry.size;
        }
    }
    return total;
}
}  // namespace

DWORD AddedSizeKiB(const std::wstring& folder) {
    ULONGLONG kib = (SumAdded(folder, std::wstring(), FilesFromBefore(folder)) + 1023) / 1024;
    return kib > MAXDWORD ? MAXDWORD : static_cast<DWORD>(kib);
}
