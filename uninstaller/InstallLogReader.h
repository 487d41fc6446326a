#pragma once
// Reads install.log: the entries the setup program wrote, each checked against the exact form
// it writes and the places it writes to. One entry that does not fit makes the log "not ours".
#include "uninstaller/SetupPlaces.h"

#include <string>
#include <vector>

enum class LogEntryKind {
    CreatedFolder,   // CreateDirectory: "FOLDER" created
    FolderNote,      // CreateDirectory: "FOLDER" (0), informational
    Shortcut,        // CreateShortCut: out: "LINK", in: "TARGET ", icon: ...
    RegistryValue,   // WriteRegStr / WriteRegDWORD: "HKEY_LOCAL_MACHINE\KEY" "NAME"="VALUE"
    InstalledFile,   // File: wrote N to "PATH": PATH's folder is the installed folder
    FileNote,        // File: overwriteflag=..., informational
    Unknown,         // another kind: skipped
};

struct InstallLogEntry {
    LogEntryKind kind = LogEntryKind::Unknown;
    int line = 0;             // 1-based, counted in line feeds
    std::wstring text;        // the whole entry
    std::wstring path;        // folder, link file or installed folder; registry key below HKLM
    std::wstring valueName;   // registry value
};

struct InstallLogContent {
    std::vector<InstallLogEntry> entries;
    bool ours = false;
    int refusedLine = 0;
    std::wstring refusedText;
    std::wstring refusal;  // why the log is not ours
};

class InstallLogReader {
public:
    explicit InstallLogReader(const SetupPlaces& places) : places_(places) {}

    // The file's bytes; false (with the reason) when it cannot be read.
    static bool ReadFile(const std::wstring& path, std::string& bytes, std::wstring& error);
    // The ANSI bytes as entries, separated by CR CR LF, CR LF or LF; empty lines are skipped.
    InstallLogContent Parse(const std::string& bytes) const;
    // One entry; false with the reason when it does not fit its kind or names a foreign place.
    bool ParseEntry(const std::wstring& text, InstallLogEntry& entry, std::wstring& reason) const;

private:
    bool ParseCreateDirectory(const std::wstring& rest, InstallLogEntry& entry, std::wstring& reason) const;
    bool ParseShortcut(const std::wstring& rest, InstallLogEntry& entry, std::wstring& reason) const;
    bool ParseRegistryValue(const std::wstring& rest, InstallLogEntry& entry, std::wstring& reason) const;
    bool ParseFile(const std::wstring& rest, InstallLogEntry& entry, std::wstring& reason) const;

    SetupPlaces places_;
};
