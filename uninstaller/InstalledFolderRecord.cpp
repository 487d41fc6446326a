#include "uninstaller/InstalledFolderRecord.h"

#include "framework/InstallationList.h"
#include "framework/StringTools.h"

namespace {
const InstalledList::Kind kRecord = {InstallationList::kRecordName, InstallationList::kRecordFirstLine, L"the record"};
}  // namespace

InstalledFolderRecord InstalledFolderRecord::Read(const std::wstring& folder, const std::wstring& storedDigest) {
    return FromList(InstalledList::Read(folder, kRecord, storedDigest));
}

InstalledFolderRecord InstalledFolderRecord::Parse(const std::string& bytes, const std::wstring& folder) {
    return FromList(InstalledList::Parse(bytes, folder, kRecord));
}

InstalledFolderRecord InstalledFolderRecord::FromList(const InstalledList& read) {
    InstalledFolderRecord record;
    record.state_ = read.GetState();
    record.detail_ = read.Detail();
    if (record.state_ != State::Read) return record;
    const InstallationList& list = read.List();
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

// Without entries Holds denies every path, and AddedSince would then name everything in the
// folder. The state must therefore be checked before the record is used for a removal.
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
