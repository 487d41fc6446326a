#include "framework/RemovalSafety.h"

#include "framework/ComInitialization.h"
#include "framework/ModulePath.h"
#include "framework/PathSyntax.h"
#include "framework/StringTools.h"
#include "framework/TemporaryFolder.h"
#include "framework/UniqueResource.h"

#include <windows.h>
#include <shlobj.h>
#include <shlwapi.h>
#include <shobjidl.h>
#include <userenv.h>

#include <utility>

namespace {
const wchar_t kProfileListKey[] = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList";

using FolderQuery = UINT(WINAPI*)(LPWSTR, UINT);
using ProfileQuery = BOOL(WINAPI*)(LPWSTR, LPDWORD);

std::wstring FromFolderQuery(FolderQuery query) {
    wchar_t folder[MAX_PATH + 1] = L"";
    UINT length = query(folder, MAX_PATH + 1);
    // Success gives the length without the terminating null; a result larger than the buffer is
    // the size needed, with nothing usable in the buffer.
    return length > 0 && length <= MAX_PATH ? std::wstring(folder, length) : std::wstring();
}

std::wstring FromProfileQuery(ProfileQuery query) {
    wchar_t folder[MAX_PATH + 1] = L"";
    DWORD length = MAX_PATH + 1;
    return query(folder, &length) ? std::wstring(folder) : std::wstring();
}

std::wstring Expand(const std::wstring& text) {
    wchar_t expanded[kLongestPathUnits];
    DWORD length = ExpandEnvironmentStringsW(text.c_str(), expanded, kLongestPathUnits);
    // When expansion fails or runs past the limit, the text is kept as it was; if it starts with a
    // variable, Add then drops it for having no root.
    return length > 0 && length <= kLongestPathUnits ? std::wstring(expanded) : text;
}

// A string value with its variables expanded; empty when there is none. (RegGetValueW accepts
// REG_EXPAND_SZ only together with RRF_NOEXPAND.)
std::wstring RegistryPath(HKEY key, const wchar_t* subkey, const wchar_t* name) {
    wchar_t value[MAX_PATH * 2] = L"";
    // One unit less than the array, so the zeroed last unit ends the string whatever the value
    // holds.
    DWORD size = sizeof value - sizeof(wchar_t);
    if (RegGetValueW(key, subkey, name, RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, nullptr, value, &size) !=
        ERROR_SUCCESS)
        return std::wstring();
    return Expand(value);
}

std::wstring LongPath(const std::wstring& path) {
    // The first call returns the size with the terminating null, the second the length without it,
    // so a second result that isn't below the first means the name grew in between.
    DWORD needed = GetLongPathNameW(path.c_str(), nullptr, 0);
    if (needed == 0) return std::wstring();
    std::wstring result(needed, L'\0');
    DWORD length = GetLongPathNameW(path.c_str(), &result[0], needed);
    if (length == 0 || length >= needed) return std::wstring();
    result.resize(length);
    return result;
}

std::wstring Hex(int value) {
    wchar_t text[8];
    wnsprintfW(text, 8, L"0x%02X", value);
    return text;
}
}  // namespace

RemovalSafety::RemovalSafety(std::vector<ProtectedFolder> folders, std::vector<std::wstring> temporaryFolders)
    : folders_(std::move(folders)) {
    for (const std::wstring& folder : temporaryFolders) temporaryFolders_.push_back(Normalize(folder));
}

