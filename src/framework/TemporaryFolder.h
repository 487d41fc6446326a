#pragma once
// The user's temporary folder, where the uninstaller runs while the installed folder goes and
// where the programs keep their diagnostic logs.
#include <string>

// Without a trailing backslash, as every path of the program (callers append "\" and a name);
// "C:" for the root of drive C. Empty when the system does not know it or it is longer than
// MAX_PATH.
std::wstring TemporaryFolderPath();
