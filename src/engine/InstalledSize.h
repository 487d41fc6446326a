#pragma once
// How much disk space an installation added to its destination, for the uninstall entry.
#include <windows.h>

#include <string>

// The size in KiB (rounded up) of the files below folder that its install.record does not list
// as the folder's own from before the installation; links are neither counted nor followed.
DWORD AddedSizeKiB(const std::wstring& folder);
