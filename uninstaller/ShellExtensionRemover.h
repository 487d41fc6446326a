#pragma once
// The shell extension's copy in <Common Files>\<COMPANY>\dwgthumb.dll, which install.log does
// not list: unregistered with the system's regsvr32, then deleted.
#include "uninstaller/RemovalOutcome.h"

#include <string>

class ShellExtensionRemover {
public:
    static std::wstring DllPath(const std::wstring& commonFilesFolder, const std::wstring& company);
    static RemovalOutcome Remove(const std::wstring& dllPath);

private:
    // "<system folder>\regsvr32.exe" /u /s "<dll>", started by its full path and waited for.
    static bool Unregister(const std::wstring& dllPath);
};
