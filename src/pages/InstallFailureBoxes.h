#pragma once
// The boxes of a failed installation step: "name,<text 2033>" and "name,<text 2017>",
// system-modal and topmost, without an owner, captioned with the product's name. The progress
// page shows them from the worker thread, so the page keeps repainting behind them; the
// removal uses the second for a product program that cannot start.
#include <windows.h>

#include <string>

void ShowInstallFailure(const std::wstring& name);
void ShowRegisterFailure(const std::wstring& name);

// Text 2005 with the program's full path in a framework box (MB_OK): a program of the medium is
// missing.
void ShowMissingProgram(const std::wstring& path);

// The package's path (as PackagePathAsTold gives it) followed by text 2012 in a framework box
// (MB_OK): a package failed.
void ShowPackageFailure(const std::wstring& toldPath);

// Text 2003 in a framework box (MB_OK): the setup registry key or the uninstall entry could be
// neither opened nor created. The installation goes on.
void ShowRegistryFailure(HWND owner);
