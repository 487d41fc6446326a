#pragma once
// The registry operations the setup program repeats, below HKEY_LOCAL_MACHINE without a
// registry-view flag (a 32-bit program sees the 32-bit view).
#include "framework/UniqueResource.h"

#include <string>

// Opens the key with every right, or else creates it (non-volatile, read and write).
bool OpenOrCreateMachineKey(const std::wstring& path, UniqueRegKey& key);
// REG_SZ with its terminating zero; the result is not looked at by the callers.
void WriteRegistryString(HKEY key, const wchar_t* name, const std::wstring& value);
void WriteRegistryDword(HKEY key, const wchar_t* name, int value);
// A REG_SZ value of a key below HKEY_LOCAL_MACHINE (up to two paths long); empty when the key or
// the value is missing or of another type.
std::wstring ReadMachineString(const std::wstring& keyPath, const wchar_t* name);
