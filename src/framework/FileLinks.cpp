/*
 * Tells links from plain entries by two routes. IsLink trusts the reparse attribute first and
 * otherwise compares the path the opened file reports with the one asked for, after the helpers
 * have brought both to one spelling. IsRemovableAsItself judges only the entry that actually
 * opened. A path that is not there gives false in both.
 */
#include "framework/FileLinks.h"

#include "framework/StringTools.h"
#include "framework/UniqueResource.h"

namespace {
std::wstring WithoutLongPathPrefix(const std::wstring& path) {
    // The UNC form is tested first because it also begins with the shorter prefix:
    // \\?\UNC\server\share becomes \\server\share, while \\?\C:\a becomes C:\a.
    if (path.compare(0, 8, L"\\\\?\\UNC\\") == 0) return L"\\\\" + path.substr(8);
    if (path.compare(0, 4, L"\\\\?\\") == 0) return path.substr(4);
    return path;
}

// The path spelled as the file system spells it: full, long names, no trailing separator.
std::wstring LongForm(const std::wstring& path) {
    wchar_t full[MAX_PATH * 2] = L"";
    DWORD length = GetFullPathNameW(path.c_str(), MAX_PATH * 2, full, nullptr);
    if (length == 0 || length >= MAX_PATH * 2) return path;
    wchar_t longer[MAX_PATH * 2] = L"";
    length = GetLongPathNameW(full, longer, MAX_PATH * 2);
    std::wstring result = length == 0 || length >= MAX_PATH * 2 ? std::wstring(full) : std::wstring(longer);
    while (result.size() > 3 && result.back() == L'\\') result.pop_back();
    return result;
}
}  // namespace

bool FileLinks::IsLink(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return true;
    // The link itself is opened where the system knows links; under Wine the target is, and
    // its own path differs from the one asked for.
    UniqueFileHandle file(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file) return false;
    wchar_t finalPath[MAX_PATH * 2] = L"";
    DWORD length = GetFinalPathNameByHandleW(file.Get(), finalPath, MAX_PATH * 2, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0 || length >= MAX_PATH * 2) return false;
    // A linked parent folder also makes the two differ, so a plain file reached through a junction
    // counts as a link here.
    return !EqualsIgnoreCase(LongForm(WithoutLongPathPrefix(finalPath)), LongForm(path));
}

bool FileLinks::IsRemovableAsItself(const std::wstring& path) {
    // Access 0 is enough to query attributes, and backup semantics are needed to open folders.
    UniqueFileHandle file(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file) return false;
    FILE_ATTRIBUTE_TAG_INFO tag{};
    if (!GetFileInformationByHandleEx(file.Get(), FileAttributeTagInfo, &tag, sizeof tag)) return false;
    return (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && tag.ReparseTag != 0;
}