// The shell folders and the known folders take the longest (the shell is asked about every
// folder it knows): each group is collected on a thread of its own while this one collects the
// others, and the groups are joined in the list's order.
RemovalSafety::RemovalSafety() {
    RemovalSafety shell{NoFolders{}};
    RemovalSafety known{NoFolders{}};
    RemovalSafety rest{NoFolders{}};
    GroupJob jobs[] = {{&shell, &RemovalSafety::AddShellFolders}, {&known, &RemovalSafety::AddKnownFolders}};
    UniqueHandle threads[2];
    for (int i = 0; i < 2; ++i) threads[i].Reset(CreateThread(nullptr, 0, CollectGroup, &jobs[i], 0, nullptr));
    AddSystemFolders();
    rest.AddEnvironmentFolders();
    rest.AddProfileFolders();
    for (int i = 0; i < 2; ++i) {
        // A group whose thread could not start is collected here.
        if (threads[i])
            WaitForSingleObject(threads[i].Get(), INFINITE);
        else
            CollectGroup(&jobs[i]);
    }
    Append(shell);
    Append(known);
    Append(rest);
}

DWORD WINAPI RemovalSafety::CollectGroup(void* job) {
    auto* group = static_cast<GroupJob*>(job);
    (group->collector->*group->add)();
    return 0;
}

// Only the protected folders: the temporary folders are found by this object's own group.
void RemovalSafety::Append(const RemovalSafety& group) {
    folders_.insert(folders_.end(), group.folders_.begin(), group.folders_.end());
}

std::wstring RemovalSafety::Normalize(const std::wstring& path) {
    const std::wstring cleaned = PathSyntax::Clean(path);
    // Generated short names hold a '~'; other paths are spared the folder scans that
    // GetLongPathNameW makes.
    if (cleaned.find(L'~') == std::wstring::npos) return cleaned;
    const size_t rootLength = PathSyntax::Root(cleaned).size();
    // GetLongPathNameW needs an existing path: resolve the longest part that exists.
    std::wstring head = cleaned;
    std::wstring tail;
    // Example: for "C:\PROGRA~1\App\new" where only "C:\PROGRA~1\App" exists, the first pass fails
    // and moves "\new" to the tail; the second resolves the head, and the tail is put back. The
    // loop ends at the root, so a path with no existing part comes back merely cleaned.
    while (head.size() > rootLength) {
        std::wstring resolved = LongPath(head);
        if (!resolved.empty()) return PathSyntax::Clean(resolved + tail);
        size_t slash = head.rfind(L'\\');
        if (slash == std::wstring::npos || slash < rootLength) break;
        tail = head.substr(slash) + tail;
        head.resize(slash);
    }
    return cleaned;
}

std::wstring RemovalSafety::FinalPath(const std::wstring& path) {
    // Backup semantics are what lets CreateFileW open a folder. Without the open-reparse-point
    // flag it follows links, and full sharing leaves others free to use the file meanwhile.
    UniqueFileHandle file(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file) return std::wstring();
    wchar_t buffer[kLongestPathUnits];
    DWORD length = GetFinalPathNameByHandleW(file.Get(), buffer, kLongestPathUnits, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0 || length >= kLongestPathUnits) return std::wstring();
    std::wstring result(buffer, length);
    // The result carries a device prefix that Root would refuse. "\\?\UNC\server\share\x" loses
    // its first 8 units and gets two backslashes, giving "\\server\share\x"; "\\?\C:\x" loses 4.
    if (result.rfind(L"\\\\?\\UNC\\", 0) == 0) return PathSyntax::Clean(L"\\\\" + result.substr(8));
    if (result.rfind(L"\\\\?\\", 0) == 0) return PathSyntax::Clean(result.substr(4));
    return PathSyntax::Clean(result);
}

void RemovalSafety::Add(const std::wstring& path, const std::wstring& source, ProtectedFolder::Reach reach) {
    if (PathSyntax::Root(path).empty()) return;  // relative or empty: protects nothing
    const std::wstring normalized = Normalize(path);
    folders_.push_back(ProtectedFolder{normalized, source, reach});
    // A folder that is a link (or lies behind one) is protected where it really is, too.
    const std::wstring real = FinalPath(path);
    if (!real.empty() && !EqualsIgnoreCase(real, normalized))
        folders_.push_back(ProtectedFolder{real, source + L", where it leads", reach});
}

