#pragma once
// Removes files and folders, logging each one. Links (junctions, symbolic links, any reparse
// point) are removed themselves, never followed; read-only attributes are cleared first; a file
// in use is scheduled for removal at the next restart.
#include "uninstaller/RemovalOutcome.h"

#include <windows.h>

#include <string>
#include <vector>

class TreeRemover {
public:
    // The folder and everything in it. Only Removed or AlreadyGone when nothing is left.
    static RemovalOutcome RemoveTree(const std::wstring& folder);
    // Everything in the folder but the entries of these names at its top; the folder itself
    // stays while one of them is there.
    static RemovalOutcome RemoveTreeKeeping(const std::wstring& folder, const std::vector<std::wstring>& keptNames);
    static RemovalOutcome RemoveFile(const std::wstring& path);
    // Only when empty: a folder that holds something is LeftNotEmpty.
    static RemovalOutcome RemoveEmptyFolder(const std::wstring& folder);

private:
    static RemovalOutcome CheckFolder(const std::wstring& folder, DWORD& attributes);
    static RemovalOutcome RemoveFolderTree(const std::wstring& folder, DWORD attributes,
                                           const std::vector<std::wstring>* keptNames = nullptr);
    static RemovalOutcome RemoveLink(const std::wstring& path, DWORD attributes);
    static RemovalOutcome RemoveFolderItself(const std::wstring& folder, DWORD attributes, bool childrenScheduled);
    static RemovalOutcome ScheduleAtRestart(const std::wstring& path, DWORD error);
};
