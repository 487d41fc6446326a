#include "config/SetupConfig.h"

#include "config/InstallRequest.h"
#include "config/SetupEnvironment.h"
#include "framework/DiagnosticLog.h"
#include "framework/FileFind.h"
#include "framework/ModulePath.h"
#include "framework/Registry.h"
#include "framework/StringTools.h"
#include "framework/UniqueResource.h"
#include "texts/LocalizedText.h"

// Defined without values: ResetSetupConfig gives each its start value, at load and whenever a
// caller starts over, so the start values are written once.
std::wstring ProductName;
std::wstring COMPANYNAME;
std::wstring VERSION;
int WOW64;
std::wstring TargetDir;
std::wstring LANGUAGE;
std::wstring LanguageLcid;
int NetTest;
int PackageCount;
std::vector<PackageEntry> Packages;
int CLASSIC;
int NUM;
COLORREF TextColour;
std::wstring SetupFolderPath;

void ResetSetupConfig() {
    ProductName.clear();
    COMPANYNAME.clear();
    VERSION.clear();
    WOW64 = 0;
    ChooseTargetDir(std::wstring());
    LANGUAGE.clear();
    LanguageLcid = L"1033";
    NetTest = 0;
    PackageCount = 0;
    FreePackages();
    CLASSIC = 0;
    NUM = 1;
    TextColour = RGB(0, 0, 0);
    SetupFolderPath.clear();
}

namespace {
// Objects in one source file are initialised in the order of their definitions, so this has to
// stay below the globals: the reset must not touch strings that are not yet constructed.
const bool kStartValuesSet = (ResetSetupConfig(), true);
}  // namespace

namespace {
class ProfileReader {
public:
    // The path should be a full one: the profile functions look for a bare file name in the
    // Windows folder.
    explicit ProfileReader(std::wstring path) : path_(std::move(path)) {}

    // The fallback applies only when the key is missing. A key that is present without a value
    // gives an empty string.
    std::wstring String(const wchar_t* section, const wchar_t* key, const wchar_t* fallback) const {
        wchar_t value[kSetupIniValueUnits] = L"";
        GetPrivateProfileStringW(section, key, fallback, value, kSetupIniValueUnits, path_.c_str());
        return value;
    }
    // The array reference fixes the size at compile time, so a buffer of another length does not
    // compile.
    void StringInto(const wchar_t* section, const wchar_t* key, wchar_t (&value)[kSetupIniValueUnits]) const {
        value[0] = L'\0';
        GetPrivateProfileStringW(section, key, L"", value, kSetupIniValueUnits, path_.c_str());
    }
    int Int(const wchar_t* section, const wchar_t* key, int fallback) const {
        // The profile function returns an unsigned number; the cast lets ClampPackageCount test it
        // for values below 0.
        return static_cast<int>(GetPrivateProfileIntW(section, key, fallback, path_.c_str()));
    }

private:
    std::wstring path_;
};

// Asks with an empty fallback so that a missing key and an empty one look alike, and both then
// take the default.
std::wstring StringOrDefault(const ProfileReader& ini, const wchar_t* key, const wchar_t* fallback) {
    std::wstring value = ini.String(L"SETUP", key, L"");
    if (value.empty()) value = fallback;
    return TrimWhitespace(value);
}

// WOW64 = 1 selects [SETUP] PATH; otherwise the section follows the system, x64 or x86. Both
// globals must be set by then. The built-in PATH ends in a backslash and the other two do not, and
// the final trim makes them alike.
std::wstring ReadDestination(const ProfileReader& ini) {
    std::wstring value;
    if (WOW64 == 1)
        value = ini.String(L"SETUP", L"PATH", L"C:\\Program Files\\Hollenby\\Tolvera2019\\");
    else if (Is64BitOs == 1)
        value = ini.String(L"x64", L"SETUP_DEST", L"C:\\Program Files (x86)\\Hollenby\\Tolvera2019");
    else
        value = ini.String(L"x86", L"SETUP_DEST", L"C:\\Program Files\\Hollenby\\Tolvera2019");
    return RemoveTrailingBackslashes(TrimWhitespace(value));
}

// For example, -3 becomes 0 and 1500 becomes 1000. A negative count would otherwise turn into a
// huge size when the list is allocated.
int ClampPackageCount(int count) {
    if (count < 0) return 0;
    if (count > kMaxPackageCount) return kMaxPackageCount;
    return count;
}

void ReadPackages(const ProfileReader& ini) {
    int declared = ini.Int(L"packnum", L"count", 0);
    PackageCount = ClampPackageCount(declared);
    if (PackageCount != declared)
        DiagnosticLog::Write(L"[packnum] count " + DecimalText(declared) + L" taken as " + DecimalText(PackageCount));
    Packages.assign(PackageCount, PackageEntry{});
    for (int i = 1; i <= PackageCount; ++i) {
        std::wstring section = L"sub" + DecimalText(i);
        PackageEntry& entry = Packages[i - 1];
        ini.StringInto(section.c_str(), L"name", entry.name);
        ini.StringInto(section.c_str(), L"description", entry.description);
        ini.StringInto(section.c_str(), L"package", entry.package);
        entry.check = ini.Int(section.c_str(), L"check", 0);
        entry.enable = ini.Int(section.c_str(), L"enable", 1);
    }
}

}  // namespace

