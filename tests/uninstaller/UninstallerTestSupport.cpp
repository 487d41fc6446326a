/*
 * Prepares what the uninstaller tests run on and reads back what a run has left. Program and
 * resource library are copied from the medium's folder, and the library's strings or icon can be
 * rewritten in the copy before it is put beside the program. Log entries pass through the engine's
 * own writer, so their bytes are those of a real installation. The registry helpers work under
 * HKEY_LOCAL_MACHINE, and the pending removals are read from and written to the one list the whole
 * machine shares.
 */
#include "UninstallerTestSupport.h"

#include "config/SetupConfig.h"
#include "engine/InstallLog.h"
#include "framework/StringTools.h"
#include "framework/UniqueResource.h"

#include <shlobj.h>

#include <algorithm>

namespace {
const wchar_t kSessionManager[] = L"System\\CurrentControlSet\\Control\\Session Manager";
const wchar_t kPendingValue[] = L"PendingFileRenameOperations";

// Makes every early return drop the update. Success therefore has to take the handle out with
// Release and commit it with FALSE, or the changes are lost.
struct ResourceUpdateTraits {
    using Type = HANDLE;
    static Type None() { return nullptr; }
    static void Close(Type h) { ::EndUpdateResourceW(h, TRUE); }  // discards an unfinished update
};

// The last parameter carries the address of the caller's WORD. FALSE ends the enumeration, so the
// first language found is the one used.
BOOL CALLBACK TakeLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR found) {
    *reinterpret_cast<WORD*>(found) = language;
    return FALSE;
}

// A resource is identified by type, name and language. Writing a block under a language other than
// its own would add a second block beside the old one, so the existing language is looked up;
// neutral remains if the block isn't there.
WORD StringBlockLanguage(HMODULE module, int block) {
    WORD language = MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL);
    EnumResourceLanguagesW(module, reinterpret_cast<LPCWSTR>(RT_STRING), MAKEINTRESOURCEW(block), TakeLanguage,
                           reinterpret_cast<LONG_PTR>(&language));
    return language;
}

// A string table block: 16 strings, each a length and its characters.
std::vector<WORD> StringBlock(HMODULE original, int block, const std::vector<std::pair<int, std::wstring>>& texts) {
    std::vector<WORD> data;
    // Blocks count from 1: block 125 holds the ids 1984 to 1999.
    for (int id = (block - 1) * 16; id < block * 16; ++id) {
        std::wstring text;
        const wchar_t* raw = nullptr;
        // With a buffer size of 0 LoadStringW hands out a pointer into the resource itself. That
        // text has no terminator, so only the returned length bounds it.
        int length = LoadStringW(original, id, reinterpret_cast<LPWSTR>(&raw), 0);
        if (length > 0 && raw) text.assign(raw, length);
        for (const auto& replaced : texts)
            if (replaced.first == id) text = replaced.second;
        // A missing string is written too, as a length of 0, because a string's id follows from
        // its place in the block.
        data.push_back(static_cast<WORD>(text.size()));
        data.insert(data.end(), text.begin(), text.end());
    }
    return data;
}

// Gives source and target in turn, so an even index is a source. A missing value or a failed read
// gives an empty list.
std::vector<std::wstring> PendingEntries() {
    std::vector<std::wstring> entries;
    UniqueRegKey key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSessionManager, 0, KEY_QUERY_VALUE, key.Put()) != ERROR_SUCCESS) return entries;
    DWORD size = 0;
    if (RegQueryValueExW(key.Get(), kPendingValue, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS || size == 0) return entries;
    std::vector<wchar_t> data(size / sizeof(wchar_t) + 1, L'\0');
    if (RegQueryValueExW(key.Get(), kPendingValue, nullptr, nullptr, reinterpret_cast<BYTE*>(data.data()), &size) != ERROR_SUCCESS)
        return entries;
    // Pairs of source and target; an empty target means "delete". Read by size, not by the
    // double terminator, since the targets are empty strings.
    size_t units = size / sizeof(wchar_t);
    // The value "a", 0, 0, 0 has 4 units and splits into "a", "" and "". The odd empty one at the
    // end is the list's own terminator and is dropped below, leaving one pair.
    for (size_t start = 0; start < units;) {
        size_t end = start;
        while (end < units && data[end] != L'\0') ++end;
        entries.emplace_back(data.data() + start, end - start);
        start = end + 1;
    }
    if (entries.size() % 2 == 1 && entries.back().empty()) entries.pop_back();  // the list's terminator
    return entries;
}

