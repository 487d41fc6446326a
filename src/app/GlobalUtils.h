#pragma once
// The setup program's utility routines. Each group is defined in the file of the subsystem
// that owns it: configuration in SetupConfig.cpp, probes in EnvironmentProbes.cpp.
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
    static DWORD FindRunningProduct();
    static int CheckDiskSpace(std::wstring path);
    static void DetectInstalledProduct();
    static int PathExists(const std::wstring& path);
    static int IsFolderEmpty(const std::wstring& path);

    // The disk-space rule: 1 enough, 2 less than 500 MiB free.
    static int DiskSpaceVerdict(ULONGLONG freeBytes);
};
