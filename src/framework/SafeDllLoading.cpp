/*
 * Tells the process to leave the current folder out of DLL searches and, where kernel32 offers it,
 * to load from the system folder alone. The outcome is kept for IsDllSearchRestricted, which
 * reports false until then.
 */
#include "framework/SafeDllLoading.h"

#include <windows.h>

namespace {
bool g_restricted = false;
}

bool IsDllSearchRestricted() { return g_restricted; }

bool RestrictDllSearchPath() {
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    if (!kernel) return false;
    // Not declared by every SDK: resolved at run time.
    using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
    using SetSearchPathModeFn = BOOL(WINAPI*)(DWORD);
    auto setDefault =
        reinterpret_cast<SetDefaultDllDirectoriesFn>(reinterpret_cast<void*>(GetProcAddress(kernel, "SetDefaultDllDirectories")));
    auto setSearchMode =
        reinterpret_cast<SetSearchPathModeFn>(reinterpret_cast<void*>(GetProcAddress(kernel, "SetSearchPathMode")));
    SetDllDirectoryW(L"");  // drops the current folder from the search
    if (setSearchMode) setSearchMode(BASE_SEARCH_PATH_ENABLE_SAFE_SEARCHMODE | BASE_SEARCH_PATH_PERMANENT);
    // Only this call decides the result; what the calls before it return isn't looked at.
    g_restricted = setDefault && setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32);
    return g_restricted;
}
