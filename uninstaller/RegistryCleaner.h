#pragma once
// Removes registry values and keys below HKEY_LOCAL_MACHINE in the program's own view (a
// 32-bit program sees the 32-bit view, as the setup program that wrote them did), logging each.
#include "uninstaller/LoggedPathResolver.h"
#include "uninstaller/RemovalOutcome.h"

#include <string>

class RegistryCleaner {
public:
    // Deletes the value, then the key if it holds no values and no subkeys any more.
    static RemovalOutcome DeleteValue(const std::wstring& keyPath, const std::wstring& valueName);
    static RemovalOutcome DeleteKeyIfEmpty(const std::wstring& keyPath);
    static RemovalOutcome DeleteTree(const std::wstring& keyPath);
    // The key itself, or where its name holds '?' (a character outside the ANSI code page),
    // the one subkey of its parent that matches.
    static ResolvedPath ResolveLoggedKey(const std::wstring& keyPath);
    static bool KeyExists(const std::wstring& keyPath);
};
