/*
 * Writes and removes the machine-wide registry keys that let COM start a program as a local
 * server. The ProgID key points to the class ID and the class key points back, so both directions
 * resolve. Registering stops at the first failure and leaves the keys already written in place;
 * unregistering accepts keys that are already gone, so it can be repeated.
 */
#include "AutomationServerRegistration.h"

#include "framework/UniqueResource.h"

#include <vector>

const wchar_t AutomationServerRegistration::kProgId[] = L"Tolvera.Application";
const wchar_t AutomationServerRegistration::kClassId[] = L"{262B3311-304F-4124-AF8B-5F5D47F0C1A2}";

namespace {
const wchar_t kClasses[] = L"SOFTWARE\\Classes\\";
const wchar_t kServerName[] = L"Tolvera 2019 Application";

std::wstring ProgIdKey() { return std::wstring(kClasses) + AutomationServerRegistration::kProgId; }
std::wstring ClassKey() { return std::wstring(kClasses) + L"CLSID\\" + AutomationServerRegistration::kClassId; }
}  // namespace

// The path is stored in quotes because LocalServer32 holds a command line, where a space in the
// path could otherwise end the program name.
bool AutomationServerRegistration::Register(const std::wstring& serverPath) {
    return WriteDefaultValue(ProgIdKey(), kServerName) && WriteDefaultValue(ProgIdKey() + L"\\CLSID", kClassId) &&
           WriteDefaultValue(ClassKey(), kServerName) &&
           WriteDefaultValue(ClassKey() + L"\\LocalServer32", L"\"" + serverPath + L"\"") &&
           WriteDefaultValue(ClassKey() + L"\\ProgID", kProgId);
}

bool AutomationServerRegistration::Unregister() {
    // Exactly the keys Register creates, deepest first: nothing another program added is removed.
    const std::vector<std::wstring> keys = {ProgIdKey() + L"\\CLSID", ProgIdKey(), ClassKey() + L"\\LocalServer32",
                                            ClassKey() + L"\\ProgID", ClassKey()};
    for (const std::wstring& key : keys)
        if (!DeleteKeyIfPresent(key)) return false;
    return true;
}

bool AutomationServerRegistration::WriteDefaultValue(const std::wstring& keyPath, const std::wstring& value) {
    UniqueRegKey key;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr,
                        key.Put(), nullptr) != ERROR_SUCCESS)
        return false;
    // The size is in bytes and includes the terminator, as REG_SZ expects: three characters give
    // (3 + 1) * 2 = 8.
    DWORD bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
    return RegSetValueExW(key.Get(), nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()), bytes) == ERROR_SUCCESS;
}

bool AutomationServerRegistration::DeleteKeyIfPresent(const std::wstring& keyPath) {
    // RegDeleteKeyW refuses a key that still has subkeys. The caller must therefore pass children
    // before parents, and a foreign subkey makes the removal fail.
    LONG result = RegDeleteKeyW(HKEY_LOCAL_MACHINE, keyPath.c_str());
    return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
}
