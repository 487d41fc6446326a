#include "uninstaller/InstalledManifest.h"

#include "framework/PathSyntax.h"
#include "framework/Sha256.h"
#include "framework/StringTools.h"

#include <windows.h>

InstalledManifest InstalledManifest::Read(const std::wstring& folder, const std::wstring& storedDigest) {
    InstalledManifest manifest;
    const std::wstring name = InstallationList::kManifestName;
    const std::wstring path = folder + L"\\" + name;
    std::string bytes;
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
        manifest.detail_ = L"there is no " + name + L" in " + folder;
        if (!storedDigest.empty()) {
            manifest.state_ = State::Changed;
            manifest.detail_ = name + L" was removed from " + folder + L" though the setup key keeps its digest";
        }
        return manifest;
    }
    std::wstring reason;
    if (!InstallationList::ReadBytes(path, bytes)) {
        manifest.state_ = State::Unusable;
        manifest.detail_ = name + L" cannot be read";
    } else if (!storedDigest.empty() && Sha256::OfBytes(bytes) != storedDigest) {
        manifest.state_ = State::Changed;
        manifest.detail_ = name + L" was changed since the installation: it differs from the digest kept in the setup key";
    } else if (!manifest.list_.Parse(bytes, InstallationList::kManifestFirstLine, reason)) {
        manifest.state_ = State::Unusable;
        manifest.detail_ = name + L" is not whole: " + reason;
    } else if (!EqualsIgnoreCase(PathSyntax::Clean(manifest.list_.folder), PathSyntax::Clean(folder))) {
        manifest.state_ = State::Unusable;
        manifest.detail_ = name + L" is of another folder: " + manifest.list_.folder;
    } else {
        manifest.state_ = State::Read;
        manifest.detail_ = name + L": " + DecimalText(manifest.list_.entries.size()) + L" entries";
    }
    return manifest;
}

bool InstalledManifest::Lists(const std::wstring& relativePath) const {
    for (const InstallationListEntry& entry : list_.entries)
        if (entry.kind != "created" && EqualsIgnoreCase(entry.path, relativePath)) return true;
    return false;
}
