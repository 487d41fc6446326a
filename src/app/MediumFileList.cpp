#include "app/MediumFileList.h"

#include "config/SetupConfig.h"
#include "engine/InstallSequence.h"
#include "framework/StringTools.h"

namespace {
using Kind = MediumFileList::Kind;
constexpr unsigned kInstalls = MediumFileList::kWizardInstall | MediumFileList::kQuietInstall;
constexpr unsigned kEverything = kInstalls | MediumFileList::kRemoval;

enum class ForBuild { Both, Product32, Product64, Windows64 };

struct FixedFile {
    const wchar_t* path;
    Kind kind;
    ForBuild forBuild;
    unsigned uses;
    const wchar_t* note;
};

// In the order of the sequences; the components come between the two tables.
const FixedFile kBeforeComponents[] = {
    {L"Msi\\WindowsInstaller-KB893803-v2-x86.exe", Kind::Program, ForBuild::Both, MediumFileList::kWizardInstall,
     L"only where Windows Installer is not registered"},
    {L"Msi\\vcredist_x86_10.exe", Kind::Program, ForBuild::Product32, kInstalls, L""},
    {L"Msi\\vcredist_x64_10.exe", Kind::Program, ForBuild::Windows64, kInstalls, L""},
    {L"Msi\\msxml6.msi", Kind::Package, ForBuild::Product32, kInstalls, L""},
    {L"Msi\\msxml6_x64.msi", Kind::Package, ForBuild::Product64, kInstalls, L""},
    {L"files\\tolv_global.exe", Kind::Program, ForBuild::Both, kInstalls, L""},
    {L"files\\tolv_local.exe", Kind::Program, ForBuild::Both, kInstalls, L""},
};
const FixedFile kAfterComponents[] = {
    {L"files\\tolv_help.exe", Kind::Program, ForBuild::Both, kInstalls, L""},
    {L"files\\tolv_encryption.exe", Kind::Program, ForBuild::Both, kInstalls, L""},
    {L"files\\kvrinst_x86.exe", Kind::Program, ForBuild::Product32, kInstalls,
     L"side component; before files\\tolv_global.exe when installing again"},
    {L"files\\kvrinst_x64.exe", Kind::Program, ForBuild::Product64, kInstalls,
     L"side component; before files\\tolv_global.exe when installing again"},
    {L"Setup.exe", Kind::SetupFile, ForBuild::Both, kInstalls, L"copied into the destination"},
    {L"IntallerRes.dll", Kind::SetupFile, ForBuild::Both, kEverything,
     L"copied into the destination; the removal copies it to the temporary folder"},
    {L"TUninstall.exe", Kind::SetupFile, ForBuild::Both, kEverything,
     L"copied into the destination as TUninstall; the removal starts it from the temporary folder"},
    {L"Setup.ini", Kind::SetupFile, ForBuild::Both, kInstalls, L"copied into the destination"},
    {L"files\\WriteRegister.exe", Kind::Program, ForBuild::Product32, kInstalls,
     L"settings tool; the wizard runs it from the finish page, or at the end when installing again"},
    {L"files\\WriteRegister_x64.exe", Kind::Program, ForBuild::Product64, kInstalls,
     L"settings tool; the wizard runs it from the finish page, or at the end when installing again"},
};

bool IsFor(ForBuild forBuild, const MediumFileList::Build& build) {
    switch (forBuild) {
    case ForBuild::Both: return true;
    case ForBuild::Product32: return !build.product64;
    case ForBuild::Product64: return build.product64;
    case ForBuild::Windows64: return build.windows64;
    }
    return false;
}

template <size_t N>
void AddFixed(const FixedFile (&table)[N], const MediumFileList::Build& build, std::vector<MediumFileList::File>& files) {
    for (const FixedFile& fixed : table)
        if (IsFor(fixed.forBuild, build)) files.push_back({fixed.path, fixed.kind, fixed.uses, fixed.note});
}

// Every component, selected or not: a medium must hold what the component page may offer.
void AddComponents(std::vector<MediumFileList::File>& files) {
    for (int i = 0; i < PackageCount; ++i) {
        const std::wstring note = L"component sub" + DecimalText(i + 1) + L" \"" + Packages[i].name + L"\"" +
                                  (Packages[i].check == 1 ? L"" : L", not selected by Setup.ini");
        for (const std::wstring& item : SplitPackageItems(Packages[i].package)) {
            if (IsProgramItem(item))
                files.push_back({L"files\\" + item, Kind::Program, kInstalls, note});
            else
                files.push_back({L"Msi\\" + item, Kind::Package, kInstalls, note});
        }
    }
}
}  // namespace

const std::vector<MediumFileList::Build>& MediumFileList::Builds() {
    static const std::vector<Build> builds = {
        {false, true, L"32-bit product on 64-bit Windows"},
        {false, false, L"32-bit product on 32-bit Windows"},
        {true, true, L"64-bit product on 64-bit Windows"},
    };
    return builds;
}

std::vector<MediumFileList::File> MediumFileList::For(const Build& build) {
    std::vector<File> files;
    AddFixed(kBeforeComponents, build, files);
    AddComponents(files);
    AddFixed(kAfterComponents, build, files);
    return files;
}

const std::vector<MediumFileList::OutsideFile>& MediumFileList::FromInstalledFolder() {
    static const std::vector<OutsideFile> files = {
        {L"dwgthumb.dll", kInstalls, L"copied into the common files folder and registered with regsvr32"},
        {L"tolv.exe", kEverything, L"-Regserver (quiet install: only for NUM 1 or 44), -UnRegserver on removal"},
        {L"DaveVarivezid.exe", kWizardInstall, L"usage tool"},
        {L"kvrunist.exe", kRemoval, L"side component's uninstaller"},
        {L"TUninstall", kRemoval, L"copied into the temporary folder as TUninstall.exe and started there"},
        {L"install.log", kRemoval, L"copied into the temporary folder for the uninstaller"},
        {L"IntallerRes.dll", kRemoval, L"copied into the temporary folder for the uninstaller"},
    };
    return files;
}

const std::vector<MediumFileList::OutsideFile>& MediumFileList::FromSystemFolder() {
    static const std::vector<OutsideFile> files = {
        {L"msi.dll", kInstalls, L"installs the packages"},
        {L"regsvr32.exe", kInstalls, L"registers dwgthumb.dll"},
        {L"msiexec.exe", kRemoval, L"removes the main package"},
    };
    return files;
}

std::wstring MediumFileList::UseText(unsigned uses) {
    std::wstring text;
    const std::pair<Use, const wchar_t*> names[] = {
        {kWizardInstall, L"wizard install"}, {kQuietInstall, L"quiet install"}, {kRemoval, L"removal"}};
    for (const auto& name : names) {
        if (!(uses & name.first)) continue;
        if (!text.empty()) text += L", ";
        text += name.second;
    }
    return text;
}
