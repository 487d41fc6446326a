#include "pages/StepTotal.h"

#include <windows.h>
#include <objbase.h>

#include <string>

#include "config/SetupConfig.h"
#include "config/SetupEnvironment.h"

int CountPackageItems(const wchar_t* package) {
    std::wstring rest = package;
    int count = 0;
    for (;;) {
        ++count;
        size_t semicolon = rest.find(L';');
        if (semicolon == std::wstring::npos || semicolon == 0) return count;
        rest.erase(0, semicolon + 1);
        if (rest.empty()) return count;
    }
}

namespace {
// The steps every installation counts. The side component's installer reports to no window,
// so a successful run fills one step fewer than the total and the end fills the bar.
enum CountedStep {
    kXmlParserPackage,
    kGlobalSubInstaller,
    kLocalSubInstaller,
    kHelpSubInstaller,
    kEncryptionSubInstaller,
    kSetupFilesCopy,
    kSideComponentInstaller,
    kStepsOfEveryInstallation
};
}  // namespace

int ComputeStepTotal() {
    int total = kStepsOfEveryInstallation;
    CLSID installer{};
    if (CLSIDFromProgID(L"WindowsInstaller.Installer", &installer) < 0) ++total;
    if (Is64BitOs) ++total;
    if (WOW64 == 0) ++total;
    for (const PackageEntry& entry : Packages)
        if (entry.check == 1) total += CountPackageItems(entry.package);
    return total;
}
