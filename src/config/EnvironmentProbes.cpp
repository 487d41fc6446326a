#include "config/EnvironmentProbes.h"

#include "config/SetupConfig.h"
#include "config/SetupEnvironment.h"
#include "framework/DiagnosticLog.h"
#include "framework/FileAttributes.h"
#include "framework/FileFind.h"
#include "framework/StringTools.h"
#include "framework/UniqueResource.h"
#include "framework/WinApp.h"
#include "texts/LocalizedText.h"

#include <tlhelp32.h>
#include <cwchar>
#include <vector>

namespace {
constexpr ULONGLONG kRequiredFreeBytes = 500ull * 1024 * 1024;

// Failure leaves the handle empty, which the callers test before they query. TOKEN_QUERY is all
// the access GetTokenInformation needs here.
UniqueHandle OpenOwnToken() {
    UniqueHandle token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.Put())) token.Reset();
    return token;
}

// A string value of type REG_SZ, REG_EXPAND_SZ or REG_MULTI_SZ, null-terminated and no longer than
// maxBytes including the terminator.
bool ReadStringValue(HKEY key, const wchar_t* name, DWORD maxBytes, std::wstring& value) {
    std::vector<wchar_t> buffer(maxBytes / sizeof(wchar_t) + 1, L'\0');
    DWORD type = 0;
    // The size is in bytes both ways. A value longer than maxBytes makes the query fail, so a cut
    // string is never returned.
    DWORD size = maxBytes;
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size) != ERROR_SUCCESS)
        return false;
    if (type != REG_SZ && type != REG_EXPAND_SZ && type != REG_MULTI_SZ) return false;
    // An odd byte count is not whole UTF-16 text, and a size below one unit would make units - 1
    // wrap around.
    if (size < sizeof(wchar_t) || size % sizeof(wchar_t) != 0) return false;
    size_t units = size / sizeof(wchar_t);
    // The registry does not guarantee a terminator on stored strings, so one that lacks it is
    // refused.
    if (buffer[units - 1] != L'\0') return false;
    // Copies up to the first null: a REG_MULTI_SZ value gives its first string, and variables in a
    // REG_EXPAND_SZ value stay unexpanded.
    value.assign(buffer.data());
    return true;
}

// The built-in Administrators group; empty when it cannot be made.
UniqueSid AdministratorsGroup() {
    SID_IDENTIFIER_AUTHORITY ntAuthority = SECURITY_NT_AUTHORITY;
    UniqueSid administrators;
    if (!AllocateAndInitializeSid(&ntAuthority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0,
                                  administrators.Put()))
        administrators.Reset();
    return administrators;
}

// The built-in Administrators group's entry among a token's groups, or null when it is not
// there (or its SID cannot be made).
const SID_AND_ATTRIBUTES* AdministratorsEntry(const TOKEN_GROUPS& groups) {
    // The entry returned points into the caller's buffer and is valid only as long as that buffer.
    UniqueSid administrators = AdministratorsGroup();
    if (!administrators) return nullptr;
    for (DWORD i = 0; i < groups.GroupCount; ++i)
        if (EqualSid(groups.Groups[i].Sid, administrators.Get())) return &groups.Groups[i];
    return nullptr;
}

void MarkNotInstalled() {
    ProductInstalled = 0;
    ChooseMaintenance(kMaintenanceFreshInstall);
}
}  // namespace

int CGlobalUtils::IsRunAsAdministrator() {
    DWORD version = GetVersion();
    DWORD major = version & 0xFF;
    DWORD minor = (version >> 8) & 0xFF;
    // Token elevation exists from Windows Vista, version 6.0, which gives 6 * 256 + 0 = 0x600.
    // Windows XP, version 5.1, gives 1281 against 1536 and is judged by group membership instead.
    if (major * 256 + minor < 0x600) return IsAdminGroupMember();

    UniqueHandle token = OpenOwnToken();
    if (!token) return 0;
    TOKEN_ELEVATION elevation{};
    DWORD returned = 0;
    if (!GetTokenInformation(token.Get(), TokenElevation, &elevation, sizeof elevation, &returned) ||
        returned != sizeof elevation)
        return 0;
    return elevation.TokenIsElevated ? 1 : 0;
}

int CGlobalUtils::IsAdminGroupMember() {
    UniqueHandle token = OpenOwnToken();
    if (!token) return 0;
    // DWORD-aligned: TOKEN_GROUPS holds pointers.
    std::vector<DWORD> buffer(1024 / sizeof(DWORD));
    DWORD returned = 0;
    if (!GetTokenInformation(token.Get(), TokenGroups, buffer.data(), 1024, &returned)) return 0;
    // The group list is already in the buffer, so the token is no longer needed.
    token.Reset();
    // The group's attributes (enabled, deny-only) do not count here.
    return AdministratorsEntry(*reinterpret_cast<const TOKEN_GROUPS*>(buffer.data())) ? 1 : 0;
}

