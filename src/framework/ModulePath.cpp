/*
 * Derives folders and names from the path Windows reports for a loaded module, and the system
 * folder from its own query. Every failure comes out as an empty string, so callers test for that
 * instead of an error code.
 */
#include "framework/ModulePath.h"

#include <windows.h>
#include <vector>

std::wstring ModuleFilePath(HMODULE module) {
    // Grow past MAX_PATH: a medium may sit in a deep folder.
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        DWORD length = GetModuleFileNameW(module, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return std::wstring();
        // A length equal to the buffer size means the path was cut, so only a shorter one counts;
        // the buffer then doubles from 260 units and gives up after 33280.
        if (length < buffer.size()) return std::wstring(buffer.data(), length);
        if (buffer.size() >= kLongestPathUnits) return std::wstring();
        buffer.resize(buffer.size() * 2);
    }
}

std::wstring ModuleFolder() {
    std::wstring path = ModuleFilePath();
    size_t slash = path.rfind(L'\\');
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

std::wstring ModuleBaseName() {
    std::wstring path = ModuleFilePath();
    size_t slash = path.rfind(L'\\');
    std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    size_t dot = name.rfind(L'.');
    return dot == std::wstring::npos ? name : name.substr(0, dot);
}

std::wstring SystemFolder() {
    wchar_t folder[MAX_PATH];
    UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return std::wstring();
    std::wstring result(folder, length);
    while (!result.empty() && result.back() == L'\\') result.pop_back();
    return result;
}
