#include "engine/UninstallRegistration.h"

#include "config/EnvironmentProbes.h"
#include "config/SetupConfig.h"
#include "engine/InstallationDigests.h"
#include "engine/InstallLog.h"
#include "engine/InstalledSize.h"
#include "engine/ProcessRunners.h"
#include "engine/UninstallerHandOver.h"
#include "framework/ComInitialization.h"
#include "framework/DiagnosticLog.h"
#include "framework/FileAttributes.h"
#include "framework/InstallLogFormat.h"
#include "framework/ModulePath.h"
#include "framework/StringTools.h"
#include "framework/TemporaryFolder.h"
#include "framework/Registry.h"
#include "framework/UniqueResource.h"
#include "framework/WinApp.h"
#include "texts/LocalizedText.h"

#include <objbase.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <cwchar>

namespace {
// The installed setup program, which the entry and the uninstall shortcut start (lower-case
// name; file names are case-insensitive).
std::wstring MaintenanceProgram() { return TargetDir + L"\\setup.exe"; }

// The shell allocates the item list and the caller owns it, so it is freed before the conversion's
// result is returned, whether that succeeded or not. The array reference admits only a buffer of
// exactly MAX_PATH, the size SHGetPathFromIDListW expects. 0 means the folder is unknown or has no
// file system path.
int SpecialFolder(int csidl, wchar_t (&folder)[MAX_PATH]) {
    LPITEMIDLIST items = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, csidl, &items)) || !items) return 0;
    BOOL converted = SHGetPathFromIDListW(items, folder);
    CoTaskMemFree(items);
    return converted;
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
            CGlobalUtils::WriteInstallLog(InstallLogFormat::RegistryNumber(keyName, value.name, value.number));
        } else {
            WriteRegistryString(key, value.name, value.text);
            CGlobalUtils::WriteInstallLog(InstallLogFormat::RegistryString(keyName, value.name, value.text));
        }
    }
}
}  // namespace

// The path has no root, because callers open it under the machine hive and add the root's name for
// the logs themselves. The language is part of the name, so product P in languages 1 and 2 gets
// the separate entries P_1 and P_2.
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
    WriteInstallLog(InstallLogFormat::Shortcut(path, target));
    DiagnosticLog::Write(L"shortcut " + LogQuote(path) + L" to " + LogQuote(target));
    return 1;
}

bool CGlobalUtils::WriteUninstallInfo() { return RegisterUninstallEntry(/*withShortcuts=*/true); }

bool CGlobalUtils::RegisterUninstallEntry(bool withShortcuts) {
    // Without the entry, nothing else is written: no shortcut, no log entry.
    if (!WriteUninstallEntry()) return false;
    if (withShortcuts) CreateProductShortcuts();
    LogUninstallerCopy();
    return true;
}

std::wstring QuietUninstallCommand(const std::wstring& folder) {
    return L"\"" + folder + L"\\Setup.exe\" quiet=1 Uninstall=1 TARGETDIR=\"" + folder + L"\"";
}

bool CGlobalUtils::WriteUninstallEntry() {
    const std::wstring keyName = UninstallKeyName();
    UniqueRegKey key;
    if (!OpenOrCreateMachineKey(keyName, key)) {
        DiagnosticLog::Write(L"uninstall entry HKLM\\" + keyName + L" can be neither opened nor created");
        return false;
    }
    const std::wstring edition = ResolveText(Texts::DisplayNameSuffix);
    // In the order written; UninstallString quoted, as the system starts an unquoted path with
    // blanks as its first word ("C:\Program").
    constexpr size_t kDisplayName = 1;
    const struct {
        const wchar_t* name;
        std::wstring value;
    } values[] = {
        {L"InstallLocation", TargetDir},
        {L"DisplayName", edition.empty() ? ProductName : ProductName + L" - " + edition},
        {L"DisplayIcon", TargetDir + L"\\tolv.exe"},
        {L"UninstallString", L"\"" + MaintenanceProgram() + L"\""},
        {L"Platform", WOW64 ? L"x64" : L"x86"},
        {L"Publisher", ResolveText(Texts::Publisher)},
        {L"HelpLink", ResolveText(Texts::HelpLink)},
    };
    for (const auto& value : values) WriteRegistryString(key.Get(), value.name, value.value);
    // The log names the product without its edition, and first.
    WriteInstallLog(InstallLogFormat::RegistryString(keyName, L"DisplayName", ProductName));
    for (const auto& value : values)
        if (&value != &values[kDisplayName]) WriteInstallLog(InstallLogFormat::RegistryString(keyName, value.name, value.value));
    WriteInstallLog(InstallLogFormat::RegistryNumber(keyName, L"Version", 86));
    WriteDeploymentValues(key.Get(), keyName);
    key.Reset();
    DiagnosticLog::Write(L"uninstall entry HKLM\\" + keyName + L" written");
    return true;
}

