#include "uninstaller/InstalledContent.h"

#include "framework/DiagnosticLog.h"
#include "framework/FileAttributes.h"
#include "framework/FolderListing.h"
#include "framework/StringTools.h"

#include <windows.h>

// kProductFiles and kProductFolders, made from the medium's table of the product's files.
#include "ProductFiles.h"

namespace {

// A folder listed only in part would look as if it held less of the user's than it does:
// false, logged, and the caller takes nothing from it.
bool ListWhole(const std::wstring& folder, std::vector<FolderEntry>& entries) {
    if (FolderListing::Read(folder, entries)) return true;
    DiagnosticLog::WriteError(L"cannot list folder " + LogQuote(folder) + L": nothing in it is removed", GetLastError());
    return false;
}

bool IsPlainFolder(const FolderEntry& entry) { return entry.IsFolder() && !entry.IsReparsePoint(); }

void AddAdded(const std::wstring& folder, const std::wstring& relative, const InstalledFolderRecord& record,
              std::vector<ContentRemoval>& removals) {
    std::vector<FolderEntry> entries;
    if (!ListWhole(folder, entries)) return;
    for (const FolderEntry& entry : entries) {
        const std::wstring path = folder + L"\\" + entry.name;
        const std::wstring relativePath = relative.empty() ? entry.name : relative + L"\\" + entry.name;
        InstalledFolderRecord::EntryKind kind;
        if (record.Holds(relativePath, kind)) {
            // The user's: kept. Only a folder that was a plain folder then and is one now is looked into.
            if (kind == InstalledFolderRecord::EntryKind::Folder && IsPlainFolder(entry))
                AddAdded(path, relativePath, record, removals);
            continue;
        }
        removals.push_back(ContentRemoval{IsPlainFolder(entry) ? ContentRemoval::Kind::Tree : ContentRemoval::Kind::File, path});
    }
}

void AddNotListed(const std::wstring& folder, const std::wstring& relative, const InstalledManifest& manifest,
                  std::vector<std::wstring>& left) {
    std::vector<FolderEntry> entries;
    if (!FolderListing::Read(folder, entries)) {
        DiagnosticLog::WriteError(L"cannot list folder " + LogQuote(folder) + L" to tell what is not the installation's",
                                  GetLastError());
        return;
    }
    for (const FolderEntry& entry : entries) {
        const std::wstring path = folder + L"\\" + entry.name;
        const std::wstring relativePath = relative.empty() ? entry.name : relative + L"\\" + entry.name;
        if (relative.empty() && InstallationList::IsBookkeepingName(entry.name)) continue;
        if (!manifest.Lists(relativePath)) {
            left.push_back(path);
        } else if (IsPlainFolder(entry)) {
            AddNotListed(path, relativePath, manifest, left);
        }
    }
}

// Gets names from the top of the folder only. Entries such as Converters\formats.txt cannot match
// one; their folder matches through kProductFolders.
bool IsProductName(const std::wstring& name) {
    for (const wchar_t* file : kProductFiles)
        if (EqualsIgnoreCase(name, file)) return true;
    for (const wchar_t* folder : kProductFolders)
        if (EqualsIgnoreCase(name, folder)) return true;
    return false;
}
}  // namespace

std::vector<ContentRemoval> InstalledContent::AddedSince(const std::wstring& folder, const InstalledFolderRecord& record) {
    std::vector<ContentRemoval> removals;
    AddAdded(folder, std::wstring(), record, removals);
    return removals;
}

std::vector<ContentRemoval> InstalledContent::ProductItems(const std::wstring& folder, std::vector<std::wstring>& left) {
    std::vector<ContentRemoval> removals;
    std::vector<FolderEntry> entries;
    if (!ListWhole(folder, entries)) return removals;
    for (const wchar_t* file : kProductFiles) {
        const std::wstring path = folder + L"\\" + file;
        DWORD attributes = GetFileAttributesW(path.c_str());
        // A folder under a product file's name is not the product's file.
        if (attributes != INVALID_FILE_ATTRIBUTES &&
            ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0))
            removals.push_back(ContentRemoval{ContentRemoval::Kind::File, path});
    }
    for (const wchar_t* name : kProductFolders) {
        const std::wstring path = folder + L"\\" + name;
        if (FileAttributes::Exists(path)) removals.push_back(ContentRemoval{ContentRemoval::Kind::EmptyFolder, path});
    }
    removals.push_back(ContentRemoval{ContentRemoval::Kind::EmptyFolder, folder});
    for (const FolderEntry& entry : entries)
        if (!IsProductName(entry.name)) left.push_back(folder + L"\\" + entry.name);
    return removals;
}

std::vector<std::wstring> InstalledContent::NotOnManifest(const std::wstring& folder, const InstalledManifest& manifest) {
    std::vector<std::wstring> left;
    AddNotListed(folder, std::wstring(), manifest, left);
    return left;
}