// The backslash test keeps C:\T\run2\x from counting as below C:\T\run. The folder itself is not
// below itself.
bool IsBelowIgnoreCase(const std::wstring& path, const std::wstring& folder) {
    return path.size() > folder.size() && EqualsIgnoreCase(path.substr(0, folder.size()), folder) && path[folder.size()] == L'\\';
}
}  // namespace

bool MakeResourceLibrary(const std::wstring& path, const std::vector<std::pair<int, std::wstring>>& texts) {
    const std::wstring medium = MediumFolder() + L"\\IntallerRes.dll";
    if (!CopyFileW(medium.c_str(), path.c_str(), FALSE)) return false;
    std::vector<int> blocks;
    for (const auto& text : texts) {
        // Id 1996 lies in block 125 and id 2015 in block 126. A block is listed once however many
        // of its strings change, since StringBlock puts in all the new texts together.
        int block = text.first / 16 + 1;
        if (std::find(blocks.begin(), blocks.end(), block) == blocks.end()) blocks.push_back(block);
    }
    // The old strings are read from the medium's library and not from the copy, which must not be
    // loaded while it is being updated. They are needed because an update replaces a whole block,
    // including the strings that stay the same.
    UniqueModule original(LoadLibraryExW(medium.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
    if (!original) return false;
    UniqueResource<ResourceUpdateTraits> update(BeginUpdateResourceW(path.c_str(), FALSE));
    if (!update) return false;
    for (int block : blocks) {
        std::vector<WORD> data = StringBlock(original.Get(), block, texts);
        if (!UpdateResourceW(update.Get(), reinterpret_cast<LPCWSTR>(RT_STRING), MAKEINTRESOURCEW(block),
                             StringBlockLanguage(original.Get(), block), data.data(), static_cast<DWORD>(data.size() * 2)))
            return false;
    }
    return EndUpdateResourceW(update.Release(), FALSE) != FALSE;
}

// The image always gets id 1 in the neutral language, so a second call on the same library
// replaces the picture the first group points to.
bool AddIconToLibrary(const std::wstring& path, int groupId) {
    constexpr int kSize = 16;
    constexpr WORD kImageId = 1;
    // The image: a bitmap header of twice the height (colour and mask), blue pixels, empty mask.
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = kSize;
    header.biHeight = kSize * 2;
    header.biPlanes = 1;
    header.biBitCount = 32;
    std::vector<BYTE> image(reinterpret_cast<BYTE*>(&header), reinterpret_cast<BYTE*>(&header) + sizeof header);
    // One pixel in the order blue, green, red, alpha; the last byte makes it opaque.
    for (int i = 0; i < kSize * kSize; ++i) image.insert(image.end(), {0xC0, 0x40, 0x20, 0xFF});
    // A mask row needs only 16 bits but is padded to 4 bytes, giving 64 bytes. With the header's
    // 40 and the pixels' 1024 the image has 1128.
    image.insert(image.end(), kSize * 4, 0);  // the mask: 16 rows of 32 bits
#pragma pack(push, 2)
    // The resource format has no padding: an entry takes 14 bytes and the group 20. Default
    // alignment would make them 16 and 24 and shift the fields.
    struct GroupEntry {
        BYTE width, height, colours, reserved;
        WORD planes, bitCount;
        DWORD bytes;
        WORD id;
    };
    struct Group {
        WORD reserved, type, count;
        GroupEntry entry;
    };
#pragma pack(pop)
    Group group{0, 1, 1, {kSize, kSize, 0, 0, 1, 32, static_cast<DWORD>(image.size()), kImageId}};
    UniqueResource<ResourceUpdateTraits> update(BeginUpdateResourceW(path.c_str(), FALSE));
    if (!update) return false;
    const WORD language = MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL);
    if (!UpdateResourceW(update.Get(), reinterpret_cast<LPCWSTR>(RT_ICON), MAKEINTRESOURCEW(kImageId), language, image.data(),
                         static_cast<DWORD>(image.size())) ||
        !UpdateResourceW(update.Get(), reinterpret_cast<LPCWSTR>(RT_GROUP_ICON), MAKEINTRESOURCEW(groupId), language, &group,
                         sizeof group))
        return false;
    return EndUpdateResourceW(update.Release(), FALSE) != FALSE;
}

// The engine's writer finds its folder in the global TargetDir, which is therefore changed for
// these calls and put back afterwards.
void WriteEngineLog(const std::wstring& folder, const std::vector<std::wstring>& entries) {
    const std::wstring saved = TargetDir;
    TargetDir = folder;
    for (const std::wstring& entry : entries) CGlobalUtils::WriteInstallLog(entry);
    TargetDir = saved;
}

UninstallerCopy::UninstallerCopy(const std::wstring& name) : folder_(L"uninstall-" + name) {
    CopyFileW((MediumFolder() + L"\\TUninstall.exe").c_str(), File(L"TUninstall.exe").c_str(), FALSE);
    UseLibrary(MediumFolder() + L"\\IntallerRes.dll");
}

// Overwrites the library already there, so a test can change it after construction.
void UninstallerCopy::UseLibrary(const std::wstring& library) const {
    CopyFileW(library.c_str(), File(L"IntallerRes.dll").c_str(), FALSE);
}

std::wstring UninstallerCopy::CommandLine(const std::wstring& arguments) const {
    return Quote(File(L"TUninstall.exe")) + L" " + arguments + L" LOG=" + Quote(LogPath());
}

DWORD UninstallerCopy::RunQuietly(const std::wstring& more) const {
    return RunAndWait(CommandLine(L"/quiet /norestart" + (more.empty() ? L"" : L" " + more)), 120000);
}

// Creates the key, with any missing parents, if needed. The size is in bytes and includes the
// terminator, as REG_SZ data should.
bool WriteRegistryString(const std::wstring& key, const std::wstring& name, const std::wstring& value) {
    UniqueRegKey opened;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, opened.Put(), nullptr) != ERROR_SUCCESS)
        return false;
    return RegSetValueExW(opened.Get(), name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

bool RegistryKeyExists(const std::wstring& key) {
    UniqueRegKey opened;
    return RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, opened.Put()) == ERROR_SUCCESS;
}

