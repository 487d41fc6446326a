#include "uninstaller/SetupPlaces.h"

#include "framework/InstallLogFormat.h"
#include "framework/PathSyntax.h"
#include "framework/StringTools.h"

#include <windows.h>
#include <shlobj.h>

const wchar_t SetupPlaces::kUninstallKeyParent[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

namespace {
std::wstring ShellFolder(int csidl) {
    wchar_t folder[MAX_PATH] = L"";
    if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, folder))) return std::wstring();
    return folder;
}

// The folder as install.log holds it: converted to the ANSI code page and back.
std::wstring AsLogged(const std::wstring& text) {
    if (text.empty()) return text;
    // The first call only measures. The explicit length keeps a terminator out of the count, and
    // so out of the result.
    int bytes = WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string ansi(bytes > 0 ? bytes : 0, '\0');
    if (bytes > 0) WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), &ansi[0], bytes, nullptr, nullptr);
    int units = MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
    std::wstring back(units > 0 ? units : 0, L'\0');
    if (units > 0) MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), &back[0], units);
    return back;
}

bool IsInsideAsLogged(const std::wstring& path, const std::wstring& folder) {
    // The real spelling is tried as well as the logged one; they differ only when the folder's
    // name does not survive the code page. An empty folder contains nothing.
    return !folder.empty() && (PathSyntax::IsInside(path, folder) || PathSyntax::IsInside(path, AsLogged(folder)));
}

bool EndsWithIgnoreCase(const std::wstring& text, const std::wstring& suffix) {
    // The size test must come first, or the start position would wrap around for a text shorter
    // than the suffix.
    return text.size() >= suffix.size() && EqualsIgnoreCase(text.substr(text.size() - suffix.size()), suffix);
}
}  // namespace

SetupPlaces SetupPlaces::ForThisMachine() {
    return SetupPlaces(ShellFolder(CSIDL_COMMON_DESKTOPDIRECTORY), ShellFolder(CSIDL_COMMON_PROGRAMS));
}

SetupPlaces::SetupPlaces(const std::wstring& commonDesktop, const std::wstring& commonPrograms)
    : commonDesktop_(PathSyntax::Clean(commonDesktop)), commonPrograms_(PathSyntax::Clean(commonPrograms)) {}

bool SetupPlaces::IsShortcutPlace(const std::wstring& loggedPath) const {
    return EndsWithIgnoreCase(loggedPath, L".lnk") &&
           (IsInsideAsLogged(loggedPath, commonDesktop_) || IsInsideAsLogged(loggedPath, commonPrograms_));
}

bool SetupPlaces::IsUninstallEntryKey(const std::wstring& loggedKey, std::wstring& keyBelowMachine) {
    const std::wstring parent = std::wstring(InstallLogFormat::kRegistryRoot) + kUninstallKeyParent + L"\\";
    if (loggedKey.size() <= parent.size() || !EqualsIgnoreCase(loggedKey.substr(0, parent.size()), parent)) return false;
    std::wstring name = loggedKey.substr(parent.size());
    // Registry names may hold what file names may not, but never a backslash, and "." or ".."
    // must not be mistaken for a step up.
    if (name.find(L'\\') != std::wstring::npos || name == L"." || name == L".." || name.empty()) return false;
    keyBelowMachine = loggedKey.substr(wcslen(InstallLogFormat::kRegistryRoot));
    return true;
}
