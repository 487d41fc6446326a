#pragma once
// The files of the setup medium that the install sequence (wizard), the quiet install and the
// removal start or copy, for one build of the product on one kind of Windows, in the order the
// sequences use them: read from the installation plans themselves. The components come from the
// configuration read from Setup.ini, all of them, selected or not.
#include <string>
#include <vector>

class MediumFileList {
public:
    // Which runs use a file.
    enum Use : unsigned { kWizardInstall = 1, kQuietInstall = 2, kRemoval = 4 };
    enum class Kind { Program, Package, SetupFile };

    struct Build {
        bool product64;  // WOW64 nonzero: the 64-bit build of the product
        bool windows64;
        const wchar_t* title;
    };
    struct File {
        std::wstring path;  // below the setup folder, such as "Msi\msxml6.msi"
        Kind kind;
        unsigned uses;
        std::wstring note;  // when or how it is used; may be empty
    };
    // Files a run uses from the installed folder or the system folder: named, not on the medium.
    struct OutsideFile {
        const wchar_t* path;
        unsigned uses;
        const wchar_t* note;
    };

    // The builds start-up lets through: the 32-bit product on both kinds of Windows, the 64-bit
    // product on 64-bit Windows. The 64-bit product on 32-bit Windows is refused at start-up.
    static const std::vector<Build>& Builds();
    static std::vector<File> For(const Build& build);

    static const std::vector<OutsideFile>& FromInstalledFolder();
    static const std::vector<OutsideFile>& FromSystemFolder();

    // "wizard install, quiet install, removal" for the bits set.
    static std::wstring UseText(unsigned uses);
};
