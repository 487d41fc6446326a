/*
 * Turns the state of the registry and of folders into a sorted set of text lines, so that
 * comparing two states becomes a set difference. Take picks the places and lets SnapshotWriter add
 * a line for each key, value and file it finds; Minus gives the lines that one snapshot has and
 * the other lacks. DescribeUnexpected then drops the leftovers that are accepted and joins the
 * rest into a message for the test.
 */
#include "MachineSnapshot.h"

#include "TestSupport.h"

#include <shlobj.h>
#include <windows.h>

#include <algorithm>

// Fills a snapshot's private lines as its friend. It holds only a reference, so the snapshot has
// to outlive it.
class SnapshotWriter {
public:
    explicit SnapshotWriter(MachineSnapshot& snapshot) : snapshot_(snapshot) {}

    // depth: how many levels of subkeys to visit (-1: all).
    void Registry(HKEY root, const std::wstring& rootName, const std::wstring& path, REGSAM view, const wchar_t* viewName,
                  int depth = -1) {
        HKEY key = nullptr;
        // A key that does not exist or cannot be opened adds no line, and nothing below it is
        // visited.
        if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ | view, &key) != ERROR_SUCCESS) return;
        const std::wstring name = std::wstring(viewName) + L":" + rootName + L"\\" + path;
        snapshot_.lines_.insert(name);
        std::vector<wchar_t> valueName(16384);
        std::vector<BYTE> data(65536);
        for (DWORD i = 0;; ++i) {
            // RegEnumValueW overwrites both lengths with what it returned, so they have to be set
            // to the full buffer sizes before each call.
            DWORD nameLength = 16384, type = 0, size = static_cast<DWORD>(data.size());
            LONG result = RegEnumValueW(key, i, valueName.data(), &nameLength, nullptr, &type, data.data(), &size);
            if (result == ERROR_NO_MORE_ITEMS) break;
            if (result != ERROR_SUCCESS) continue;
            // Strings are recorded with their text, size / 2 turning bytes into UTF-16 units.
            // Other types are recorded by size only: a REG_DWORD reads "4 bytes" whatever number
            // it holds.
            std::wstring text = type == REG_SZ || type == REG_EXPAND_SZ
                                    ? std::wstring(reinterpret_cast<wchar_t*>(data.data()), size / 2)
                                    : std::to_wstring(size) + L" bytes";
            snapshot_.lines_.insert(name + L" [" + valueName.data() + L"]=" + text);
        }
        // The names are gathered first so that the key can be closed before the recursion, which
        // keeps one key open at a time however deep the tree is.
        std::vector<std::wstring> children;
        wchar_t child[256];
        for (DWORD i = 0;; ++i) {
            DWORD length = 256;
            if (RegEnumKeyExW(key, i, child, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
            children.push_back(child);
        }
        RegCloseKey(key);
        // Depth 1 records the key and its direct subkeys, which are called with 0 and stop here.
        // Starting from -1 the count moves away from 0, so the whole tree is visited.
        if (depth == 0) return;
        for (const std::wstring& c : children) Registry(root, rootName, path + L"\\" + c, view, viewName, depth - 1);
    }

    void Folder(const std::wstring& path) {
        ForEachEntry(path, [&](const WIN32_FIND_DATAW& entry) {
            std::wstring child = path + L"\\" + entry.cFileName;
            snapshot_.lines_.insert(L"file:" + child);
            // A junction or symbolic link gets its own line but is not entered, since it may lead
            // out of the folder or back into it.
            if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !(entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
                Folder(child);
        });
    }

private:
    MachineSnapshot& snapshot_;
};

namespace {
std::wstring Special(int csidl) {
    wchar_t folder[MAX_PATH] = L"";
    SHGetFolderPathW(nullptr, csidl, nullptr, 0, folder);
    return folder;
}
}  // namespace

MachineSnapshot MachineSnapshot::Take(const std::vector<std::wstring>& alsoFolders) {
    MachineSnapshot snapshot;
    SnapshotWriter writer(snapshot);
    // Walking the whole machine's registry takes Wine minutes: the places an installation
    // writes to are taken whole, the rest by their first levels (a key that came or went).
    struct Area {
        const wchar_t* path;
        int depth;
    };
    static const Area areas[] = {
        {L"SOFTWARE", 1},
        {L"SOFTWARE\\Classes", 1},
        {L"SOFTWARE\\Classes\\CLSID", 1},
        {L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall", -1},
        {L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths", -1},
    };
    for (const Area& area : areas) {
        // The view name starts each line, so the same path in the 32-bit and the 64-bit view gives
        // two separate lines.
        writer.Registry(HKEY_LOCAL_MACHINE, L"HKLM", area.path, KEY_WOW64_32KEY, L"32", area.depth);
        writer.Registry(HKEY_LOCAL_MACHINE, L"HKLM", area.path, KEY_WOW64_64KEY, L"64", area.depth);
    }
    // Every maker's key below SOFTWARE, whole (the setup key lives there).
    for (const wchar_t* maker : {L"SOFTWARE\\Hollenby"}) {
        writer.Registry(HKEY_LOCAL_MACHINE, L"HKLM", maker, KEY_WOW64_32KEY, L"32");
        writer.Registry(HKEY_LOCAL_MACHINE, L"HKLM", maker, KEY_WOW64_64KEY, L"64");
    }
    for (int csidl : {CSIDL_PROGRAM_FILES, CSIDL_PROGRAM_FILESX86, CSIDL_COMMON_APPDATA, CSIDL_COMMON_DESKTOPDIRECTORY,
                      CSIDL_COMMON_PROGRAMS})
        writer.Folder(Special(csidl));
    wchar_t native[MAX_PATH] = L"";
    // In a 32-bit process CSIDL_PROGRAM_FILES means the x86 folder, and this variable names the
    // 64-bit one. A folder walked twice does no harm, because the set keeps each line once.
    if (GetEnvironmentVariableW(L"ProgramW6432", native, MAX_PATH)) writer.Folder(native);
    for (const std::wstring& folder : alsoFolders) {
        // Folder lists only what is inside, so the folder itself needs this line for its creation
        // or removal to show.
        if (GetFileAttributesW(folder.c_str()) != INVALID_FILE_ATTRIBUTES) snapshot.lines_.insert(L"file:" + folder);
        writer.Folder(folder);
    }
    return snapshot;
}

std::vector<std::wstring> MachineSnapshot::Minus(const MachineSnapshot& other) const {
    std::vector<std::wstring> difference;
    // set_difference needs sorted input, which std::set provides. A changed string value appears
    // in both directions, with its new text in one and its old text in the other.
    std::set_difference(lines_.begin(), lines_.end(), other.lines_.begin(), other.lines_.end(), std::back_inserter(difference));
    return difference;
}

namespace {
bool EndsWith(const std::wstring& text, const std::wstring& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The XML parser and the component packages are Windows Installer products of their own, listed
// among the installed programs and removed from there.
bool IsDocumentedLeftover(const std::wstring& line) {
    // These match anywhere in a line, so they also cover everything below a key or folder of that
    // name.
    static const wchar_t* const kLeftovers[] = {
        L"Sample XML Parser 6", L"Tolvera Symbols", L"\\Installer\\", L"{757F6510-DCD0-4E53-9CC5-943C5414C140}",
        L"{816FAA26-8E00-494C-987A-BAFCA552871C}",
    };
    for (const wchar_t* leftover : kLeftovers)
        if (line.find(leftover) != std::wstring::npos) return true;
    // Windows Installer's own key and cache folder, made by the first package a machine installs.
    if (EndsWith(line, L"\\Installer")) return true;
    // The maker's folder below Program Files holds the component package's folder.
    return EndsWith(line, L"\\Hollenby") && line.find(L"file:") == 0;
}
}  // namespace

// The result is empty when every line is an accepted leftover.
std::string DescribeUnexpected(const std::vector<std::wstring>& lines) {
    std::string text;
    for (const std::wstring& line : lines)
        if (!IsDocumentedLeftover(line)) text += ToUtf8(line) + "\n";
    return text;
}