void ChooseTargetDir(const std::wstring& folder) { TargetDir = folder; }

std::wstring SetupFolder() { return SetupFolderPath.empty() ? ModuleFolder() : SetupFolderPath; }

std::wstring ProductKeyName() { return TrimWhitespace(ResolveText(Texts::ProductKeyName)); }

// COMPANYNAME must have been loaded, as it forms a level of the path.
std::wstring SetupRegistryKeyPath() {
    std::wstring product = ProductKeyName();
    return L"SOFTWARE\\" + COMPANYNAME + L"\\" + product + L"\\" + product + L"_Setup\\";
}

// Case is ignored, so ZH_CN gives 2052. A name outside the table, the empty one included, gives
// 1033.
std::wstring LcidForLanguage(const std::wstring& language) {
    struct LanguageRow {
        const wchar_t* name;
        const wchar_t* lcid;
    };
    static const LanguageRow rows[] = {
        {L"zh_cn", L"2052"}, {L"Pelmora_CN", L"2052"}, {L"zh_tw", L"1028"}, {L"Pelmora_TW", L"1028"},
        {L"fr_fr", L"1036"}, {L"vexil", L"1041"},      {L"ja_jp", L"1041"},
    };
    for (const LanguageRow& row : rows)
        if (EqualsIgnoreCase(language, row.name)) return row.lcid;
    return L"1033";
}

// clear alone would keep the memory, so shrink_to_fit asks for its release. PackageCount is not
// changed here, so no loop bounded by it may index Packages afterwards.
void FreePackages() {
    Packages.clear();
    Packages.shrink_to_fit();
}

int CGlobalUtils::ReadSetupConfig() { return ReadSetupConfigFrom(ModuleFolder() + L"\\Setup.ini"); }

int CGlobalUtils::ReadSetupConfigFrom(const std::wstring& iniPath) {
    CFileFind finder;
    if (!finder.FindFile(iniPath)) return 0;
    finder.Close();

    ProfileReader ini(iniPath);
    ProductName = TrimWhitespace(ResolveText(Texts::ProductDisplayName));
    COMPANYNAME = StringOrDefault(ini, L"COMPANYNAME", L"Hollenby");
    VERSION = StringOrDefault(ini, L"VERSION", L"18.0");
    WOW64 = ini.Int(L"SETUP", L"WOW64", 0);
    ChooseTargetDir(ReadDestination(ini));
    LANGUAGE = ToLowerAscii(ini.String(L"RES", L"LANGUAGE", L""));
    LanguageLcid = LcidForLanguage(LANGUAGE);
    NetTest = ini.Int(L"RES", L"NetTest", 0);
    ReadPackages(ini);
    CLASSIC = ini.Int(L"SETUP", L"CLASSIC", 0);
    NUM = ini.Int(L"SETUP", L"NUM", 1);
    TextColour = RGB(ini.Int(L"SETUP", L"TEXTCLRR", 0) & 0xFF, ini.Int(L"SETUP", L"TEXTCLRG", 0) & 0xFF,
                     ini.Int(L"SETUP", L"TEXTCLRB", 0) & 0xFF);

    DiagnosticLog::Write(L"Setup.ini read from " + LogQuote(iniPath) + L": ProductName " + LogQuote(ProductName) +
                         L", COMPANYNAME " + LogQuote(COMPANYNAME) + L", VERSION " + LogQuote(VERSION) + L", WOW64 " +
                         DecimalText(WOW64) + L", TargetDir " + LogQuote(TargetDir) + L", LANGUAGE " +
                         LogQuote(LANGUAGE) + L" (" + LanguageLcid + L"), components " + DecimalText(PackageCount) +
                         L", NUM " + DecimalText(NUM) + L", CLASSIC " + DecimalText(CLASSIC));
    return 1;
}

bool CGlobalUtils::WriteSetupRegistryKey() { return WriteSetupRegistryKey(CurrentInstallRequest(false, false)); }

bool CGlobalUtils::WriteSetupRegistryKey(const InstallRequest& request) {
    std::wstring path = SetupRegistryKeyPath();
    UniqueRegKey key;
    if (!OpenOrCreateMachineKey(path, key)) {
        DiagnosticLog::Write(L"setup registry key HKLM\\" + path + L" can be neither opened nor created");
        return false;
    }
    WriteRegistryString(key.Get(), L"path", request.destination);
    WriteRegistryString(key.Get(), L"language", LanguageLcid);
    WriteRegistryDword(key.Get(), L"NUM", request.num);
    WriteRegistryDword(key.Get(), L"NetTest", NetTest);
    DiagnosticLog::Write(L"setup registry key HKLM\\" + path + L" written: path " + LogQuote(request.destination));
    return true;
}
