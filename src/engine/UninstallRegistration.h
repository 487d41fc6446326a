#pragma once
// The product's entry in the list of installed programs.
#include <string>

// Software\Microsoft\Windows\CurrentVersion\Uninstall\<ProductName>_<LANGUAGE> below HKLM.
std::wstring UninstallKeyName();

// Shortcut folder kinds of CGlobalUtils::CreateShortcut.
constexpr int kShortcutDesktop = 0;
constexpr int kShortcutPrograms = 2;
