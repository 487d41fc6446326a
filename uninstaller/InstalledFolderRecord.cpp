#include "uninstaller/InstalledFolderRecord.h"

#include "framework/InstallationList.h"
#include "framework/PathSyntax.h"
#include "framework/Sha256.h"
#include "framework/StringTools.h"

#include <windows.h>

InstalledFolderRecord InstalledFolderRecord::Read(const std::wstring& folder, const std::wstring& storedDigest) {
    InstalledFolderRecord record;
    const std::wstring name = InstallationList::kRecordName;
    const std::wstring path = folder + L"\\" + name;
    std::string bytes;
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
        record.detail_ = L"there is no " + name + L" in " + folder;
        if (!storedDigest.empty()) {
            record.state_ = State::Changed;
            record.detail_ = name + L" was removed from " + folder + L" though the setup key keeps its digest";
        }
        return record;
    }
    if (!InstallationList::ReadBytes(path, bytes)) {
        record.MarkUnusable(name + L" cannot be read");
        return record;
    }
    if (!storedDigest.empty() && Sha256::OfBytes(bytes) != storedDigest) {
        record.state_ = State::Changed;
        record.detail_ = name + L" was changed since the installation: it differs from the digest kept in the setup key";
        return record;
    }
    return Parse(bytes, folder);
}

InstalledFolderRecord InstalledFolderRecord::Parse(const std::string& bytes, const std::wstring& folder) {
    InstalledFolderRecord record;
    InstallationList list;
    std::wstring reason;
    if (!list.Parse(bytes, InstallationList::kRecordFirstLine, reason)) {
        record.MarkUnusable(L"the record is not whole: " + reason);
        return record;
    }
    // A record copied along with a folder describes another folder.
    if (!EqualsIgnoreCase(PathSyntax::Clean(list.folder), PathSyntax::Clean(folder))) {
        record.MarkUnusable(L"the record is of another folder: " + list.folder);
        return record;
    }
    if (list.existed < 0) {
        record.MarkUnusable(L"the record does not say whether the folder existed");
        return record;
    }
    record.state_ = State::Read;
    record.existed_ = list.existed == 1;
    for (const InstallationListEntry& entry : list.entries) {
        EntryKind kind = entry.kind == "folder" ? EntryKind::Folder : entry.kind == "link" ? EntryKind::Link : EntryKind::File;
        if (entry.kind != "folder" && entry.kind != "link" && entry.kind != "file") {
            record.MarkUnusable(L"the record holds an entry of the manifest's kinds");
            return record;
        }
        record.entries_[NameKey(entry.path)] = kind;
    }
    record.detail_ = std::wstring(InstallationList::kRecordName) + L": the folder " +
                     (record.existed_ ? L"existed" : L"did not exist") + L" before the installation, " +
                     DecimalText(record.entries_.size()) + L" entries";
    return record;
}

void InstalledFolderRecord::MarkUnusable(const std::wstring& why) {
    state_ = State::Unusable;
    detail_ = why;
    entries_.clear();
}

bool InstalledFolderRecord::Holds(const std::wstring& relativePath, EntryKind& kind) const {
    auto found = entries_.find(NameKey(relativePath));
    if (found == entries_.end()) return false;
    kind = found->second;
    return true;
}
