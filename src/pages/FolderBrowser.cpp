/*
 * Lets the user pick a folder in the shell's browser and turns the choice into an installation
 * path. BrowseForDestination passes the current path to the callback, which preselects it, and
 * then hands the chosen folder to DestinationFromBrowsedFolder. The caller's text changes only
 * after both the choice and its conversion to a path have succeeded.
 */
#include "pages/FolderBrowser.h"

#include <shlobj.h>

#include <cwctype>

#include "config/SetupConfig.h"
#include "framework/ComInitialization.h"
#include "framework/UniqueResource.h"
#include "texts/LocalizedText.h"

namespace {
bool EndsWith(const std::wstring& text, const std::wstring& tail) {
    // The length test comes first because the unsigned subtraction would wrap for a text shorter
    // than the tail.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}
}  // namespace

int CALLBACK BrowseCallbackProc(HWND window, UINT message, LPARAM lParam, LPARAM data) {
    if (message == BFFM_INITIALIZED) {
        SendMessageW(window, BFFM_SETSELECTIONW, TRUE, data);
        SendMessageW(window, BFFM_SETSTATUSTEXTW, 0, data);
    } else if (message == BFFM_SELCHANGED) {
        wchar_t path[MAX_PATH] = L"";
        // An item without a file-system path fails here, and the status text stays as it was.
        if (SHGetPathFromIDListW(reinterpret_cast<PCIDLIST_ABSOLUTE>(lParam), path))
            SendMessageW(window, BFFM_SETSTATUSTEXTW, 0, reinterpret_cast<LPARAM>(path));
    }
    return 0;
}

std::wstring DestinationFromBrowsedFolder(const std::wstring& chosen, const std::wstring& productName) {
    size_t begin = 0, end = chosen.size();
    while (begin < end && std::iswspace(chosen[begin])) ++begin;
    while (end > begin && std::iswspace(chosen[end - 1])) --end;
    // With the product name "App", " D:\Apps\. " becomes "D:\Apps\.", then "D:\Apps\", then
    // "D:\Apps" and finally "D:\Apps\App". A drive root "D:\" gives "D:\App".
    std::wstring path = chosen.substr(begin, end - begin);
    while (!path.empty() && path.back() == L'.') path.pop_back();
    while (!path.empty() && path.back() == L'\\') path.pop_back();
    if (!EndsWith(path, L"2019") && path != productName) path += L"\\" + productName;
    return path;
}

bool BrowseForDestination(HWND page, std::wstring& pathText) {
    // The folder browser needs OLE on this thread for the time it is open.
    ComInitialization ole(ComInitialization::SingleThreadedWithOle);
    std::wstring title = ResolveText(Texts::BrowseFolderTitle);
    // The callback receives a pointer into this copy, which must live until SHBrowseForFolderW
    // returns.
    std::wstring start = pathText;
    BROWSEINFOW info{};
    info.hwndOwner = page;
    info.lpszTitle = title.c_str();
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT;
    info.lpfn = BrowseCallbackProc;
    info.lParam = reinterpret_cast<LPARAM>(start.c_str());
    UniqueCoTaskMemory<ITEMIDLIST> chosen(SHBrowseForFolderW(&info));
    if (!chosen) return false;
    wchar_t path[MAX_PATH] = L"";
    if (!SHGetPathFromIDListW(chosen.Get(), path)) return false;
    pathText = DestinationFromBrowsedFolder(path, ProductName);
    return true;
}
