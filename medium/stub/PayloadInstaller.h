#pragma once
// The real work of a sub-installer stub: when a folder payload\<program name>\ sits beside the
// program, its files are copied (with their folders) into the installation's destination.
// The destination is the /D= argument (the rest of the command line, as installers built with
// NSIS take it), else the "path" value of the setup registry key that the setup program
// writes before it installs.
#include <windows.h>

#include <string>

class PayloadInstaller {
public:
    PayloadInstaller(const std::wstring& programFolder, const std::wstring& programName);

    bool HasPayload() const;
    // Returns the installation's exit code: 0, or ERROR_INSTALL_FAILURE (1603) when there is no
    // destination or a file cannot be copied.
    DWORD Install(const std::wstring& commandLine) const;

private:
    static std::wstring DestinationFromCommandLine(const std::wstring& commandLine);
    static std::wstring DestinationFromRegistry();
    static std::wstring WithoutTrailingBackslashes(std::wstring path);
    static bool IsFolder(const std::wstring& path);
    static bool CreateFolderPath(const std::wstring& folder);
    static bool CopyFileOver(const std::wstring& source, const std::wstring& destination);
    static bool CopyFolder(const std::wstring& source, const std::wstring& destination);

    std::wstring payloadFolder_;
};
