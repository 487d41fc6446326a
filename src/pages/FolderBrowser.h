#pragma once
// The shell folder browser of the welcome and component pages.
#include <windows.h>

#include <string>

// The browse callback: selects the starting path (callback data) and shows the selection.
int CALLBACK BrowseCallbackProc(HWND window, UINT message, LPARAM lParam, LPARAM data);

// Shows the browser over the page, starting at pathText. When the user chose a file-system
// folder, pathText becomes the choice, trimmed, with the product folder appended unless the
// choice already is one; returns true then.
bool BrowseForDestination(HWND page, std::wstring& pathText);

// The choice as the pages keep it: blanks around and trailing dots and backslashes removed,
// then "\<ProductName>" appended unless it ends with "2019" or is the product name.
std::wstring DestinationFromBrowsedFolder(const std::wstring& chosen, const std::wstring& productName);
