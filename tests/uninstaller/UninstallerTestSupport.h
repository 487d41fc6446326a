#pragma once
// Helpers of the uninstaller's tests: a resource library with texts of the test's own, logs in
// the engine's exact bytes, the real TUninstall.exe run from a folder of its own, the registry
// and the list of files the system removes at the next restart.
#include "TestSupport.h"

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

// A copy of the medium's resource library in which some texts are replaced.
bool MakeResourceLibrary(const std::wstring& path, const std::vector<std::pair<int, std::wstring>>& texts);
// Adds a 16 x 16 icon as icon resource groupId to a library.
bool AddIconToLibrary(const std::wstring& path, int groupId);

// Appends entries to folder\install.log through the engine's own writer (CR CR LF, ANSI).
void WriteEngineLog(const std::wstring& folder, const std::vector<std::wstring>& entries);

// TUninstall.exe with install.log and a resource library beside it, in a folder of its own.
class UninstallerCopy {
public:
    explicit UninstallerCopy(const std::wstring& name);
    const std::wstring& Folder() const { return folder_.Path(); }
    std::wstring File(const std::wstring& name) const { return folder_.File(name); }
    std::wstring LogPath() const { return folder_.File(L"diagnostic.log"); }
    std::string Log() const { return ReadBytes(LogPath()); }
    bool LogContains(const std::string& text) const { return Log().find(text) != std::string::npos; }

    void UseLibrary(const std::wstring& library) const;
    void WriteLog(const std::vector<std::wstring>& entries) const { WriteEngineLog(Folder(), entries); }
    void WriteLogBytes(const std::string& bytes) const { WriteBytes(File(L"install.log"), bytes); }
    std::wstring CommandLine(const std::wstring& arguments) const;
    // Runs "/quiet /norestart LOG=..." (and more) and returns the exit code; ~0u when it hangs.
    DWORD RunQuietly(const std::wstring& more = L"") const;

private:
    TempFolder folder_;
};

// Registry values and keys below HKEY_LOCAL_MACHINE, in the test program's (32-bit) view.
bool WriteRegistryString(const std::wstring& key, const std::wstring& name, const std::wstring& value);
bool RegistryKeyExists(const std::wstring& key);
bool RegistryValueExists(const std::wstring& key, const std::wstring& name);

bool PathExists(const std::wstring& path);
std::wstring ShellFolder(int csidl);
// The logged form of a name: converted to the ANSI code page and back, as install.log holds it.
std::wstring AsLogged(const std::wstring& text);

// HKLM\System\CurrentControlSet\Control\Session Manager\PendingFileRenameOperations.
class PendingRemovals {
public:
    static bool Contains(const std::wstring& path);
    // Takes back every pending removal below folder, so no later restart touches the test's names.
    static void ForgetBelow(const std::wstring& folder);
};

// Holds a file open without FILE_SHARE_DELETE, as a running program holds its files.
class HeldFile {
public:
    explicit HeldFile(const std::wstring& path);
    ~HeldFile();
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;
    bool IsHeld() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};
