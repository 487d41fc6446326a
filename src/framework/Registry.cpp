/*
 * Opens keys and reads or writes their values, reducing each Win32 status to a bool, an empty
 * string or nothing.
 */
#include "framework/Registry.h"

bool OpenOrCreateMachineKey(const std::wstring& path, UniqueRegKey& key) {
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_ALL_ACCESS, key.Put()) == ERROR_SUCCESS) return true;
    // This call also opens an existing key, so one that refuses full access can still succeed here
    // with read and write.
    return RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE,
                           nullptr, key.Put(), nullptr) == ERROR_SUCCESS;
}

void WriteRegistryString(HKEY key, const wchar_t* name, const std::wstring& value) {
    // The size is in bytes with the terminator: "abc" gives (3 + 1) * 2 = 8.
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

void WriteRegistryDword(HKEY key, const wchar_t* name, int value) {
    DWORD data = static_cast<DWORD>(value);
    RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data);
}

std::wstring ReadMachineString(const std::wstring& keyPath, const wchar_t* name) {
    wchar_t value[MAX_PATH * 2] = L"";
    // Counted in bytes; a string too long for the buffer fails the call and comes back empty.
    DWORD size = sizeof value - sizeof(wchar_t);
    if (RegGetValueW(HKEY_LOCAL_MACHINE, keyPath.c_str(), name, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
        return std::wstring();
    return value;
}
