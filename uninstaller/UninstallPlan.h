#pragma once
// Everything one run will undo, in order, decided before anything is touched: the log is
// read, the installed folder (the one the run is for) checked, every logged path resolved. A
// plan that is refused removes nothing at all. The machine-wide setup key, the uninstall entry
// and the shell extension go only with the installation whose folder they name. The files that
// say what the installation was go last, so a removal stopped part-way can be run again.
#include "framework/RemovalSafety.h"
#include "uninstaller/InstalledContent.h"
#include "uninstaller/InstalledManifest.h"
#include "uninstaller/InstallLogReader.h"
#include "uninstaller/LoggedPathResolver.h"
#include "uninstaller/SetupRegistryKey.h"

#include <string>
#include <vector>

enum class ActionKind {
    ShellExtension,   // <Common Files>\<COMPANY>\dwgthumb.dll
    InstalledFolder,  // recursively: the installation made it
    InstalledFile,    // a file or link the installation added to a folder it did not make
    InstalledSubfolder,  // a folder the installation added there, recursively
    ManifestFile,     // a file of the manifest: only while it is as the installation left it
    RestoreKept,      // a file of the destination's own that the installation kept beside its copy
    ProductFolder,    // a folder of the product's in a folder it did not make, only when empty
    RegistryValue,    // and its key once empty
    Shortcut,
    CreatedFolder,    // only when empty
    SetupKey,         // with the product and company keys once empty
    HelperFiles,      // install.log (and the resource library and the program) beside the program
};

struct UninstallAction {
    ActionKind kind = ActionKind::HelperFiles;
    bool keepsLastFiles = false;  // an installed folder emptied but for LastFiles(), which come later
    std::wstring path;  // the real path (or registry key below HKLM) where it was found
    std::wstring valueName;
    ResolvedPath::State pathState = ResolvedPath::State::Found;
    std::wstring note;  // why the path was not found, for the diagnostic log
    int line = 0;       // of install.log; 0 when the action does not come from it
    ULONGLONG size = 0;      // ManifestFile: as the installation left it
    ULONGLONG time = 0;
    bool checkStamp = true;  // ManifestFile: false for the file the setup itself writes later
    std::wstring restoreTo;  // RestoreKept: the name it is put back under
};

struct UninstallPlanInput {
    const InstallLogContent* log = nullptr;
    SetupKeyLookup setupKey;
    std::wstring commonFilesFolder;
    std::wstring programFolder;  // where the uninstaller runs from
    std::wstring installedFolder;  // the folder the removal is for; empty: the one install.log names
    std::wstring logDigest;        // SHA-256 of the install.log read
};

class UninstallPlan {
public:
    static UninstallPlan Build(const UninstallPlanInput& input, const RemovalSafety& safety);

    bool Refused() const { return !refusal_.empty(); }
    // Things the plan already knows it cannot remove (installed folder unknown, two setup
    // keys): the run then ends with a failure even when every action succeeds.
    const std::vector<std::wstring>& KnownGaps() const { return gaps_; }
    const std::vector<UninstallAction>& Actions() const { return actions_; }
    const SetupKeyLookup& SetupKey() const { return setupKey_; }
    // The installed folder's own record of the installation, removed after everything else in it.
    static const std::vector<std::wstring>& LastFiles();

private:
    bool ChooseInstalledFolder(const UninstallPlanInput& input);
    bool BelongsHere(const std::wstring& namedFolder) const;
    bool CheckDigests(const UninstallPlanInput& input);
    void AddShellExtension(const UninstallPlanInput& input);
    bool AddGivenFolder(const UninstallPlanInput& input, const RemovalSafety& safety);
    bool AddLogEntries(const UninstallPlanInput& input, const RemovalSafety& safety);
    bool AddInstalledFolder(const std::wstring& loggedFolder, int line, const UninstallPlanInput& input,
                            const RemovalSafety& safety);
    bool AddInstalledFolderContent(const std::wstring& folder, int line, const UninstallPlanInput& input);
    void AddManifestRemovals(const std::wstring& folder, const InstallationList& manifest, bool folderExisted, int line);
    void AddContentRemovals(const std::wstring& folder, const std::vector<ContentRemoval>& removals, int line);
    void AddLastFiles(const std::wstring& folder, int line);
    void AddCreatedFolder(const InstallLogEntry& entry, const UninstallPlanInput& input, const RemovalSafety& safety);
    void AddPathAction(ActionKind kind, const std::wstring& loggedPath, int line);
    void AddRegistryValue(const InstallLogEntry& entry);
    void AddSetupKey();
    void Refuse(const std::wstring& why);

    std::wstring refusal_;
    std::vector<std::wstring> gaps_;
    std::vector<UninstallAction> actions_;
    std::vector<UninstallAction> lastActions_;     // the installed folder's last files and the folder
    std::vector<UninstallAction> createdFolders_;  // once the installed folder is gone, deepest first
    std::wstring installedFolder_;                 // the folder this run is for; empty when unknown
    std::vector<std::wstring> installedFolders_;  // planned already: a log of several installations names it again
    SetupKeyLookup setupKey_;
    std::wstring recordDigest_;    // the setup key's, where it is this installation's
    std::wstring manifestDigest_;
};
