#pragma once
// Windows Installer packages installed in-process through msi.dll (bound at run time), with our
// own message handler instead of Windows Installer's user interface.
#include <windows.h>

#include <string>

// 1 when Windows Installer reported success: 0, or 3010 and 1641 (installed, a restart is
// needed; remembered in RestartNeeded). Else 0, and the caller tells the failure where
// LastPackageFailureIsTold says so. In quiet mode Windows Installer's internal user interface
// is none.
int RunMsiPackage(const std::wstring& path, HWND page);

// Whether the last RunMsiPackage's failure is one to tell ("<path>Msi Install Failed!"): not
// for the language table packages, nor for the 32-bit XML parser package once Windows Installer
// ran it (it may already be part of Windows).
bool LastPackageFailureIsTold();
// The package's path as the failure text names it: in lower case.
std::wstring PackagePathAsTold(const std::wstring& path);

// The outcome of the last RunMsiPackage: Windows Installer's result, ERROR_FILE_NOT_FOUND for a
// missing package, ERROR_INSTALL_SERVICE_FAILURE where msi.dll is not usable.
UINT LastPackageResult();

// The external user-interface handler given to MsiSetExternalUIW.
int WINAPI MsiUiHandler(void* context, UINT messageType, LPCWSTR message);

// Reads a common-data record ("1: t 2: v 3: codepage"). False when it is not one the handler
// uses (empty, a caption record, or no field 2 where one is due).
bool ParseCommonDataRecord(const wchar_t* record, int& recordType, int& value, bool& hasValue);

// The language error boxes are shown in, as Windows Installer last announced it (0: neutral).
WORD MsiErrorBoxLanguage();

// Releases msi.dll at the end of the run, when it was loaded.
void FreeMsiLibrary();
