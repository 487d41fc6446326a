#include "framework/TemporaryFolder.h"

#include "framework/StringTools.h"

#include <windows.h>

std::wstring TemporaryFolderPath() {
    wchar_t folder[MAX_PATH + 1] = L"";
    DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH) return std::wstring();
    return RemoveTrailingBackslashes(std::wstring(folder, length));
}