bool RegistryValueExists(const std::wstring& key, const std::wstring& name) {
    UniqueRegKey opened;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_QUERY_VALUE, opened.Put()) != ERROR_SUCCESS) return false;
    return RegQueryValueExW(opened.Get(), name.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

bool PathExists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::wstring ShellFolder(int csidl) {
    wchar_t folder[MAX_PATH] = L"";
    SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, folder);
    return folder;
}

// Sends the text through the ANSI code page and back, so a character the code page lacks comes out
// replaced, just as in a log of ANSI bytes. Lengths are passed throughout, so no terminator gets
// into the result.
std::wstring AsLogged(const std::wstring& text) {
    int bytes = WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string ansi(bytes, '\0');
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), &ansi[0], bytes, nullptr, nullptr);
    int units = MultiByteToWideChar(CP_ACP, 0, ansi.data(), bytes, nullptr, 0);
    std::wstring back(units, L'\0');
    MultiByteToWideChar(CP_ACP, 0, ansi.data(), bytes, &back[0], units);
    return back;
}

bool PendingRemovals::Contains(const std::wstring& path) {
    std::vector<std::wstring> entries = PendingEntries();
    for (size_t i = 0; i < entries.size(); i += 2)
        if (EqualsIgnoreCase(entries[i], L"\\??\\" + path)) return true;
    return false;
}

// Rebuilds the list without the pairs whose source lies below the folder. Pairs are dropped or
// kept whole, since a single lost string would turn later targets into sources.
void PendingRemovals::ForgetBelow(const std::wstring& folder) {
    std::vector<std::wstring> entries = PendingEntries();
    std::wstring kept;
    bool changed = false;
    for (size_t i = 0; i < entries.size(); i += 2) {
        const std::wstring target = i + 1 < entries.size() ? entries[i + 1] : std::wstring();
        if (IsBelowIgnoreCase(entries[i], L"\\??\\" + folder)) {
            changed = true;
            continue;
        }
        kept += entries[i] + L'\0' + target + L'\0';
    }
    // The shared value is not rewritten when none of its entries is the test's.
    if (!changed) return;
    UniqueRegKey key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSessionManager, 0, KEY_SET_VALUE, key.Put()) != ERROR_SUCCESS) return;
    // With no pair left the value itself goes, rather than staying behind as an empty list.
    if (kept.empty()) {
        RegDeleteValueW(key.Get(), kPendingValue);
        return;
    }
    // Each string already has its own zero; this one ends the list.
    kept += L'\0';
    RegSetValueExW(key.Get(), kPendingValue, 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(kept.data()),
                   static_cast<DWORD>(kept.size() * sizeof(wchar_t)));
}

// Shares reading but not deletion, so any attempt to delete the file fails until the handle is
// closed.
HeldFile::HeldFile(const std::wstring& path)
    : handle_(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}

HeldFile::~HeldFile() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
}
