#pragma once
// What start-up asks of the machine: rights, a running product, free space, an installed build.
// CGlobalUtils is a namespace that each subsystem reopens, so every routine is declared beside
// its code and the callers keep one spelling.
#include <windows.h>
#include <string>

// What CheckDiskSpace and DiskSpaceVerdict answer.
enum DiskSpaceResult : int {
    kDiskSpaceUnknown = 0,  // the free space of the path's drive could not be read
    kDiskSpaceEnough = 1,
    kDiskSpaceLow = 2,      // less than 500 MiB free
};

namespace CGlobalUtils {
int IsRunAsAdministrator();
int IsAdminGroupMember();
// 1: an administrator's token without its rights (user account control's limited half,
// or Administrators present only as a deny-only group).
int IsNonElevatedAdministrator();
DWORD FindRunningProduct();
// The free space of the path's drive against what an installation needs; the pages tell it.
int CheckDiskSpace(std::wstring path);
// The disk-space rule alone, for a number of free bytes.
int DiskSpaceVerdict(ULONGLONG freeBytes);
void DetectInstalledProduct();
int PathExists(const std::wstring& path);
int IsFolderEmpty(const std::wstring& path);
}  // namespace CGlobalUtils
