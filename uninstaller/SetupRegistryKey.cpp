#include "uninstaller/SetupRegistryKey.h"

#include "framework/InstallationList.h"
#include "framework/PathSyntax.h"
#include "framework/Registry.h"
#include "framework/StringTools.h"
#include "framework/UniqueResource.h"

#include <windows.h>
#include <vector>

namespace {
std::vector<std::wstring> SoftwareSubkeys() {
    std::vector<std::wstring> names;
    UniqueRegKey software;
    // If SOFTWARE cannot be opened the list is empty, and Find ends with None.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE", 0, KEY_ENUMERATE_SUB_KEYS, software.Put()) != ERROR_SUCCESS) return names;
    wchar_t name[256];
    for (DWORD index = 0;; ++index) {
        // In and out: it must hold the buffer size again before every call.
        DWORD length = 256;
        if (RegEnumKeyExW(software.Get(), index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) return names;
        names.emplace_back(name, length);
    }
}

std::wstring SetupKeyBelow(const std::wstring& company, const std::wstring& keyName) {
    // Company "Firm" and key name "Tool" give SOFTWARE\Firm\Tool\Tool_Setup.
    return L"SOFTWARE\\" + company + L"\\" + keyName + L"\\" + keyName + L"_Setup";
}

bool KeyExists(const std::wstring& path) {
    UniqueRegKey key;
    return RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_QUERY_VALUE, key.Put()) == ERROR_SUCCESS;
}

}  // namespace

std::wstring SetupKeyLookup::SetupKeyPath() const { return SetupKeyBelow(company, keyName); }
std::wstring SetupKeyLookup::ProductKeyPath() const { return L"SOFTWARE\\" + company + L"\\" + keyName; }
std::wstring SetupKeyLookup::CompanyKeyPath() const { return L"SOFTWARE\\" + company; }

SetupKeyLookup SetupRegistryKey::Find(const std::wstring& keyName) {
    SetupKeyLookup lookup;
    lookup.keyName = keyName;
    std::wstring reason;
    // The name becomes part of key paths: "." or ".." or a backslash would lead elsewhere.
    if (!PathSyntax::IsPlainName(keyName, false, reason)) {
        lookup.state = SetupKeyLookup::State::BadKeyName;
        lookup.detail = L"the product key name \"" + keyName + L"\" " + reason;
        return lookup;
    }
    std::vector<std::wstring> companies;
    for (const std::wstring& company : SoftwareSubkeys()) {
        if (KeyExists(SetupKeyBelow(company, keyName))) companies.push_back(company);
    }
    if (companies.size() != 1) {
        lookup.state = companies.empty() ? SetupKeyLookup::State::None : SetupKeyLookup::State::Ambiguous;
        lookup.detail = DecimalText(companies.size()) + L" subkeys of HKLM\\SOFTWARE have " + keyName + L"\\" + keyName +
                        L"_Setup";
        for (const std::wstring& company : companies) lookup.detail += L" \"" + company + L"\"";
        return lookup;
    }
    lookup.company = companies.front();
    lookup.installedFolder = ReadMachineString(lookup.SetupKeyPath(), L"path");
    lookup.logDigest = ReadMachineString(lookup.SetupKeyPath(), InstallationList::kLogDigestValue);
    lookup.recordDigest = ReadMachineString(lookup.SetupKeyPath(), InstallationList::kRecordDigestValue);
    lookup.manifestDigest = ReadMachineString(lookup.SetupKeyPath(), InstallationList::kManifestDigestValue);
    // The company also becomes part of a folder path (the shell extension's copy).
    if (!PathSyntax::IsPlainName(lookup.company, false, reason)) {
        lookup.state = SetupKeyLookup::State::BadKeyName;
        lookup.detail = L"the company key \"" + lookup.company + L"\" " + reason;
        return lookup;
    }
    lookup.state = SetupKeyLookup::State::Found;
    lookup.detail = L"setup key HKLM\\" + lookup.SetupKeyPath() + L", path \"" + lookup.installedFolder + L"\"";
    return lookup;
}