void RemovalSafety::AddSystemFolders() {
    struct Query {
        FolderQuery query;
        const wchar_t* source;
    };
    static const Query folderQueries[] = {{GetWindowsDirectoryW, L"the Windows folder"},
                                          {GetSystemWindowsDirectoryW, L"the shared Windows folder"},
                                          {GetSystemDirectoryW, L"the system folder"},
                                          {GetSystemWow64DirectoryW, L"the 32-bit system folder"}};
    for (const Query& folder : folderQueries) Add(FromFolderQuery(folder.query), folder.source);

    struct Profiles {
        ProfileQuery query;
        const wchar_t* source;
        ProtectedFolder::Reach reach;
    };
    static const Profiles profileQueries[] = {
        {GetProfilesDirectoryW, L"the users folder", ProtectedFolder::Reach::ContentOfFolders},
        {GetAllUsersProfileDirectoryW, L"the all-users profile", ProtectedFolder::Reach::Folder},
        {GetDefaultUserProfileDirectoryW, L"the default user's profile", ProtectedFolder::Reach::Content}};
    for (const Profiles& folder : profileQueries) Add(FromProfileQuery(folder.query), folder.source, folder.reach);

    const std::wstring temp = TemporaryFolderPath() + L"\\";
    if (temp.size() > 1) {
        Add(temp, L"the temporary folder");
        // Programs (this one too) work inside it: what lies there is nobody's own files.
        temporaryFolders_.push_back(Normalize(temp));
        const std::wstring real = FinalPath(temp);
        if (!real.empty()) temporaryFolders_.push_back(real);
    }
}

void RemovalSafety::AddShellFolders() {
    // The current user's folders and the default user's (token -1); the all-users folders
    // have CSIDLs of their own.
    const HANDLE tokens[] = {nullptr, reinterpret_cast<HANDLE>(-1)};
    for (HANDLE token : tokens) {
        // Tries the whole number range instead of a list: numbers that name no folder fail and are
        // passed over, and Add drops an empty result.
        for (int csidl = 0; csidl <= 0x3F; ++csidl) {
            wchar_t folder[MAX_PATH] = L"";
            if (FAILED(SHGetFolderPathW(nullptr, csidl, token, SHGFP_TYPE_CURRENT, folder))) continue;
            Add(folder, L"shell folder " + Hex(csidl) + (token ? L" of the default user" : L""));
        }
    }
}

void RemovalSafety::AddKnownFolders() {
    // Multi-threaded: a single-threaded apartment makes a hidden window, and a quiet run is to
    // touch no desktop at all.
    ComInitialization com(ComInitialization::MultiThreaded);
    UniqueComPointer<IKnownFolderManager> manager;
    if (FAILED(CoCreateInstance(CLSID_KnownFolderManager, nullptr, CLSCTX_INPROC_SERVER, IID_IKnownFolderManager,
                                reinterpret_cast<void**>(manager.Put()))))
        return;
    UniqueCoTaskMemory<KNOWNFOLDERID> ids;
    UINT count = 0;
    if (FAILED(manager->GetFolderIds(ids.Put(), &count))) return;
    for (UINT i = 0; i < count; ++i) {
        UniqueComPointer<IKnownFolder> folder;
        if (FAILED(manager->GetFolder(ids.Get()[i], folder.Put()))) continue;
        UniqueCoTaskMemory<wchar_t> path;
        // Virtual folders such as the Control Panel have no file path, so GetPath fails for them.
        if (FAILED(folder->GetPath(0, path.Put())) || !path) continue;
        Add(path.Get(), L"a known shell folder");
    }
}

