#pragma once
// What the destination held before the first installation into it, so that a removal takes
// away only what the installation added and never the user's own files.
//
// install.record (UTF-8, CR LF) beside install.log in the destination:
//   Tolvera destination record 1
//   path=<the destination's full path>
//   existed=1 | existed=0
//   folder=<relative path>     one line per folder and file it held then, recursively;
//   file=<relative path>       a link (junction, symbolic link) is recorded as one and
//   link=<relative path>       never followed
#include <string>
#include <vector>

class DestinationRecord {
public:
    static constexpr const wchar_t* kFileName = L"install.record";
    static constexpr const char* kFirstLine = "Tolvera destination record 1";

    // Before the first child program runs: records what TargetDir holds (or that it does not
    // exist), creates it top-down where it is missing and logs each folder it created in
    // install.log, which exists afterwards in any case. An existing record is kept as it is.
    // False, with the reason in the diagnostic log, when the destination cannot be created.
    static bool RecordAndCreateDestination();

    struct Entry {
        const char* kind;  // "folder", "file" or "link"
        std::wstring relativePath;
    };
    // The folder's content, recursively, links not followed.
    static std::vector<Entry> ListContent(const std::wstring& folder);
    // The record's bytes for a folder and what it held.
    static std::string Format(const std::wstring& folder, bool existed, const std::vector<Entry>& entries);

private:
    // Creates the missing folders of the path, top-down; false at the first that fails.
    static bool CreateMissingFolders(const std::wstring& folder, std::vector<std::wstring>& created);
    static bool WriteRecordFile(const std::wstring& path, const std::string& bytes);
    static void EnsureInstallLogExists();
};
