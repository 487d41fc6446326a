#include "uninstaller/RegistryCleaner.h"

#include "framework/DiagnosticLog.h"
#include "framework/PathSyntax.h"
#include "framework/StringTools.h"
#include "framework/UniqueResource.h"
#include "uninstaller/LoggedPathResolver.h"

#include <windows.h>
#include <vector>

namespace {
std::wstring Named(const std::wstring& keyPath) { return LogQuote(L"HKLM\\" + keyPath); }

std::vector<std::wstring> SubkeyNames(HKEY key) {
    std::vector<std::wstring> names;
    wchar_t name[256];
    for (DWORD index = 0;; ++index) {
        // The call overwrites length with the length of the name, so it is set anew for each one.
        // A key name has at most 255 characters, which leaves room for the terminator.
        DWORD length = 256;
        // Any error ends the list, not just the end of the subkeys; the names read so far are
        // returned.
        if (RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) return names;
        names.emplace_back(name, length);
    }
}
}  // namespace

bool RegistryCleaner::KeyExists(const std::wstring& keyPath) {
    UniqueRegKey key;
    return RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, KEY_READ, key.Put()) == ERROR_SUCCESS;
}

ResolvedPath RegistryCleaner::ResolveLoggedKey(const std::wstring& keyPath) {
    ResolvedPath result;
    result.path = keyPath;
    if (KeyExists(keyPath)) {
        result.state = ResolvedPath::State::Found;
        return result;
    }
    result.detail = L"not there";
    if (keyPath.find(L'?') == std::wstring::npos) return result;
    const std::wstring parentPath = PathSyntax::ParentOf(keyPath);
    const std::wstring pattern = PathSyntax::NameOf(keyPath);
    UniqueRegKey parent;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, parentPath.c_str(), 0, KEY_ENUMERATE_SUB_KEYS, parent.Put()) != ERROR_SUCCESS)
        return result;
    std::vector<std::wstring> matches;
    for (const std::wstring& name : SubkeyNames(parent.Get()))
        if (LoggedPathResolver::NameMatchesPattern(name, pattern)) matches.push_back(name);
    if (matches.size() == 1) {
        result.state = ResolvedPath::State::Found;
        result.path = parentPath + L"\\" + matches.front();
    } else if (matches.size() > 1) {
        result.state = ResolvedPath::State::Ambiguous;
        result.detail = DecimalText(matches.size()) + L" keys match";
    }
    return result;
}

RemovalOutcome RegistryCleaner::DeleteValue(const std::wstring& keyPath, const std::wstring& valueName) {
    UniqueRegKey key;
    LONG result = RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, KEY_SET_VALUE | KEY_QUERY_VALUE, key.Put());
    if (result == ERROR_FILE_NOT_FOUND) return RemovalOutcome::AlreadyGone;
    if (result != ERROR_SUCCESS) {
        DiagnosticLog::WriteError(L"cannot open " + Named(keyPath), static_cast<DWORD>(result));
        return RemovalOutcome::Failed;
    }
    result = RegDeleteValueW(key.Get(), valueName.c_str());
    key.Reset();
    if (result == ERROR_SUCCESS) {
        DiagnosticLog::Write(L"removed value " + LogQuote(valueName) + L" of " + Named(keyPath));
    } else if (result != ERROR_FILE_NOT_FOUND) {
        DiagnosticLog::WriteError(L"cannot remove value " + LogQuote(valueName) + L" of " + Named(keyPath),
                                  static_cast<DWORD>(result));
        return RemovalOutcome::Failed;
    }
    RemovalOutcome keyOutcome = DeleteKeyIfEmpty(keyPath);
    if (keyOutcome == RemovalOutcome::Failed) return keyOutcome;
    return result == ERROR_SUCCESS ? RemovalOutcome::Removed : RemovalOutcome::AlreadyGone;
}

RemovalOutcome RegistryCleaner::DeleteKeyIfEmpty(const std::wstring& keyPath) {
    UniqueRegKey key;
    LONG result = RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, KEY_QUERY_VALUE, key.Put());
    if (result == ERROR_FILE_NOT_FOUND) return RemovalOutcome::AlreadyGone;
    DWORD subkeys = 0, values = 0;
    if (result != ERROR_SUCCESS || RegQueryInfoKeyW(key.Get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values,
                                                    nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
        DiagnosticLog::Write(L"cannot read " + Named(keyPath));
        return RemovalOutcome::Failed;
    }
    key.Reset();
    if (subkeys > 0 || values > 0) {
        DiagnosticLog::Write(Named(keyPath) + L" still holds " + DecimalText(values) + L" values and " +
                             DecimalText(subkeys) + L" subkeys: left");
        return RemovalOutcome::LeftNotEmpty;
    }
    result = RegDeleteKeyW(HKEY_LOCAL_MACHINE, keyPath.c_str());
    if (result == ERROR_SUCCESS) {
        DiagnosticLog::Write(L"removed key " + Named(keyPath));
        return RemovalOutcome::Removed;
    }
    if (result == ERROR_FILE_NOT_FOUND) return RemovalOutcome::AlreadyGone;
    DiagnosticLog::WriteError(L"cannot remove key " + Named(keyPath), static_cast<DWORD>(result));
    return RemovalOutcome::Failed;
}

RemovalOutcome RegistryCleaner::DeleteTree(const std::wstring& keyPath) {
    LONG result = RegDeleteTreeW(HKEY_LOCAL_MACHINE, keyPath.c_str());
    if (result == ERROR_FILE_NOT_FOUND) return RemovalOutcome::AlreadyGone;
    if (result != ERROR_SUCCESS) {
        DiagnosticLog::WriteError(L"cannot remove key " + Named(keyPath) + L" with its subkeys", static_cast<DWORD>(result));
        return RemovalOutcome::Failed;
    }
    DiagnosticLog::Write(L"removed key " + Named(keyPath) + L" with its subkeys");
    return RemovalOutcome::Removed;
}
