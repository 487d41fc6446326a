/*
 * Copies a payload folder tree into a destination folder and reports the outcome as a Win32 exit
 * code. The constructor only composes the payload path; the caller is expected to ask whether that
 * folder exists before it installs. Installing settles the destination first, so nothing is
 * written when none is found, then creates that folder and copies recursively. A failed copy is
 * not rolled back: whatever was already copied stays.
 */
#include "PayloadInstaller.h"

#include "framework/FolderListing.h"
#include "framework/UniqueResource.h"

#include <cwchar>
#include <vector>

namespace {
const wchar_t kSetupKey[] = L"SOFTWARE\\Hollenby\\Tolvera\\Tolvera_Setup";
const wchar_t kDestinationSwitch[] = L" /D=";
}  // namespace

PayloadInstaller::PayloadInstaller(const std::wstring& programFolder, const std::wstring& programName)
    : payloadFolder_(programFolder + L"\\payload\\" + programName) {}

bool PayloadInstaller::HasPayload() const { return IsFolder(payloadFolder_); }

DWORD PayloadInstaller::Install(const std::wstring& commandLine) const {
    std::wstring destination = DestinationFromCommandLine(commandLine);
    if (destination.empty()) destination = DestinationFromRegistry();
    // Paths are joined with a backslash later, so trailing ones go first; a destination of
    // backslashes alone becomes empty and fails below.
    destination = WithoutTrailingBackslashes(destination);
    if (destination.empty()) return ERROR_INSTALL_FAILURE;
    if (!CreateFolderPath(destination) || !CopyFolder(payloadFolder_, destination)) return ERROR_INSTALL_FAILURE;
    return ERROR_SUCCESS;
}

// Takes everything after the first match, inner spaces included: "a.exe /S /D=C:\My App " gives
// "C:\My App". The match is case-sensitive and needs the space before the slash.
std::wstring PayloadInstaller::DestinationFromCommandLine(const std::wstring& commandLine) {
    size_t start = commandLine.find(kDestinationSwitch);
    if (start == std::wstring::npos) return std::wstring();
    std::wstring destination = commandLine.substr(start + wcslen(kDestinationSwitch));
    size_t end = destination.find_last_not_of(L" \t");
    return end == std::wstring::npos ? std::wstring() : destination.substr(0, end + 1);
}

std::wstring PayloadInstaller::DestinationFromRegistry() {
    // No view flag: a 32-bit installer reads the view the 32-bit setup program wrote.
    UniqueRegKey key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSetupKey, 0, KEY_QUERY_VALUE, key.Put()) != ERROR_SUCCESS) return std::wstring();
    DWORD type = 0;
    DWORD bytes = 0;
    if (RegQueryValueExW(key.Get(), L"path", nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS || type != REG_SZ)
        return std::wstring();
    // One extra zeroed element guarantees a terminator: 8 bytes stored without one get 5 elements,
    // the last still zero.
    std::vector<wchar_t> value(bytes / sizeof(wchar_t) + 1, L'\0');
    if (RegQueryValueExW(key.Get(), L"path", nullptr, &type, reinterpret_cast<BYTE*>(value.data()), &bytes) != ERROR_SUCCESS)
        return std::wstring();
    return std::wstring(value.data());  // stops at the terminator, whether or not one was stored
}

std::wstring PayloadInstaller::WithoutTrailingBackslashes(std::wstring path) {
    while (!path.empty() && path.back() == L'\\') path.pop_back();
    return path;
}

bool PayloadInstaller::IsFolder(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, so the directory bit alone would make a missing
    // path look like a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool PayloadInstaller::CreateFolderPath(const std::wstring& folder) {
    // Every prefix ending before a backslash is tried; the drive or share parts simply fail.
    for (size_t separator = folder.find(L'\\', 1); separator != std::wstring::npos; separator = folder.find(L'\\', separator + 1))
        CreateDirectoryW(folder.substr(0, separator).c_str(), nullptr);
    CreateDirectoryW(folder.c_str(), nullptr);
    // Creation also fails for folders that already exist, so those results are ignored and only
    // the final state counts.
    return IsFolder(folder);
}

bool PayloadInstaller::CopyFileOver(const std::wstring& source, const std::wstring& destination) {
    if (CopyFileW(source.c_str(), destination.c_str(), FALSE)) return true;
    // A read-only file left by an earlier installation is replaced all the same.
    SetFileAttributesW(destination.c_str(), FILE_ATTRIBUTE_NORMAL);
    return CopyFileW(source.c_str(), destination.c_str(), FALSE) != FALSE;
}

bool PayloadInstaller::CopyFolder(const std::wstring& source, const std::wstring& destination) {
    std::vector<FolderEntry> entries;
    if (!FolderListing::Read(source, entries)) return false;
    bool copied = true;
    for (const FolderEntry& entry : entries) {
        const std::wstring from = source + L"\\" + entry.name;
        const std::wstring to = destination + L"\\" + entry.name;
        // The earlier result stands last in both conditions, so one failure does not stop the
        // remaining entries from being copied, yet the total stays false.
        if (entry.IsFolder())
            copied = CreateFolderPath(to) && CopyFolder(from, to) && copied;
        else
            copied = CopyFileOver(from, to) && copied;
    }
    return copied;
}
