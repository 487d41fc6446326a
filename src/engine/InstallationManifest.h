#pragma once
// install.manifest beside install.log: what the installations added to the destination (and
// the folders they made for it), each file with its size and last-write time, so the removal
// takes exactly that and nothing the user made or changed since (format in
// framework/InstallationList.h). Written once the setup's own files are in place and again at
// the end of every successful installation; installing again adds to it and drops nothing.
#include "framework/InstallationList.h"

#include <string>
#include <vector>

class InstallationManifest {
public:
    // Before the setup copies one of its files over a same-named file that is not the
    // installation's: that file is kept beside it ("<name>.kept", numbered where that is
    // taken) and put back by the removal. False when it cannot be moved aside.
    static bool KeepSameNamedFile(const std::wstring& name);
    // Writes TargetDir\install.manifest whole and keeps its digest in the setup key.
    static bool Write();

private:
    static bool WriteList(const InstallationList& manifest);
    struct KeptFile {
        std::wstring kept;      // relative to the destination
        std::wstring original;  // the name it is put back under
    };
    static std::vector<KeptFile> keptThisRun_;
};
