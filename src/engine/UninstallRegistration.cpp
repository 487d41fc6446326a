#include "UninstallRegistration.h"

#include "DiagnosticLog.h"
#include "GlobalUtils.h"
#include "LocalizedText.h"
#include "Registry.h"
#include "SetupConfig.h"
#include "UniqueResource.h"
#include "WinApp.h"

#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

namespace {
// COM for the duration of one shortcut, as each shortcut is made on its own.
class ComScope {
public:
    ComScope() : initialized_(SUCCEEDED(CoInitialize(nullptr))) {}
    ~ComScope() {
        if (initialized_) CoUninitialize();
    }
    bool Initialized() const { return initialized_; }

private:
    bool initialized_;
};

int SpecialFolder(int csidl, wchar_t (&folder)[MAX_PATH]) {
    LPITEMIDLIST items = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, csidl, &items)) || !items) return 0;
    BOOL converted = SHGetPathFromIDListW(items, folder);
    CoTaskMemFree(items);
    return converted;
}

std::wstring RegStrEntry(const std::wstring& key, const wchar_t* name, const std::wstring& value) {
    return L"WriteRegStr: \"HKEY_LOCAL_MACHINE\\" + key + L"\" \"" + name + L"\"=\"" + value + L"\"";
}
}  // namespace

std::wstring UninstallKeyName() {
    return L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + ProductName + L"_" + LANGUAGE;
}

int CGlobalUtils::GetCommonDesktopFolder(wchar_t (&folder)[MAX_PATH]) {
    return SpecialFolder(CSIDL_COMMON_DESKTOPDIRECTORY, folder);
}

int CGlobalUtils::GetCommonProgramsFolder(wchar_t (&folder)[MAX_PATH]) { return SpecialFolder(CSIDL_COMMON_PROGRAMS, folder); }

int CGlobalUtils::GetCommonFilesFolder(wchar_t (&folder)[MAX_PATH]) {
    return SpecialFolder(CSIDL_PROGRAM_FILES_COMMON, folder);
}

int CGlobalUtils::CreateShortcut(const std::wstring& name, const std::wstring& target, int folderKind) {
    ComScope com;
    if (!com.Initialized()) return 0;
    UniqueComPointer<IMalloc> allocator;
    if (FAILED(SHGetMalloc(allocator.Put()))) return 0;
    wchar_t folder[MAX_PATH] = L"";
    int found = folderKind == kShortcutDesktop    ? GetCommonDesktopFolder(folder)
                : folderKind == kShortcutPrograms ? GetCommonProgramsFolder(folder)
                                                  : 0;
    if (!found) return 0;

    std::wstring path = std::wstring(folder) + L"\\";
    if (folderKind == kShortcutPrograms) {
        path += COMPANYNAME + L"\\" + ProductName + L"\\";
        CreateDirectoryTree(path);
    }
    path += name + L".lnk";

    UniqueComPointer<IShellLinkW> link;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, reinterpret_cast<void**>(link.Put())))) return 0;
    link.Get()->SetPath(target.c_str());
    link.Get()->SetWorkingDirectory(TargetDir.c_str());
    UniqueComPointer<IPersistFile> file;
    if (FAILED(link.Get()->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.Put()))) ||
        FAILED(file.Get()->Save(path.c_str(), TRUE))) {
        DiagnosticLog::Write(L"shortcut not saved: " + LogQuote(path));
        return 0;
    }
    WriteInstallLog(L"CreateShortCut: out: \"" + path + L"\", in: \"" + target + L" \", icon: ,0, sw=0, hk=0");
    DiagnosticLog::Write(L"shortcut " + LogQuote(path) + L" to " + LogQuote(target));
    return 1;
}

