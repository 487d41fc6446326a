#pragma once
// The two lists an installation keeps beside install.log in the destination, both UTF-8 with
// CR LF line ends:
//   install.record    what the destination held before the first installation into it
//   install.manifest  what the installations added to it (written at the end of each one)
//
//   <first line>                  "Tolvera destination record 2" or "Tolvera installation manifest 1"
//   path=<the destination's full path>
//   existed=1 | existed=0         the record only
//   <kind>=<value>                one line per entry (kinds below)
//   entries=<number of entry lines>
//
// Kinds: folder=<relative path>, link=<relative path>, created=<full path of a folder the
// installation made above the destination, or the destination itself>, file=<size> <time>
// <relative path>, kept=<size> <time> <relative path>|<relative path it is put back under>.
// Time is the last-write time as a FILETIME number. The last line makes a list cut short
// detectable; each list is written to a temporary name, flushed and renamed, so a list is
// either whole or not there. The setup registry key holds the SHA-256 of each list and of
// install.log, so the removal can tell that nobody changed them.
#include <windows.h>

#include <string>
#include <vector>

struct InstallationListEntry {
    std::string kind;
    std::wstring path;
    ULONGLONG size = 0;
    ULONGLONG time = 0;
    std::wstring original;  // "kept": the name it is put back under
};

class InstallationList {
public:
    static constexpr const wchar_t* kRecordName = L"install.record";
    static constexpr const wchar_t* kManifestName = L"install.manifest";
    static constexpr const char* kRecordFirstLine = "Tolvera destination record 2";
    static constexpr const char* kManifestFirstLine = "Tolvera installation manifest 1";
    // Values of the setup registry key: the digests of install.log and of the two lists.
    static constexpr const wchar_t* kLogDigestValue = L"LogDigest";
    static constexpr const wchar_t* kRecordDigestValue = L"RecordDigest";
    static constexpr const wchar_t* kManifestDigestValue = L"ManifestDigest";

    std::wstring folder;
    int existed = -1;  // -1: no such line
    std::vector<InstallationListEntry> entries;

    std::string Format(const char* firstLine) const;
    // False, with the reason, for another first line, a line of no known form, a relative path
    // that could lead out of the folder, or a missing or wrong count line.
    bool Parse(const std::string& bytes, const char* firstLine, std::wstring& reason);

    // Writes path through a temporary name beside it; false (nothing left under either name)
    // when it cannot be written whole or a link stands under either name.
    static bool WriteWhole(const std::wstring& path, const std::string& bytes, DWORD& error);
    // A whole file of at most 64 MiB; false when it cannot be read.
    static bool ReadBytes(const std::wstring& path, std::string& bytes);
    // A file's size and last-write time; false when it is not there.
    static bool ReadStamp(const std::wstring& path, ULONGLONG& size, ULONGLONG& time);
    // Plain names separated by backslashes: nothing that leads out of the folder.
    static bool IsPlainRelativePath(const std::wstring& path);
    // install.log, the two lists and their temporary names: the installation's bookkeeping,
    // which neither list names and the removal takes last.
    static bool IsBookkeepingName(const std::wstring& relativePath);
    static bool IsStampedKind(const std::string& kind) { return kind == "file" || kind == "kept"; }

private:
    bool ParseEntry(const std::string& kind, const std::wstring& value, std::wstring& reason);
};
