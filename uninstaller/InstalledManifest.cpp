#include "uninstaller/InstalledManifest.h"

#include "framework/StringTools.h"
#include "uninstaller/InstalledList.h"

namespace {
const InstalledList::Kind kManifest = {InstallationList::kManifestName, InstallationList::kManifestFirstLine,
                                       InstallationList::kManifestName};
}  // namespace

InstalledManifest InstalledManifest::Read(const std::wstring& folder, const std::wstring& storedDigest) {
    const InstalledList read = InstalledList::Read(folder, kManifest, storedDigest);
    InstalledManifest manifest;
    manifest.state_ = read.GetState();
    manifest.detail_ = read.Detail();
    if (manifest.state_ == State::Read) {
        manifest.list_ = read.List();
        manifest.detail_ = std::wstring(kManifest.fileName) + L": " + DecimalText(manifest.list_.entries.size()) + L" entries";
    }
    return manifest;
}

bool InstalledManifest::Lists(const std::wstring& relativePath) const {
    for (const InstallationListEntry& entry : list_.entries)
        if (entry.kind != "created" && EqualsIgnoreCase(entry.path, relativePath)) return true;
    return false;
}