void CGlobalUtils::WriteUninstallInfo() {
    const std::wstring keyName = UninstallKeyName();
    UniqueRegKey key;
    if (!OpenOrCreateMachineKey(keyName, key)) {
        DiagnosticLog::Write(L"uninstall entry HKLM\\" + keyName + L" can be neither opened nor created");
        AfxMessageBox(ResolveText(Texts::RegistryCreateFailed).c_str(), MB_OK);
        return;
    }
    const std::wstring edition = ResolveText(Texts::DisplayNameSuffix);
    const std::wstring displayName = edition.empty() ? ProductName : ProductName + L" - " + edition;
    const std::wstring displayIcon = TargetDir + L"\\tolv.exe";
    const std::wstring uninstallString = TargetDir + L"\\setup.exe";
    const std::wstring platform = WOW64 ? L"x64" : L"x86";
    const std::wstring publisher = ResolveText(Texts::Publisher);
    const std::wstring helpLink = ResolveText(Texts::HelpLink);

    WriteRegistryString(key.Get(), L"InstallLocation", TargetDir);
    WriteRegistryString(key.Get(), L"DisplayName", displayName);
    WriteRegistryString(key.Get(), L"DisplayIcon", displayIcon);
    WriteRegistryString(key.Get(), L"UninstallString", uninstallString);
    WriteRegistryString(key.Get(), L"Platform", platform);
    WriteRegistryString(key.Get(), L"Publisher", publisher);
    WriteRegistryString(key.Get(), L"HelpLink", helpLink);

    WriteInstallLog(RegStrEntry(keyName, L"DisplayName", ProductName));
    WriteInstallLog(RegStrEntry(keyName, L"InstallLocation", TargetDir));
    WriteInstallLog(RegStrEntry(keyName, L"DisplayIcon", displayIcon));
    WriteInstallLog(RegStrEntry(keyName, L"UninstallString", uninstallString));
    WriteInstallLog(RegStrEntry(keyName, L"Platform", platform));
    WriteInstallLog(RegStrEntry(keyName, L"Publisher", publisher));
    WriteInstallLog(RegStrEntry(keyName, L"HelpLink", helpLink));
    WriteInstallLog(L"WriteRegDWORD: \"HKEY_LOCAL_MACHINE\\" + keyName + L"\" \"Version\"=\"56\"");
    key.Reset();
    DiagnosticLog::Write(L"uninstall entry HKLM\\" + keyName + L" written");

    const std::wstring product = TargetDir + L"\\tolv.exe";
    CreateShortcut(ProductName, product, kShortcutDesktop);
    CreateShortcut(ProductName, product, kShortcutPrograms);
    CreateShortcut(ResolveText(Texts::UninstallShortcutName), uninstallString, kShortcutPrograms);
    CreateShortcut(ResolveText(Texts::WebsiteShortcutName), TargetDir + L"\\Website.url", kShortcutPrograms);
    CreateShortcut(ResolveText(Texts::ConverterShortcutName), TargetDir + L"\\doconv.exe", kShortcutPrograms);

    WriteInstallLog(L"File: overwriteflag=4, allowskipfilesflag=0, name=\"TUninstall\"");
    WriteInstallLog(L"File: wrote 341000 to \"" + TargetDir + L"\\TUninstall\"");
}

int CGlobalUtils::ReportInstallFailure() {
    const std::wstring setupFolder = SetupFolder();
    const std::wstring handedLog = setupFolder + L"\\install.log";
    if (!CopyFileW((TargetDir + L"\\install.log").c_str(), handedLog.c_str(), FALSE)) {
        // A failure before the first log entry (a sub-installer that is missing, say) still
        // leaves what the sub-installers placed: an empty log makes the uninstaller take the
        // installed folder from the setup key, which was written before anything was installed.
        UniqueFileHandle empty(CreateFileW(handedLog.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                           FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!empty) {
            DiagnosticLog::Write(L"no install.log could be handed to the uninstaller: nothing is rolled back");
            return 0;
        }
        DiagnosticLog::Write(L"no install.log in the destination: the uninstaller gets an empty one");
    }
    const std::wstring uninstaller = setupFolder + L"\\TUninstall.exe";
    auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", uninstaller.c_str(), L"/quiet /norestart", nullptr, SW_SHOWNORMAL));
    DiagnosticLog::Write(L"roll-back: " + LogQuote(uninstaller) + L" /quiet /norestart " +
                         (result > 32 ? L"started" : L"not started, result " + std::to_wstring(result)));
    return result > 32 ? 1 : 0;
}
