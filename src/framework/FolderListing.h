#pragma once
// The one walk over a folder's entries. A walk counts as done only when the system says there
// are no more entries (ERROR_NO_MORE_FILES): a walk that stops for another reason leaves the
// caller a partial list, which it must not take for the folder's content.
#include <windows.h>

#include <string>
#include <vector>

struct FolderEntry {
    std::wstring name;  // the entry's own (long) name, without the folder
    DWORD attributes = 0;
    ULONGLONG size = 0;
    ULONGLONG lastWriteTime = 0;  // a FILETIME as one number

    bool IsFolder() const { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
    bool IsReparsePoint() const { return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }
};

class FolderListing {
public:
    // The entries of folder that match pattern ("*": all), without "." and "..". False when the
    // folder cannot be listed whole; GetLastError then tells why and entries holds nothing. A
    // pattern that matches nothing is a whole, empty listing.
    static bool Read(const std::wstring& folder, std::vector<FolderEntry>& entries, const wchar_t* pattern = L"*");
};
