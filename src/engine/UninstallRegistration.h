#pragma once
// The product's entry in the list of installed programs.
#include <windows.h>
#include <string>

namespace CGlobalUtils {
// The product's entry in the list of installed programs, with the product's shortcuts. False
// when the entry's key can be neither opened nor created: then nothing is written, and the
// caller tells it (text 2003); the installation goes on.
bool WriteUninstallInfo();
// The same, with the shortcuts only withShortcuts (a quiet install makes them on request only).
bool RegisterUninstallEntry(bool withShortcuts);
// The uninstall entry with every value, each logged in install.log so that the removal takes it
// away. False when the key can be neither opened nor created.
bool WriteUninstallEntry();
// The five shortcuts on the all-users desktop and in the all-users programs folder.
void CreateProductShortcuts();
// The install.log entries of the uninstaller's copy in the installed folder.
void LogUninstallerCopy();
// A shortcut in the common desktop (kShortcutDesktop) or programs (kShortcutPrograms) folder.
int CreateShortcut(const std::wstring& name, const std::wstring& target, int folderKind);
int GetCommonDesktopFolder(wchar_t (&folder)[MAX_PATH]);
int GetCommonProgramsFolder(wchar_t (&folder)[MAX_PATH]);
int GetCommonFilesFolder(wchar_t (&folder)[MAX_PATH]);
// After a failed installation: the roll-back, not waiting for it; 1 when the uninstaller started.
int ReportInstallFailure();
}  // namespace CGlobalUtils

// Software\Microsoft\Windows\CurrentVersion\Uninstall\<ProductName>_<LANGUAGE> below HKLM.
std::wstring UninstallKeyName();

// The entry's unattended removal: the installed Setup.exe, every path quoted.
std::wstring QuietUninstallCommand(const std::wstring& folder);

// Shortcut folder kinds of CGlobalUtils::CreateShortcut.
constexpr int kShortcutDesktop = 0;
constexpr int kShortcutPrograms = 2;

// After a failed installation: hands install.log to the uninstaller of the setup folder and
// starts it with "/quiet /norestart" by its full path. Where the setup folder cannot be
// written, the uninstaller, its resource library and the log go to the temporary folder and
// it runs from there. With waitForUninstaller the call returns when the uninstaller has ended
// (the quiet install); otherwise it runs on its own (the wizard). True when it was started.
bool RollBackInstallation(bool waitForUninstaller);
