#include "engine/UninstallRegistration.h"

#include "config/EnvironmentProbes.h"
#include "config/SetupConfig.h"
#include "engine/InstallationDigests.h"
#include "engine/InstallLog.h"
#include "engine/InstalledSize.h"
#include "engine/ProcessRunners.h"
#include "framework/ComInitialization.h"
#include "framework/DiagnosticLog.h"
#include "framework/ModulePath.h"
#include "framework/StringTools.h"
#include "framework/Registry.h"
#include "framework/UniqueResource.h"
#include "framework/WinApp.h"
#include "texts/LocalizedText.h"

#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <cwchar>

namespace {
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

// The number is written in hexadecimal, as the entry of "Version" has always been.
std::wstring RegDwordEntry(const std::wstring& key, const wchar_t* name, DWORD value) {
    wchar_t hex[16];
    wnsprintfW(hex, 16, L"%lx", static_cast<unsigned long>(value));
    return L"WriteRegDWORD: \"HKEY_LOCAL_MACHINE\\" + key + L"\" \"" + name + L"\"=\"" + hex + L"\"";
}

// The decimal number at the start of text (0 without digits); text then points past it and
// past one dot that follows it.
DWORD ReadVersionPart(const wchar_t*& text) {
    DWORD value = 0;
    while (*text >= L'0' && *text <= L'9') value = value * 10 + static_cast<DWORD>(*text++ - L'0');
    if (*text == L'.') ++text;
    return value;
}

std::wstring TodayAsYyyymmdd() {
    SYSTEMTIME today;
    GetLocalTime(&today);
    wchar_t date[16];
    wnsprintfW(date, 16, L"%04u%02u%02u", today.wYear, today.wMonth, today.wDay);
    return date;
}

// A value of the entry that deployment and inventory tools read.
struct EntryValue {
    const wchar_t* name;
    bool isNumber;
    std::wstring text;
    DWORD number;
};

// What management tools read besides the values the system's list always shows: the version,
// the unattended removal, the size, the date and where the product came from. Maintenance is
// the medium's wizard, which offers both a change and an installation again.
void WriteDeploymentValues(HKEY key, const std::wstring& keyName) {
    const wchar_t* version = VERSION.c_str();
    const DWORD major = ReadVersionPart(version);
    const DWORD minor = ReadVersionPart(version);
    const std::wstring medium = SetupFolder();
    const EntryValue values[] = {
        {L"DisplayVersion", false, VERSION, 0},
        {L"VersionMajor", true, L"", major},
        {L"VersionMinor", true, L"", minor},
        {L"QuietUninstallString", false, QuietUninstallCommand(TargetDir), 0},
        {L"EstimatedSize", true, L"", AddedSizeKiB(TargetDir)},
        {L"InstallDate", false, TodayAsYyyymmdd(), 0},
        {L"InstallSource", false, medium, 0},
        {L"URLInfoAbout", false, ResolveText(Texts::HelpLink), 0},
        {L"ModifyPath", false, L"\"" + medium + L"\\Setup.exe\"", 0},
        {L"NoModify", true, L"", 0},
        {L"NoRepair", true, L"", 0},
    };
    for (const EntryValue& value : values) {
        if (value.isNumber) {
            WriteRegistryDword(key, value.name, static_cast<int>(value.number));
            CGlobalUtils::WriteInstallLog(RegDwordEntry(keyName, value.name, value.number));
        } else {
            WriteRegistryString(key, value.name, value.text);
            CGlobalUtils::WriteInstallLog(RegStrEntry(keyName, value.name, value.text));
        }
    }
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
    // COM for the duration of one shortcut, as each shortcut is made on its own.
    ComInitialization com(ComInitialization::SingleThreaded);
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
    link->SetPath(target.c_str());
    link->SetWorkingDirectory(TargetDir.c_str());
    UniqueComPointer<IPersistFile> file;
    if (FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.Put()))) ||
        FAILED(file->Save(path.c_str(), TRUE))) {
        DiagnosticLog::Write(L"shortcut not saved: " + LogQuote(path));
        return 0;
    }
    WriteInstallLog(L"CreateShortCut: out: \"" + path + L"\", in: \"" + target + L" \", icon: ,0, sw=0, hk=0");
    DiagnosticLog::Write(L"shortcut " + LogQuote(path) + L" to " + LogQuote(target));
    return 1;
}

void CGlobalUtils::WriteUninstallInfo() { RegisterUninstallEntry(/*withShortcuts=*/true); }

std::wstring QuietUninstallCommand(const std::wstring& folder) {
    return L"\"" + folder + L"\\Setup.exe\" quiet=1 Uninstall=1 TARGETDIR=\"" + folder + L"\"";
}

void CGlobalUtils::RegisterUninstallEntry(bool withShortcuts) {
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
    const std::wstring maintenanceProgram = TargetDir + L"\\setup.exe";
    // Quoted: the system starts an unquoted path with blanks as its first word ("C:\Program").
    const std::wstring uninstallString = L"\"" + maintenanceProgram + L"\"";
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
    WriteDeploymentValues(key.Get(), keyName);
    key.Reset();
    DiagnosticLog::Write(L"uninstall entry HKLM\\" + keyName + L" written");

    if (withShortcuts) {
        const std::wstring product = TargetDir + L"\\tolv.exe";
        CreateShortcut(ProductName, product, kShortcutDesktop);
        CreateShortcut(ProductName, product, kShortcutPrograms);
        CreateShortcut(ResolveText(Texts::UninstallShortcutName), maintenanceProgram, kShortcutPrograms);
        CreateShortcut(ResolveText(Texts::WebsiteShortcutName), TargetDir + L"\\Website.url", kShortcutPrograms);
        CreateShortcut(ResolveText(Texts::ConverterShortcutName), TargetDir + L"\\doconv.exe", kShortcutPrograms);
    }

    WriteInstallLog(L"File: overwriteflag=4, allowskipfilesflag=0, name=\"TUninstall\"");
    WriteInstallLog(L"File: wrote 341000 to \"" + TargetDir + L"\\TUninstall\"");
}

