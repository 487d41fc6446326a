#pragma once
// What start-up learned about the machine, shared by the whole run.

extern int Is64BitOs;          // the native processor architecture is AMD64 or IA64
extern int ProductInstalled;   // the uninstall entry exists with Platform and InstallLocation
extern int InstalledIs64Bit;   // the installed product's Platform is not "x86"
extern int MaintenanceChoice;  // 0 fresh install, 1 change, 2 install again, 3 remove

// GetNativeSystemInfo's architecture is AMD64 (9) or IA64 (6).
int DetectIs64BitOs();
