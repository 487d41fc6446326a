#pragma once
// install.manifest in the installed folder: what the installations added (written by the setup
// program at the end of each). The removal takes that and nothing else, and only while the
// manifest is whole and matches the digest the setup program kept in its registry key.
#include "framework/InstallationList.h"
#include "uninstaller/InstalledList.h"

#include <string>

class InstalledManifest {
public:
    using State = InstalledList::State;

    // storedDigest: the setup key's, empty when it holds none.
    static InstalledManifest Read(const std::wstring& folder, const std::wstring& storedDigest);

    State GetState() const { return state_; }
    const std::wstring& Detail() const { return detail_; }
    const InstallationList& List() const { return list_; }
    // On the manifest as a file, folder or kept file (relative path, any case).
    bool Lists(const std::wstring& relativePath) const;

private:
    State state_ = State::Missing;
    std::wstring detail_;
    InstallationList list_;
};