// Two tests in turn: the elevation type names a limited token directly, and if that query fails or
// gives another type, the Administrators entry is checked for its deny-only mark.
int CGlobalUtils::IsNonElevatedAdministrator() {
    UniqueHandle token = OpenOwnToken();
    if (!token) return 0;
    // The limited half of a split token: its linked token is the elevated one.
    TOKEN_ELEVATION_TYPE elevationType = TokenElevationTypeDefault;
    DWORD returned = 0;
    if (GetTokenInformation(token.Get(), TokenElevationType, &elevationType, sizeof elevationType, &returned) &&
        elevationType == TokenElevationTypeLimited)
        return 1;

    returned = 0;
    // This call is meant to fail: without a buffer it only reports the bytes needed. Its result is
    // ignored, and a size still at 0 means that the query gave nothing.
    GetTokenInformation(token.Get(), TokenGroups, nullptr, 0, &returned);
    if (returned == 0) return 0;
    // The extra element covers the remainder of the division: 1030 bytes give 257 + 1 elements, or
    // 1032 bytes.
    std::vector<DWORD> buffer(returned / sizeof(DWORD) + 1);
    if (!GetTokenInformation(token.Get(), TokenGroups, buffer.data(), static_cast<DWORD>(buffer.size() * sizeof(DWORD)),
                             &returned))
        return 0;
    const SID_AND_ATTRIBUTES* administrators = AdministratorsEntry(*reinterpret_cast<const TOKEN_GROUPS*>(buffer.data()));
    // A deny-only group can refuse access but not grant it, so the user belongs to Administrators
    // without having their rights.
    return administrators && (administrators->Attributes & SE_GROUP_USE_FOR_DENY_ONLY) ? 1 : 0;
}

// Returns the process ID of the first match. 0 stands both for no match and for a process list
// that could not be read.
DWORD CGlobalUtils::FindRunningProduct() {
    UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot || snapshot.Get() == INVALID_HANDLE_VALUE) {
        // A failed snapshot is INVALID_HANDLE_VALUE, not null. It is given up here so that the
        // owner does not try to close it.
        snapshot.Release();
        return 0;
    }
    PROCESSENTRY32W entry{};
    // Process32FirstW fails unless dwSize is set beforehand.
    entry.dwSize = sizeof entry;
    if (!Process32FirstW(snapshot.Get(), &entry)) return 0;
    // The first entry is the system's idle process and is not compared.
    while (Process32NextW(snapshot.Get(), &entry)) {
        if (wcscmp(entry.szExeFile, L"tolv.exe") == 0) return entry.th32ProcessID;
    }
    return 0;
}

// The limit itself is enough: 524288000 bytes give kDiskSpaceEnough, one byte less gives
// kDiskSpaceLow.
int CGlobalUtils::DiskSpaceVerdict(ULONGLONG freeBytes) { return freeBytes < kRequiredFreeBytes ? kDiskSpaceLow : kDiskSpaceEnough; }

int CGlobalUtils::CheckDiskSpace(std::wstring path) {
    // A destination from the root of the current drive (\Apps\Tolvera) has no drive part: the
    // question is then about the current drive, asked by its root (C:\).
    if (path.empty()) {
        wchar_t root[MAX_PATH] = L"";
        DWORD length = GetFullPathNameW(L"\\", MAX_PATH, root, nullptr);
        if (length > 0 && length < MAX_PATH) path = root;
    }
    ULARGE_INTEGER freeToCaller{};
    if (!GetDiskFreeSpaceExW(path.c_str(), &freeToCaller, nullptr, nullptr)) {
        DiagnosticLog::WriteError(L"free space of " + LogQuote(path) + L" unknown", GetLastError());
        return kDiskSpaceUnknown;
    }
    DiagnosticLog::Write(L"free space of " + LogQuote(path) + L": " + DecimalText(freeToCaller.QuadPart) + L" bytes");
    return DiskSpaceVerdict(freeToCaller.QuadPart);
}

void CGlobalUtils::DetectInstalledProduct() {
    std::wstring path = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + ProductName + L"_" + LANGUAGE;
    UniqueRegKey key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, key.Put()) != ERROR_SUCCESS) {
        MarkNotInstalled();
        DiagnosticLog::Write(L"no uninstall entry HKLM\\" + path);
        return;
    }
    std::wstring platform;
    if (!ReadStringValue(key.Get(), L"Platform", 260, platform)) {
        MarkNotInstalled();
        DiagnosticLog::Write(L"uninstall entry HKLM\\" + path + L" has no usable Platform value");
        return;
    }
    ProductInstalled = 1;
    InstalledIs64Bit = platform == L"x86" ? 0 : 1;

    std::wstring location;
    if (!ReadStringValue(key.Get(), L"InstallLocation", 260 * sizeof(wchar_t), location)) {
        MarkNotInstalled();
        DiagnosticLog::Write(L"uninstall entry HKLM\\" + path + L" (Platform " + LogQuote(platform) +
                             L") has no usable InstallLocation value");
        return;
    }
    ChooseTargetDir(location);
    DiagnosticLog::Write(L"installed product found: Platform " + LogQuote(platform) + L", InstallLocation " +
                         LogQuote(location));
}

int CGlobalUtils::PathExists(const std::wstring& path) {
    // Asked in UTF-16: a path outside the ANSI code page must not turn into question marks.
    if (path.empty()) return 0;
    return FileAttributes::Exists(path) ? 1 : 0;
}

int CGlobalUtils::IsFolderEmpty(const std::wstring& path) {
    // A folder that does not exist counts as empty.
    if (!PathExists(path)) return 1;
    CFileFind finder;
    bool more = finder.FindFile(path + L"\\*");
    while (more) {
        // The result tells whether another entry follows the one just loaded, so the name is
        // tested even when more has turned false.
        more = finder.FindNextFile();
        std::wstring name = finder.GetFileName();
        if (name != L"." && name != L"..") return 0;
    }
    return 1;
}
