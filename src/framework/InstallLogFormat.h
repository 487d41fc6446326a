#pragma once
// The entries of install.log, in the one form the setup program writes them and the uninstaller
// reads them back. Each entry is "Kind: " and its text; Q stands for a double quote:
//   CreateDirectory: Q folder Q (0)                      a note before the folder is made
//   CreateDirectory: Q folder Q created
//   CreateShortCut: out: Q link Q, in: Q target Q, icon: ,0, sw=0, hk=0   (the target ends in a blank)
//   WriteRegStr: Q HKEY_LOCAL_MACHINE\key Q Q name Q=Q value Q
//   WriteRegDWORD: Q HKEY_LOCAL_MACHINE\key Q Q name Q=Q hexadecimal number Q
//   File: overwriteflag=4, allowskipfilesflag=0, name=Q TUninstall Q     a note
//   File: wrote 341000 to Q installed folder\TUninstall Q
#include <string>

class InstallLogFormat {
public:
    // The kinds, and the separator after each.
    static constexpr const wchar_t* kCreateDirectory = L"CreateDirectory";
    static constexpr const wchar_t* kCreateShortCut = L"CreateShortCut";
    static constexpr const wchar_t* kWriteRegStr = L"WriteRegStr";
    static constexpr const wchar_t* kWriteRegDword = L"WriteRegDWORD";
    static constexpr const wchar_t* kFile = L"File";
    static constexpr const wchar_t* kKindEnd = L": ";

    // The pieces the reader checks, in the order they stand in an entry.
    static constexpr const wchar_t* kFolderNoteEnd = L" (0)";
    static constexpr const wchar_t* kFolderCreatedEnd = L" created";
    static constexpr const wchar_t* kShortcutOut = L"out: ";
    static constexpr const wchar_t* kShortcutIn = L", in: ";
    static constexpr const wchar_t* kShortcutIcon = L", icon: ";
    static constexpr const wchar_t* kRegistryRoot = L"HKEY_LOCAL_MACHINE\\";
    static constexpr const wchar_t* kFileNote = L"overwriteflag=";
    static constexpr const wchar_t* kFileWrote = L"wrote ";
    static constexpr const wchar_t* kFileTo = L" to ";

    static std::wstring FolderNote(const std::wstring& folder);
    static std::wstring FolderCreated(const std::wstring& folder);
    static std::wstring Shortcut(const std::wstring& link, const std::wstring& target);
    // key: the path below HKEY_LOCAL_MACHINE.
    static std::wstring RegistryString(const std::wstring& key, const std::wstring& name, const std::wstring& value);
    static std::wstring RegistryNumber(const std::wstring& key, const std::wstring& name, unsigned long value);
    // The two entries of the uninstaller's copy in the installed folder.
    static std::wstring UninstallerCopyNote();
    static std::wstring UninstallerCopy(const std::wstring& installedFolder);
};
