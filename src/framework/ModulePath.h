#pragma once
// Where the running program lives. The program's folder is the setup folder of the medium.
#include <string>

std::wstring ModuleFilePath();   // full path of the program file
std::wstring ModuleFolder();     // up to, not including, the last backslash
std::wstring ModuleBaseName();   // file name without extension ("Setup" for Setup.exe)
std::wstring SystemFolder();     // the system folder, without trailing backslash
