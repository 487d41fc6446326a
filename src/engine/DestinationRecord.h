#pragma once
// What the destination held before the first installation into it, so that a removal takes
// away only what the installation added and never the user's own files: install.record beside
// install.log (format in framework/InstallationList.h). A link (junction, symbolic link) is
// recorded as one and never followed.
#include "framework/InstallationList.h"

#include <string>
#include <vector>

class DestinationRecord {
public:
    // Before the first child program runs: records what TargetDir holds (or that it does not
    // exist), creates it top-down where it is missing and logs each folder it created in
    // install.log, which exists afterwards in any case. An existing record is kept as it is.
    // False, with the reason in the diagnostic log, when the destination cannot be created or
    // the record cannot be written whole: the installation then stops before anything runs.
    static bool RecordAndCreateDestination();

    // The folder's content, recursively, links not followed; files with size and time. False
    // (entries empty, the folder named in the diagnostic log) when a folder cannot be listed whole.
    static bool ListContent(const std::wstring& folder, std::vector<InstallationListEntry>& entries);
    // What the destination held when this installation started, and the folders it made for it.
    static const std::vector<InstallationListEntry>& HeldAtStart() { return heldAtStart_; }
    static const std::vector<std::wstring>& FoldersMade() { return foldersMade_; }
    // True when this installation wrote the record; false when it kept an earlier one (or none).
    static bool RecordWrittenNow() { return recordWrittenNow_; }

private:
    // Creates the missing folders of the path, top-down; false at the first that fails.
    static bool CreateMissingFolders(const std::wstring& folder, std::vector<std::wstring>& created);
    static void EnsureInstallLogExists();

    static std::vector<InstallationListEntry> heldAtStart_;
    static std::vector<std::wstring> foldersMade_;
    static bool recordWrittenNow_;
};