namespace {
// The uninstaller reads install.log from its own folder.
struct RollBackPlace {
    std::wstring folder;
    std::wstring uninstaller;
};

// install.log from the destination into folder; where the destination has none (a failure
// before the first entry), an empty one: the uninstaller is told the destination. False when folder cannot take it.
bool PlaceInstallLog(const std::wstring& folder) {
    const std::wstring source = TargetDir + L"\\install.log";
    const std::wstring handed = folder + L"\\install.log";
    if (CGlobalUtils::PathExists(source)) {
        if (CopyFileW(source.c_str(), handed.c_str(), FALSE)) return true;
        DiagnosticLog::Write(L"roll-back: install.log cannot be copied to " + LogQuote(folder) + L", error " +
                             DecimalText(GetLastError()));
        return false;
    }
    DiagnosticLog::Write(L"roll-back: no install.log in " + LogQuote(TargetDir) +
                         L": the uninstaller gets an empty one");
    UniqueFileHandle empty(
        CreateFileW(handed.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (empty) return true;
    DiagnosticLog::Write(L"roll-back: install.log cannot be written in " + LogQuote(folder) + L", error " +
                         DecimalText(GetLastError()));
    return false;
}

std::wstring TemporaryFolder() {
    wchar_t folder[MAX_PATH];
    DWORD length = GetTempPathW(MAX_PATH, folder);
    if (length == 0 || length >= MAX_PATH) return std::wstring();
    std::wstring path(folder, length);
    while (!path.empty() && path.back() == L'\\') path.pop_back();
    return path;
}

bool CopyBeside(const std::wstring& from, const std::wstring& to) {
    if (CopyFileW(from.c_str(), to.c_str(), FALSE)) return true;
    DiagnosticLog::Write(L"roll-back: copy " + LogQuote(from) + L" to " + LogQuote(to) + L" failed, error " +
                         DecimalText(GetLastError()));
    return false;
}

// The setup folder where it takes the log (a medium on a hard disk), else the temporary folder
// with copies of what the uninstaller needs (a read-only medium). False when neither works.
bool PrepareRollBackPlace(RollBackPlace& place) {
    const std::wstring setupFolder = SetupFolder();
    if (PlaceInstallLog(setupFolder)) {
        place = {setupFolder, setupFolder + L"\\TUninstall.exe"};
        return true;
    }
    const std::wstring temp = TemporaryFolder();
    if (temp.empty()) {
        DiagnosticLog::Write(L"roll-back: no temporary folder either: nothing is rolled back");
        return false;
    }
    DiagnosticLog::Write(L"roll-back: the setup folder cannot be written, the uninstaller runs from the temporary folder " +
                         LogQuote(temp));
    if (!CopyBeside(setupFolder + L"\\TUninstall.exe", temp + L"\\TUninstall.exe") ||
        !CopyBeside(setupFolder + L"\\IntallerRes.dll", temp + L"\\IntallerRes.dll") || !PlaceInstallLog(temp))
        return false;
    place = {temp, temp + L"\\TUninstall.exe"};
    return true;
}

// The roll-back undoes the installation into this destination only, whatever folder the setup
// key names.
std::wstring RollBackParameters() { return L"/quiet /norestart " + QuoteArgument(L"TARGETDIR=" + TargetDir); }

int StartUninstallerAndWait(const std::wstring& uninstaller) {
    // The program by its full path; its exit code says whether everything could be removed.
    DWORD exitCode = 0;
    if (!StartAndWait(QuoteArgument(uninstaller) + L" " + RollBackParameters(), /*hidden=*/false, kLongestPathUnits,
                      uninstaller, &exitCode)) {
        DiagnosticLog::Write(L"roll-back: " + LogQuote(uninstaller) + L" could not be started");
        return 0;
    }
    DiagnosticLog::Write(std::wstring(L"roll-back: the uninstaller ended with ") + DecimalText(exitCode) +
                         (exitCode == 0 ? L", the installation is undone" : L", not everything could be removed"));
    return 1;
}

int StartUninstaller(const std::wstring& uninstaller) {
    const std::wstring parameters = RollBackParameters();
    auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", uninstaller.c_str(), parameters.c_str(), nullptr, SW_SHOWNORMAL));
    DiagnosticLog::Write(L"roll-back: " + LogQuote(uninstaller) + L" " + parameters + L" " +
                         (result > 32 ? L"started" : L"not started, result " + DecimalText(result)));
    return result > 32 ? 1 : 0;
}
}  // namespace

int RollBackInstallation(bool waitForUninstaller) {
    // The uninstaller acts on install.log only while it matches the digest in the setup key.
    InstallationDigests::StoreInstallLog();
    RollBackPlace place;
    if (!PrepareRollBackPlace(place)) return 0;
    return waitForUninstaller ? StartUninstallerAndWait(place.uninstaller) : StartUninstaller(place.uninstaller);
}

int CGlobalUtils::ReportInstallFailure() { return RollBackInstallation(/*waitForUninstaller=*/false); }