void RemovalSafety::AddEnvironmentFolders() {
    static const wchar_t* const names[] = {L"ProgramW6432",   L"CommonProgramW6432", L"ProgramFiles", L"ProgramFiles(x86)",
                                           L"CommonProgramFiles", L"CommonProgramFiles(x86)", L"ProgramData",
                                           L"ALLUSERSPROFILE", L"PUBLIC", L"SystemRoot", L"windir", L"USERPROFILE",
                                           L"APPDATA", L"LOCALAPPDATA", L"TEMP", L"TMP"};
    for (const wchar_t* name : names) {
        wchar_t value[MAX_PATH + 1] = L"";
        DWORD length = GetEnvironmentVariableW(name, value, MAX_PATH + 1);
        // A value too long for the buffer yields the needed size instead and is skipped, as is an
        // unset name with 0.
        if (length > 0 && length <= MAX_PATH) Add(value, std::wstring(L"%") + name + L"%");
    }
}

void RemovalSafety::AddProfileFolders() {
    // The list is shared by both registry views on most systems; read both to be sure.
    for (REGSAM view : {REGSAM(0), REGSAM(KEY_WOW64_64KEY)}) {
        UniqueRegKey list;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kProfileListKey, 0, KEY_READ | view, list.Put()) != ERROR_SUCCESS) continue;
        for (const wchar_t* name : {L"ProfilesDirectory", L"ProgramData", L"Public", L"Default", L"AllUsersProfile"})
            Add(RegistryPath(list.Get(), nullptr, name), std::wstring(L"ProfileList ") + name);
        wchar_t sid[256];
        for (DWORD index = 0;; ++index) {
            DWORD length = 256;
            if (RegEnumKeyExW(list.Get(), index, sid, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
            Add(RegistryPath(list.Get(), sid, L"ProfileImagePath"), std::wstring(L"the profile of ") + sid,
                ProtectedFolder::Reach::Content);
        }
    }
}

bool RemovalSafety::IsInTemporaryFolder(const std::wstring& normalized) const {
    for (const std::wstring& temp : temporaryFolders_)
        if (PathSyntax::IsInside(normalized, temp)) return true;
    return false;
}

// True when the folder protects normalized; reason then says how.
// True when the folder protects normalized, as itself (and the folders holding it) or, with
// content set, by what it holds; reason then says how.
bool RemovalSafety::IsProtected(const ProtectedFolder& folder, const std::wstring& normalized, bool content,
                                std::wstring& reason) const {
    const std::wstring what = folder.source + L" (" + folder.path + L")";
    if (!content) {
        if (EqualsIgnoreCase(folder.path, normalized)) {
            reason = L"it is " + what;
            return true;
        }
        if (!PathSyntax::IsInside(folder.path, normalized)) return false;
        reason = L"it holds " + what;
        return true;
    }
    if (folder.reach == ProtectedFolder::Reach::Folder || !PathSyntax::IsInside(normalized, folder.path) ||
        IsInTemporaryFolder(normalized))
        return false;
    // Below the users folder a profile is any folder directly in it; its content is a user's.
    if (folder.reach == ProtectedFolder::Reach::ContentOfFolders && EqualsIgnoreCase(PathSyntax::ParentOf(normalized), folder.path))
        return false;
    reason = L"it lies inside " + what + (folder.reach == ProtectedFolder::Reach::Content ? L"" : L", in a profile");
    return true;
}

bool RemovalSafety::IsSafeToRemoveRecursively(const std::wstring& path, std::wstring& reason) const {
    if (PathSyntax::IsDriveRoot(path)) {
        reason = L"it is a drive root";
        return false;
    }
    std::wstring syntax;
    if (!PathSyntax::IsPlainAbsolutePath(path, false, syntax)) {
        reason = L"it " + syntax;
        return false;
    }
    // The written path, its long form, and where it really leads (a link may point elsewhere).
    for (const std::wstring& candidate : {Normalize(path), FinalPath(path)}) {
        if (candidate.empty()) continue;
        if (PathSyntax::IsDriveRoot(candidate)) {
            reason = L"it leads to the drive root " + candidate;
            return false;
        }
        // The folders themselves first: "it is" and "it holds" say more than "it lies inside".
        for (bool content : {false, true}) {
            for (const ProtectedFolder& folder : folders_)
                if (IsProtected(folder, candidate, content, reason)) return false;
        }
    }
    return true;
}
