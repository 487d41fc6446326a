#pragma once
// Where the running program lives. The program's folder is the setup folder of the medium.
#include <windows.h>
#include <string>

// The longest path Windows takes (the \\?\ form), in UTF-16 units with the terminating null.
constexpr DWORD kLongestPathUnits = 32768;

// Full path of the module's file; of the program file without a module. Empty when unknown.
std::wstring ModuleFilePath(HMODULE module = nullptr);
std::wstring ModuleFolder();     // up to, not including, the last backslash
std::wstring ModuleBaseName();   // file name without extension ("Setup" for Setup.exe)
std::wstring SystemFolder();     // the system folder, without trailing backslash
