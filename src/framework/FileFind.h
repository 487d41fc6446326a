#pragma once
// The framework file finder: FindFile loads the first match; FindNextFile moves to the next
// match and returns false when the current match is the last one:
//   bool more = finder.FindFile(pattern); while (more) { more = finder.FindNextFile(); use finder; }
#include "framework/UniqueResource.h"

#include <string>

class CFileFind {
public:
    bool FindFile(const std::wstring& pattern);
    bool FindNextFile();
    void Close();

    std::wstring GetFileName() const { return current_.cFileName; }

private:
    UniqueFindHandle find_;
    WIN32_FIND_DATAW current_{};
    WIN32_FIND_DATAW next_{};
    bool hasNext_ = false;
};