void CGlobalUtils::CreateProductShortcuts() {
    const std::wstring product = TargetDir + L"\\tolv.exe";
    CreateShortcut(ProductName, product, kShortcutDesktop);
    CreateShortcut(ProductName, product, kShortcutPrograms);
    CreateShortcut(ResolveText(Texts::UninstallShortcutName), MaintenanceProgram(), kShortcutPrograms);
    CreateShortcut(ResolveText(Texts::WebsiteShortcutName), TargetDir + L"\\Website.url", kShortcutPrograms);
    CreateShortcut(ResolveText(Texts::ConverterShortcutName), TargetDir + L"\\doconv.exe", kShortcutPrograms);
}

// The copy itself was made with the setup's files; the uninstaller removes it by these entries.
void CGlobalUtils::LogUninstallerCopy() {
    WriteInstallLog(InstallLogFormat::UninstallerCopyNote());
    WriteInstallLog(InstallLogFormat::UninstallerCopy(TargetDir));
}

namespace {
// The uninstaller reads install.log from its own folder.
struct RollBackPlace {
    // Holds install.log and is also the uninstaller's own folder; the two must stay the same.
    std::wstring folder;
    std::wstring uninstaller;
};

// install.log from the destination into folder; where the destination has none (a failure
// before the first entry), an empty one: the uninstaller is told the destination. False when folder cannot take it.
bool PlaceInstallLog(const std::wstring& folder) {
    const std::wstring source = TargetDir + L"\\install.log";
    const std::wstring handed = folder + L"\\install.log";
    if (FileAttributes::Exists(source)) {
        if (CopyFileW(source.c_str(), handed.c_str(), FALSE)) return true;
        DiagnosticLog::WriteError(L"roll-back: install.log cannot be copied to " + LogQuote(folder), GetLastError());
        return false;
    }
    DiagnosticLog::Write(L"roll-back: no install.log in " + LogQuote(TargetDir) +
                         L": the uninstaller gets an empty one");
    UniqueFileHandle empty(
        CreateFileW(handed.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (empty) return true;
    DiagnosticLog::WriteError(L"roll-back: install.log cannot be written in " + LogQuote(folder), GetLastError());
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
    const std::wstring temp = TemporaryFolderPath();
    if (temp.empty()) {
        DiagnosticLog::Write(L"roll-back: no temporary folder either: nothing is rolled back");
        return false;
    }
    DiagnosticLog::Write(L"roll-back: the setup folder cannot be written, the uninstaller runs from the temporary folder " +
                         LogQuote(temp));
    if (!UninstallerHandOver::CopyBeside(setupFolder + L"\\TUninstall.exe", temp + L"\\TUninstall.exe") ||
        !UninstallerHandOver::CopyBeside(setupFolder + L"\\IntallerRes.dll", temp + L"\\IntallerRes.dll") ||
        !PlaceInstallLog(temp))
        return false;
    place = {temp, temp + L"\\TUninstall.exe"};
    return true;
}

// The roll-back undoes the installation into this destination only, whatever folder the setup
// key names. Waited for, its exit code says whether everything could be removed.
bool StartRollBack(const std::wstring& uninstaller, bool wait) {
    DWORD exitCode = 0;
    const std::wstring parameters = UninstallerHandOver::Parameters(L"/quiet /norestart", TargetDir);
    const UninstallerHandOver::Outcome outcome =
        UninstallerHandOver::Start(uninstaller, parameters, wait, L"the roll-back's uninstaller", exitCode);
    if (outcome == UninstallerHandOver::Outcome::NotStarted) {
        DiagnosticLog::Write(L"roll-back: " + LogQuote(uninstaller) + L" could not be started");
        return false;
    }
    if (outcome == UninstallerHandOver::Outcome::Ended)
        DiagnosticLog::Write(std::wstring(L"roll-back: the uninstaller ended with ") + DecimalText(exitCode) +
                             (exitCode == 0 ? L", the installation is undone" : L", not everything could be removed"));
    return true;
}
}  // namespace

bool RollBackInstallation(bool waitForUninstaller) {
    // The uninstaller acts on install.log only while it matches the digest in the setup key.
    InstallationDigests::StoreInstallLog();
    RollBackPlace place;
    if (!PrepareRollBackPlace(place)) return false;
    return StartRollBack(place.uninstaller, waitForUninstaller);
}

// The failure itself is on the failure page; what is left here is to undo the installation.
int CGlobalUtils::ReportInstallFailure() { return RollBackInstallation(/*waitForUninstaller=*/false) ? 1 : 0; }
