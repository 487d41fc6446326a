#pragma once
// The installation proper, and the pieces of it that the quiet install runs too.
#include <windows.h>

#include <string>
#include <vector>

// Runs the whole sequence for the page (or for no window) and posts its progress messages:
// WM_INSTALL_BEGIN first, WM_INSTALL_DONE or (after one failure box) WM_INSTALL_FAILED last.
void RunInstallSequence(HWND page);

// The failure boxes: "name,<text 2033>" and "name,<text 2017>", system-modal, no owner.
void ShowInstallFailure(const std::wstring& name);
void ShowRegisterFailure(const std::wstring& name);

// The items of a component's package list ("a.msi;b.exe"): split at ";" where one occurs
// after the first character; a leading ";" keeps the rest whole.
std::vector<std::wstring> SplitPackageItems(const std::wstring& package);
// Items ending in ".exe" (exactly, case-sensitive) are programs; others are packages.
bool IsProgramItem(const std::wstring& item);
// The step total of the progress bar for the current configuration.
int CountSelectedPackageItems();

// Installs the items of every selected component in list order. False at the first program
// item that fails (its name is returned); a failed package item is not fatal.
bool InstallSelectedComponents(const std::wstring& setupFolder, HWND page, std::wstring& failedItem);
// The side component's installer with " /S /D=" + TargetDir; no progress; result ignored.
void RunSideComponentInstaller(const std::wstring& setupFolder);
// Setup.exe, IntallerRes.dll, TUninstall.exe (as TargetDir\TUninstall) and Setup.ini.
void CopySetupFiles(const std::wstring& setupFolder);
// Copies dwgthumb.dll to the common files folder and registers it. False when the folder is
// unknown, the copy fails or the registration fails; true when the product has no dwgthumb.dll.
bool InstallShellExtension();
