#pragma once
// Whether two spellings name the same folder: full path, long names, no trailing backslash,
// letter case ignored, and links followed where the folder exists.
#include <string>

class FolderIdentity {
public:
    // The folder in its full, long form without trailing backslash (as far as it exists).
    static std::wstring Comparable(const std::wstring& folder);
    static bool Same(const std::wstring& a, const std::wstring& b);
};
