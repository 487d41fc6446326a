#pragma once
// The installation proper, and the pieces of it that the quiet install runs too.
#include "engine/ChildExitCodes.h"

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

// The programs of the fatal steps: true only when the program ran and ended with a success
// code (0, 3010 or 1641, and what the rule adds); a failure is logged with its exit code.
bool InstallPassivePackage(const std::wstring& path, HWND page);
bool InstallRedistributable(const std::wstring& path, HWND page, SuccessRule rule);
// WriteRegister.exe or WriteRegister_x64.exe (by WOW64) from the setup folder's files; its
// file name is returned for the failure box.
bool RunSettingsTool(const std::wstring& setupFolder, std::wstring& toolName);

// Installs the items of every selected component in list order. False at the first program
// item that fails (its name is returned); a failed package item is not fatal.
bool InstallSelectedComponents(const std::wstring& setupFolder, HWND page, std::wstring& failedItem);
// The side component's installer with " /S /D=" + TargetDir; no progress; its failure is a
// warning, never fatal.
void RunSideComponentInstaller(const std::wstring& setupFolder);
// Setup.exe, IntallerRes.dll, TUninstall.exe (as TargetDir\TUninstall) and Setup.ini. False at
// the first copy that fails (a full drive, say), whose destination file name goes to
// failedFile when one is given: an installation without them cannot be removed.
bool CopySetupFiles(const std::wstring& setupFolder, std::wstring* failedFile = nullptr);
// Copies dwgthumb.dll to the common files folder and registers it. False when the folder is
// unknown, the copy fails or the registration fails; true when the product has no dwgthumb.dll.
bool InstallShellExtension();
// uninst.exe in the destination: noted before the first program runs, and deleted at the end
// only when it was not there then (a program of the installation wrote it).
void NoteUninstExeBeforeInstalling();
void DeleteUninstExeTheInstallationWrote();
