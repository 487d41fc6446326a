#pragma once
// What Setup.ini says, read once at start-up and shared by the whole run.
#include <windows.h>
#include <string>
#include <vector>

// Every Setup.ini text is read into this many UTF-16 units, the terminator included: a longer
// value is cut.
constexpr DWORD kSetupIniValueUnits = 260;

// One optional component: section sub<i> of Setup.ini.
struct PackageEntry {
    wchar_t name[kSetupIniValueUnits];
    wchar_t description[kSetupIniValueUnits];
    wchar_t package[kSetupIniValueUnits];   // ";"-separated list of .exe and .msi items
    int check;              // selected
    int enable;             // selectable
};

extern std::wstring ProductName;
extern std::wstring COMPANYNAME;
extern std::wstring VERSION;
extern int WOW64;                 // 1: the 64-bit build of the product is to be installed
extern std::wstring TargetDir;    // destination or installed folder, no trailing backslash; see ChooseTargetDir
extern std::wstring LANGUAGE;     // lower case, e.g. "zh_cn"
extern std::wstring LanguageLcid; // decimal language identifier, e.g. "1033"
extern int NetTest;
extern int PackageCount;
extern std::vector<PackageEntry> Packages;
extern int CLASSIC;
extern int NUM;
extern COLORREF TextColour;

// The one writer of TargetDir after Setup.ini: the installed product's folder, the command
// line's and the pages' choice each come through here.
void ChooseTargetDir(const std::wstring& folder);

// The setup folder: the running program's folder, below which \Msi and \files form the medium.
// Empty means the program's own folder.
extern std::wstring SetupFolderPath;
std::wstring SetupFolder();

// More components than the component page can give control IDs to (3001 + i and 4001 + i
// must not meet) are not read.
constexpr int kMaxPackageCount = 1000;

// The product's registry key name (text 1996), trimmed; resolved at each use.
std::wstring ProductKeyName();
// SOFTWARE\<COMPANYNAME>\<ProductKeyName>\<ProductKeyName>_Setup\ below HKEY_LOCAL_MACHINE.
std::wstring SetupRegistryKeyPath();
// The language identifier for a [RES] LANGUAGE value.
std::wstring LcidForLanguage(const std::wstring& language);
// Frees the component list at the end of the run.
void FreePackages();
// Every value above back to what it is before Setup.ini is read.
void ResetSetupConfig();

namespace CGlobalUtils {
// Setup.ini beside the program into the globals above; 0 when there is none.
int ReadSetupConfig();
int ReadSetupConfigFrom(const std::wstring& iniPath);
// The setup registry key with the destination and the product's facts, written before
// anything is installed so that the sub-installers and the uninstaller can read it. False when
// it can be neither opened nor created; the caller tells (text 2003) and goes on.
bool WriteSetupRegistryKey();
}  // namespace CGlobalUtils
