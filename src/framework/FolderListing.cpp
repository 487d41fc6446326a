/*
 * Collects a folder's entries through one find handle, turning each system record into a
 * FolderEntry. The list is emptied at the start and again after a broken walk, so it never carries
 * old or partial content.
 */
#include "framework/FolderListing.h"

#include "framework/UniqueResource.h"

namespace {
FolderEntry EntryOf(const WIN32_FIND_DATAW& data) {
    FolderEntry entry;
    entry.name = data.cFileName;
    entry.attributes = data.dwFileAttributes;
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    entry.size = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    entry.lastWriteTime =
        (static_cast<ULONGLONG>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
    return entry;
}

bool IsDotEntry(const wchar_t* name) { return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0')); }
}  // namespace

bool FolderListing::Read(const std::wstring& folder, std::vector<FolderEntry>& entries, const wchar_t* pattern) {
    entries.clear();
    WIN32_FIND_DATAW data;
    UniqueFindHandle find(FindFirstFileW((folder + L"\\" + pattern).c_str(), &data));
    // Nothing matches: the folder is there and was read to its end.
    if (!find) return GetLastError() == ERROR_FILE_NOT_FOUND;
    do {
        if (!IsDotEntry(data.cFileName)) entries.push_back(EntryOf(data));
    } while (FindNextFileW(find.Get(), &data));
    // Taken right after the loop, before another call can replace it.
    const DWORD error = GetLastError();
    if (error == ERROR_NO_MORE_FILES) return true;
    entries.clear();
    SetLastError(error);
    return false;
}
