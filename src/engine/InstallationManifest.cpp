#include "engine/InstallationManifest.h"

#include "config/SetupConfig.h"
#include "engine/DestinationRecord.h"
#include "engine/InstallationDigests.h"
#include "framework/DiagnosticLog.h"
#include "framework/FileAttributes.h"
#include "framework/FileLinks.h"
#include "framework/InstallationList.h"
#include "framework/StringTools.h"

#include <windows.h>

#include <map>

std::vector<InstallationManifest::KeptFile> InstallationManifest::keptThisRun_;

namespace {
// Names compare as Windows compares them; a made folder is a full path, apart from the rest.
std::wstring ListKey(const InstallationListEntry& entry) { return (entry.kind == "created" ? L"*" : L"") + NameKey(entry.path); }

std::wstring ManifestPath() { return TargetDir + L"\\" + InstallationList::kManifestName; }

// The manifest of the installations before this one, when it is there and nobody changed it.
InstallationList EarlierManifest() {
    InstallationList manifest;
    std::string bytes;
    if (!InstallationList::ReadBytes(ManifestPath(), bytes)) return manifest;
    std::wstring reason;
    if (!InstallationDigests::MatchesOrNone(InstallationList::kManifestDigestValue, InstallationList::kManifestName) ||
        !manifest.Parse(bytes, InstallationList::kManifestFirstLine, reason)) {
        DiagnosticLog::Write(L"the earlier install.manifest is not used: " +
                             (reason.empty() ? std::wstring(L"its digest differs from the setup key's") : reason));
        manifest.entries.clear();
    }
    return manifest;
}

bool SameStamp(const InstallationListEntry& a, const InstallationListEntry& b) { return a.size == b.size && a.time == b.time; }

// The manifest's entries, each path once: the first added wins.
class EntryList {
public:
    EntryList() { list_.folder = TargetDir; }
    void Add(const InstallationListEntry& entry) {
        if (listed_[ListKey(entry)]) return;
        listed_[ListKey(entry)] = true;
        list_.entries.push_back(entry);
    }
    const InstallationList& List() const { return list_; }

private:
    InstallationList list_;
    std::map<std::wstring, bool> listed_;
};
}  // namespace

bool InstallationManifest::KeepSameNamedFile(const std::wstring& name) {
    const std::wstring path = TargetDir + L"\\" + name;
    if (!FileAttributes::Exists(path)) return true;
    // Copying over or moving a link would change what it points to.
    if (FileLinks::IsLink(path)) {
        DiagnosticLog::Write(L"the destination holds a link named " + LogQuote(name) + L": the setup's file is not put there");
        return false;
    }
    const InstallationList earlier = EarlierManifest();
    for (const InstallationListEntry& entry : earlier.entries)
        if (entry.kind == "file" && EqualsIgnoreCase(entry.path, name)) return true;  // the installation's own copy
    for (const KeptFile& kept : keptThisRun_)
        if (EqualsIgnoreCase(kept.original, name)) return true;
    std::wstring keptName = name + L".kept";
    for (int number = 2; FileAttributes::Exists(TargetDir + L"\\" + keptName); ++number)
        keptName = name + L".kept" + DecimalText(number);
    if (!MoveFileExW(path.c_str(), (TargetDir + L"\\" + keptName).c_str(), MOVEFILE_WRITE_THROUGH)) {
        DiagnosticLog::WriteError(L"the destination's own " + LogQuote(path) + L" cannot be kept aside", GetLastError());
        return false;
    }
    keptThisRun_.push_back(KeptFile{keptName, name});
    DiagnosticLog::Write(L"the destination's own " + LogQuote(name) + L" is kept as " + LogQuote(keptName) +
                         L" and put back by the removal");
    return true;
}

bool InstallationManifest::Write() {
    const InstallationList earlier = EarlierManifest();
    std::map<std::wstring, InstallationListEntry> earlierByPath;
    for (const InstallationListEntry& entry : earlier.entries) earlierByPath[ListKey(entry)] = entry;
    std::map<std::wstring, InstallationListEntry> heldAtStart;
    for (const InstallationListEntry& entry : DestinationRecord::HeldAtStart()) heldAtStart[NameKey(entry.path)] = entry;
    std::map<std::wstring, bool> keptNames;
    for (const InstallationListEntry& entry : earlier.entries)
        if (entry.kind == "kept") keptNames[NameKey(entry.path)] = true;
    for (const KeptFile& kept : keptThisRun_) keptNames[NameKey(kept.kept)] = true;

    EntryList manifest;
    // The folders made for the destination: by earlier installations and by this one.
    for (const InstallationListEntry& entry : earlier.entries)
        if (entry.kind == "created") manifest.Add(entry);
    for (const std::wstring& folder : DestinationRecord::FoldersMade()) manifest.Add(InstallationListEntry{"created", folder, 0, 0, L""});
    // A manifest without part of the destination would leave the installation's files behind.
    std::vector<InstallationListEntry> content;
    if (!DestinationRecord::ListContent(TargetDir, content)) {
        DiagnosticLog::WriteError(L"install.manifest could not be written", GetLastError());
        return false;
    }
    for (const InstallationListEntry& now : content) {
        const std::wstring key = NameKey(now.path);
        if (now.kind == "link" || InstallationList::IsBookkeepingName(now.path) || keptNames.count(key)) continue;
        auto before = heldAtStart.find(key);
        auto own = earlierByPath.find(key);
        const bool untouched = before != heldAtStart.end() &&
                               (now.kind != "file" || (before->second.kind == "file" && SameStamp(before->second, now)));
        if (own != earlierByPath.end())
            // An earlier installation's: as it left it, unless this one wrote it again.
            manifest.Add(untouched ? own->second : now);
        else if (!untouched)
            manifest.Add(now);  // added or replaced by this installation; the rest is the user's
    }
    // Entries of earlier installations that are gone now stay: a later removal finds them gone.
    for (const InstallationListEntry& entry : earlier.entries)
        if (entry.kind == "file" || entry.kind == "folder" || entry.kind == "kept") manifest.Add(entry);
    for (const KeptFile& kept : keptThisRun_) {
        InstallationListEntry entry{"kept", kept.kept, 0, 0, kept.original};
        InstallationList::ReadStamp(TargetDir + L"\\" + kept.kept, entry.size, entry.time);
        manifest.Add(entry);
    }
    if (!WriteList(manifest.List())) return false;
    keptThisRun_.clear();  // on the manifest now, where the next installation finds them
    return true;
}

bool InstallationManifest::WriteList(const InstallationList& manifest) {
    DWORD error = 0;
    if (!InstallationList::WriteWhole(ManifestPath(), manifest.Format(InstallationList::kManifestFirstLine), error)) {
        DiagnosticLog::WriteError(L"install.manifest could not be written", error);
        return false;
    }
    DiagnosticLog::Write(L"install.manifest written: " + DecimalText(manifest.entries.size()) + L" entries");
    return InstallationDigests::Store(InstallationList::kManifestDigestValue, InstallationList::kManifestName);
}
