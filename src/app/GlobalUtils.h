#pragma once
// The setup program's utility routines. Each group is defined in the file of the subsystem
// that owns it: configuration in SetupConfig.cpp, probes in EnvironmentProbes.cpp, the install
// log in InstallLog.cpp, registration and shortcuts in UninstallRegistration.cpp.
#include <windows.h>
#include <string>

class CGlobalUtils {
public:
    // Configuration
    static int ReadSetupConfig();  // Setup.ini beside the program
    static int ReadSetupConfigFrom(const std::wstring& iniPath);
    static void WriteSetupRegistryKey();

    // Environment probes
    static int IsRunAsAdministrator();
    static int IsAdminGroupMember();
    // 1: an administrator's token without its rights (user account control's limited half,
    // or Administrators present only as a deny-only group).
    static int IsNonElevatedAdministrator();
    static DWORD FindRunningProduct();
    static int CheckDiskSpace(std::wstring path);
    static void DetectInstalledProduct();
    static int PathExists(const std::wstring& path);
    static int IsFolderEmpty(const std::wstring& path);

    // The disk-space rule: 1 enough, 2 less than 500 MiB free.
    static int DiskSpaceVerdict(ULONGLONG freeBytes);

    // install.log in TargetDir
    static void WriteInstallLog(const std::wstring& text);
    static int CreateDirectoryTree(const std::wstring& path);

    // Uninstall registration, shortcuts, special folders, roll-back
    static void WriteUninstallInfo();
    static int CreateShortcut(const std::wstring& name, const std::wstring& target, int folderKind);
    static int GetCommonDesktopFolder(wchar_t (&folder)[MAX_PATH]);
    static int GetCommonProgramsFolder(wchar_t (&folder)[MAX_PATH]);
    static int GetCommonFilesFolder(wchar_t (&folder)[MAX_PATH]);
    static int ReportInstallFailure();
};
