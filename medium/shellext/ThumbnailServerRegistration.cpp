/*
 * Registers an in-process COM server under its class key for the whole machine, and removes it
 * again. The writes stop at the first failure, with earlier ones left in place.
 */
#include "ThumbnailServerRegistration.h"

#include "framework/UniqueResource.h"

const wchar_t ThumbnailServerRegistration::kClassId[] = L"{35A20BDF-25B4-4BA7-9FA7-6F855FD66A99}";

namespace {
const wchar_t kFriendlyName[] = L"Tolvera drawing thumbnail provider";
}

bool ThumbnailServerRegistration::Register(const std::wstring& serverPath) {
    std::wstring server = ClassKey() + L"\\InprocServer32";
    return WriteString(ClassKey(), nullptr, kFriendlyName) && WriteString(server, nullptr, serverPath) &&
           WriteString(server, L"ThreadingModel", L"Apartment");
}

// Deletes the class key with everything below it, so InprocServer32 needs no step of its own. A
// missing key counts as success.
bool ThumbnailServerRegistration::Unregister() {
    LONG result = RegDeleteTreeW(HKEY_LOCAL_MACHINE, ClassKey().c_str());
    return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
}

std::wstring ThumbnailServerRegistration::ClassKey() { return std::wstring(L"SOFTWARE\\Classes\\CLSID\\") + kClassId; }

// A null name writes the key's default value, which is where COM looks for the DLL path under
// InprocServer32. Missing parent keys are created on the way.
bool ThumbnailServerRegistration::WriteString(const std::wstring& keyPath, const wchar_t* name, const std::wstring& value) {
    UniqueRegKey key;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr,
                        key.Put(), nullptr) != ERROR_SUCCESS)
        return false;
    DWORD bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
    return RegSetValueExW(key.Get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()), bytes) == ERROR_SUCCESS;
}
