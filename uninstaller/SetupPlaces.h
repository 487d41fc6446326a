#pragma once
// The places the setup program writes to outside the installed folder: shortcuts in the
// all-users desktop and programs folders, its entry below the Uninstall key. install.log may
// name nothing else.
#include <string>

class SetupPlaces {
public:
    // The all-users desktop and programs folders of this machine.
    static SetupPlaces ForThisMachine();
    SetupPlaces(const std::wstring& commonDesktop, const std::wstring& commonPrograms);

    // A .lnk file below one of the two folders, as the log wrote it ('?' for characters outside
    // the ANSI code page).
    bool IsShortcutPlace(const std::wstring& loggedPath) const;
    // HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Uninstall\<one name>; the
    // part after "HKEY_LOCAL_MACHINE\" is returned.
    static bool IsUninstallEntryKey(const std::wstring& loggedKey, std::wstring& keyBelowMachine);

    static const wchar_t kUninstallKeyParent[];

private:
    std::wstring commonDesktop_;
    std::wstring commonPrograms_;
};
