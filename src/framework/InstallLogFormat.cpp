/*
 * Builds the text of single install log entries and returns it; writing it to the log is left to
 * the caller. Each public method lists its fixed and variable pieces in order, and Joined strings
 * them together, with RegistryEntry giving both kinds of registry value the same layout.
 */
#include "framework/InstallLogFormat.h"

#include <windows.h>
#include <shlwapi.h>

#include <initializer_list>
#include <string_view>

namespace {
// One entry from its pieces, in one string: the entries are many and the program small.
std::wstring Joined(std::initializer_list<std::wstring_view> pieces) {
    // Nothing is put between the pieces, so every quote, space and comma of an entry has to be in
    // the list.
    std::wstring text;
    for (std::wstring_view piece : pieces) text.append(piece.data(), piece.size());
    return text;
}

// After the kind, key K, name N and value V come out as the quoted root and K, a space, then
// "N"="V".
std::wstring RegistryEntry(const wchar_t* kind, const std::wstring& key, const std::wstring& name, const std::wstring& value) {
    return Joined({kind, InstallLogFormat::kKindEnd, L"\"", InstallLogFormat::kRegistryRoot, key, L"\" \"", name, L"\"=\"", value,
                   L"\""});
}
}  // namespace

// Differs from FolderCreated only in the ending, which is what tells the two entries for one
// folder apart.
std::wstring InstallLogFormat::FolderNote(const std::wstring& folder) {
    return Joined({kCreateDirectory, kKindEnd, L"\"", folder, L"\"", kFolderNoteEnd});
}

std::wstring InstallLogFormat::FolderCreated(const std::wstring& folder) {
    return Joined({kCreateDirectory, kKindEnd, L"\"", folder, L"\"", kFolderCreatedEnd});
}

std::wstring InstallLogFormat::Shortcut(const std::wstring& link, const std::wstring& target) {
    return Joined({kCreateShortCut, kKindEnd, kShortcutOut, L"\"", link, L"\"", kShortcutIn, L"\"", target, L" \"", kShortcutIcon,
                   L",0, sw=0, hk=0"});
}

std::wstring InstallLogFormat::RegistryString(const std::wstring& key, const std::wstring& name, const std::wstring& value) {
    return RegistryEntry(kWriteRegStr, key, name, value);
}

// The number is written in hexadecimal, as the entry of "Version" has always been.
std::wstring InstallLogFormat::RegistryNumber(const std::wstring& key, const std::wstring& name, unsigned long value) {
    wchar_t hex[16];
    // Lower case without prefix or padding: 255 is written as ff. An unsigned long has at most
    // eight hexadecimal digits on Windows, so 16 units are ample.
    wnsprintfW(hex, 16, L"%lx", value);
    return RegistryEntry(kWriteRegDword, key, name, hex);
}

std::wstring InstallLogFormat::UninstallerCopyNote() {
    return Joined({kFile, kKindEnd, kFileNote, L"4, allowskipfilesflag=0, name=\"TUninstall\""});
}

std::wstring InstallLogFormat::UninstallerCopy(const std::wstring& installedFolder) {
    // Only the folder varies; it is expected without a trailing backslash, because the piece after
    // it starts with one.
    return Joined({kFile, kKindEnd, kFileWrote, L"341000", kFileTo, L"\"", installedFolder, L"\\TUninstall\""});
}
