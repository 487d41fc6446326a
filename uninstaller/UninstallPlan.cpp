#include "uninstaller/UninstallPlan.h"

#include "framework/DiagnosticLog.h"
#include "framework/FolderIdentity.h"
#include "framework/PathSyntax.h"
#include "framework/Registry.h"
#include "framework/StringTools.h"
#include "uninstaller/RegistryCleaner.h"
#include "uninstaller/SetupPlaces.h"
#include "uninstaller/ShellExtensionRemover.h"

#include <algorithm>

namespace {
std::wstring LineText(int line) {
    return line > 0 ? L"install.log line " + DecimalText(line) : L"the folder the removal is for";
}

// A FolderNote helps to find the company, but AddLogEntries plans no removal for it.
bool IsCreateDirectory(const InstallLogEntry& entry) {
    return entry.kind == LogEntryKind::CreatedFolder || entry.kind == LogEntryKind::FolderNote;
}

// Without a setup key the company is the name of the folder the installation created directly
// in the common files folder for the shell extension; only one such name may be logged.
std::wstring CompanyFromCreatedFolders(const InstallLogContent& log, const std::wstring& commonFilesFolder) {
    const std::wstring commonFiles = RemovalSafety::Normalize(commonFilesFolder);
    std::wstring company;
    for (const InstallLogEntry& entry : log.entries) {
        if (!IsCreateDirectory(entry)) continue;
        ResolvedPath resolved = LoggedPathResolver::Resolve(entry.path);
        std::wstring folder = RemovalSafety::Normalize(resolved.path);
        std::wstring reason;
        // Only a direct child counts: <Common Files>\Acme gives "Acme", while <Common
        // Files>\Acme\Fonts has another parent and is passed over.
        if (!EqualsIgnoreCase(PathSyntax::ParentOf(folder), commonFiles)) continue;
        std::wstring name = PathSyntax::NameOf(folder);
        if (!PathSyntax::IsPlainName(name, false, reason)) continue;
        // Two different names leave no way to tell which is meant, so none is used. "Acme" and
        // "ACME" are the same folder to Windows and do not conflict.
        if (!company.empty() && !EqualsIgnoreCase(company, name)) {
            DiagnosticLog::Write(L"install.log names two folders in the common files folder: " + LogQuote(company) + L" and " +
                                 LogQuote(name));
            return std::wstring();
        }
        company = name;
    }
    return company;
}

// install.log holds paths in the ANSI code page: where a '?' replaced a character, the UTF-16
// path of the installed folder, or the parent of it, that fits the logged form is the real one.
std::wstring ExactForm(const std::wstring& logged, const std::wstring& knownFolder) {
    if (logged.find(L'?') == std::wstring::npos || knownFolder.empty()) return logged;
    for (std::wstring candidate = PathSyntax::Clean(knownFolder); !PathSyntax::Root(candidate).empty();
         candidate = PathSyntax::ParentOf(candidate)) {
        if (LoggedPathResolver::PathMatchesPattern(candidate, logged)) return candidate;
        if (PathSyntax::IsDriveRoot(candidate) || candidate == PathSyntax::Root(candidate)) break;
    }
    return logged;
}

// The setup program logs each folder it creates: the installed folder is then its own.
bool LogShowsCreated(const InstallLogContent& log, const std::wstring& folder) {
    const std::wstring normalized = RemovalSafety::Normalize(folder);
    for (const InstallLogEntry& entry : log.entries) {
        if (entry.kind != LogEntryKind::CreatedFolder) continue;
        // The first test compares the paths as written, ignoring case; the second also accepts a
        // logged path in which '?' stands for a lost character.
        if (EqualsIgnoreCase(RemovalSafety::Normalize(PathSyntax::Clean(entry.path)), normalized) ||
            LoggedPathResolver::PathMatchesPattern(folder, entry.path))
            return true;
    }
    return false;
}

ActionKind ActionFor(ContentRemoval::Kind kind) {
    switch (kind) {
    case ContentRemoval::Kind::File: return ActionKind::InstalledFile;
    case ContentRemoval::Kind::Tree: return ActionKind::InstalledSubfolder;
    case ContentRemoval::Kind::EmptyFolder: return ActionKind::ProductFolder;
    }
    // Reached only by a value outside the enum. It gets the mildest action, as a ProductFolder
    // goes only when empty.
    return ActionKind::ProductFolder;
}

// Decides where the installed folder comes from: with such an entry the log names it, without one
// the setup key must.
bool HasInstalledFileEntry(const InstallLogContent& log) {
    for (const InstallLogEntry& entry : log.entries)
        if (entry.kind == LogEntryKind::InstalledFile) return true;
    return false;
}

// The installed folder in UTF-16, for the logged paths that lost characters: the given one, else
// the setup key's.
std::wstring KnownFolder(const UninstallPlanInput& input) {
    return input.installedFolder.empty() ? input.setupKey.installedFolder : input.installedFolder;
}

// A logged folder (with '?' where a character was lost) that is the given one.
bool NamesFolder(const std::wstring& logged, const std::wstring& folder) {
    return FolderIdentity::Same(logged, folder) || LoggedPathResolver::PathMatchesPattern(folder, logged);
}

bool IsLastFile(const std::wstring& path, const std::wstring& folder) {
    if (!EqualsIgnoreCase(PathSyntax::ParentOf(path), folder)) return false;
    for (const std::wstring& name : UninstallPlan::LastFiles())
        if (EqualsIgnoreCase(PathSyntax::NameOf(path), name)) return true;
    return false;
}

// Where the folder exists its real path is judged ('?' resolved); otherwise the path as written,
// with '?' allowed where it stood for a character outside the ANSI code page.
bool IsSafeInstalledFolder(const std::wstring& logged, const ResolvedPath& resolved, const std::wstring& programFolder,
                           const RemovalSafety& safety, std::wstring& reason) {
    if (resolved.state == ResolvedPath::State::Found) {
        if (!safety.IsSafeToRemoveRecursively(resolved.path, reason)) return false;
        // Refuses both the uninstaller's own folder and any folder above it: with the program in
        // C:\App\Setup, neither C:\App\Setup nor C:\App may be removed whole.
        if (PathSyntax::IsSameOrInside(RemovalSafety::Normalize(programFolder), RemovalSafety::Normalize(resolved.path))) {
            reason = L"it holds the uninstaller itself";
            return false;
        }
        return true;
    }
    // Nothing was found on disk, so only the text can be judged. Without a '?' it gets the full
    // safety check; with one, only its form can be tested.
    if (logged.find(L'?') == std::wstring::npos) return safety.IsSafeToRemoveRecursively(logged, reason);
    if (PathSyntax::IsDriveRoot(logged)) {
        reason = L"it is a drive root";
        return false;
    }
    if (PathSyntax::IsPlainAbsolutePath(logged, true, reason)) return true;
    reason = L"it " + reason;
    return false;
}
}  // namespace

UninstallPlan UninstallPlan::Build(const UninstallPlanInput& input, const RemovalSafety& safety) {
    UninstallPlan plan;
    plan.setupKey_ = input.setupKey;
    const InstallLogContent& log = *input.log;
    if (!log.ours) {
        plan.Refuse(L"install.log line " + DecimalText(log.refusedLine) + L" is not the setup program's: " + log.refusal +
                    L": " + LogQuote(log.refusedText));
        return plan;
    }
    DiagnosticLog::Write(L"install.log holds " + DecimalText(log.entries.size()) + L" entries; " + input.setupKey.detail);
    if (!plan.ChooseInstalledFolder(input) || !plan.CheckDigests(input)) return plan;
    plan.AddShellExtension(input);
    if (!plan.AddGivenFolder(input, safety) || !plan.AddLogEntries(input, safety)) return plan;
    plan.actions_.insert(plan.actions_.end(), plan.lastActions_.begin(), plan.lastActions_.end());
    plan.actions_.insert(plan.actions_.end(), plan.createdFolders_.begin(), plan.createdFolders_.end());
    plan.AddSetupKey();
    UninstallAction helpers;
    helpers.kind = ActionKind::HelperFiles;
    helpers.path = input.programFolder;
    plan.actions_.push_back(helpers);
    return plan;
}

const std::vector<std::wstring>& UninstallPlan::LastFiles() {
    // The uninstaller first: a run stopped after it takes the medium's. install.log last of all:
    // while it is there, the folder is known to hold an installation.
    static const std::vector<std::wstring> names = {L"TUninstall", InstallationList::kRecordName, InstallationList::kManifestName,
                                                    L"install.log"};
    return names;
}

// The folder the run is for: the one it was given, else the one install.log names. A log
// that names another folder is another installation's and is refused.
bool UninstallPlan::ChooseInstalledFolder(const UninstallPlanInput& input) {
    const std::wstring given = input.installedFolder.empty() ? std::wstring() : PathSyntax::Clean(input.installedFolder);
    for (const InstallLogEntry& entry : input.log->entries) {
        if (entry.kind != LogEntryKind::InstalledFile) continue;
        if (given.empty()) {
            if (installedFolder_.empty()) installedFolder_ = entry.path;
            continue;
        }
        if (!NamesFolder(entry.path, given)) {
            Refuse(L"install.log line " + DecimalText(entry.line) + L" names the installed folder " + LogQuote(entry.path) +
                   L", not " + LogQuote(given) + L": it is another installation's log");
            return false;
        }
    }
    if (!given.empty()) installedFolder_ = given;
    if (!installedFolder_.empty()) DiagnosticLog::Write(L"the removal is for " + LogQuote(installedFolder_));
    return true;
}

// Anyone who may write the folder may write install.log and the lists beside it: only the
// digests the setup program kept in its administrators-only key make them the installation's.
// The key keeps them for the installation whose folder it names.
bool UninstallPlan::CheckDigests(const UninstallPlanInput& input) {
    const SetupKeyLookup& key = input.setupKey;
    const bool keptDigests = key.state == SetupKeyLookup::State::Found &&
                             (!key.logDigest.empty() || !key.recordDigest.empty() || !key.manifestDigest.empty());
    if (!keptDigests) {
        DiagnosticLog::Write(L"the setup key keeps no digests: an installation made before them");
        return true;
    }
    if (!BelongsHere(key.installedFolder)) {
        // Without a folder given, install.log alone would say which folder is removed.
        if (input.installedFolder.empty()) {
            Refuse(L"the setup key's digests are of " + LogQuote(key.installedFolder) +
                   L" and no folder was given: install.log cannot be checked");
            return false;
        }
        DiagnosticLog::Write(L"the setup key's digests are of " + LogQuote(key.installedFolder) + L", not of this folder");
        return true;
    }
    if (!key.logDigest.empty() && key.logDigest != input.logDigest) {
        Refuse(L"install.log was changed since the installation: it differs from the digest kept in the setup key");
        return false;
    }
    recordDigest_ = key.recordDigest;
    manifestDigest_ = key.manifestDigest;
    return true;
}

// Machine-wide things (the setup key, the uninstall entry, the shell extension) are this
// installation's only when they name its folder.
bool UninstallPlan::BelongsHere(const std::wstring& namedFolder) const {
    return !installedFolder_.empty() && !namedFolder.empty() && NamesFolder(installedFolder_, namedFolder);
}

// The reason must not be empty, because Refused() tests just that. Actions planned earlier, such
// as the shell extension, are dropped, so a refused plan is never half a plan.
void UninstallPlan::Refuse(const std::wstring& why) {
    refusal_ = why;
    actions_.clear();
    DiagnosticLog::Write(L"refused, nothing is removed: " + why);
}

void UninstallPlan::AddShellExtension(const UninstallPlanInput& input) {
    const SetupKeyLookup& key = input.setupKey;
    if (key.state == SetupKeyLookup::State::Found && !BelongsHere(key.installedFolder)) {
        DiagnosticLog::Write(L"the setup key names " + LogQuote(key.installedFolder) + L", not " + LogQuote(installedFolder_) +
                             L": the shell extension and the setup key stay with that installation");
        return;
    }
    std::wstring company =
        key.state == SetupKeyLookup::State::Found ? key.company : CompanyFromCreatedFolders(*input.log, input.commonFilesFolder);
    if (company.empty() || input.commonFilesFolder.empty()) {
        DiagnosticLog::Write(L"the company is not known: no shell extension copy is looked for");
        return;
    }
    UninstallAction action;
    action.kind = ActionKind::ShellExtension;
    action.path = ShellExtensionRemover::DllPath(input.commonFilesFolder, company);
    actions_.push_back(action);
}

bool UninstallPlan::AddGivenFolder(const UninstallPlanInput& input, const RemovalSafety& safety) {
    if (input.installedFolder.empty() && HasInstalledFileEntry(*input.log)) return true;  // its entries name it
    if (installedFolder_.empty()) {
        // The setup key's folder is not taken instead: it may be another installation's.
        gaps_.push_back(L"the installed folder is not known: no TARGETDIR was given and install.log names none");
        DiagnosticLog::Write(gaps_.back());
        return true;
    }
    return AddInstalledFolder(installedFolder_, 0, input, safety);
}

bool UninstallPlan::AddInstalledFolder(const std::wstring& loggedFolder, int line, const UninstallPlanInput& input,
                                       const RemovalSafety& safety) {
    const std::wstring exact = ExactForm(loggedFolder, KnownFolder(input));
    ResolvedPath resolved = LoggedPathResolver::Resolve(exact);
    std::wstring reason;
    const bool safe = IsSafeInstalledFolder(exact, resolved, input.programFolder, safety, reason);
    if (!safe) {
        Refuse(L"the installed folder " + LogQuote(loggedFolder) + L" (" + LineText(line) + L") must not be removed: " + reason);
        return false;
    }
    for (const std::wstring& planned : installedFolders_)
        if (EqualsIgnoreCase(planned, resolved.path)) return true;
    installedFolders_.push_back(resolved.path);
    if (resolved.state == ResolvedPath::State::Found) return AddInstalledFolderContent(resolved.path, line, input);
    UninstallAction action;
    action.kind = ActionKind::InstalledFolder;
    action.path = resolved.path;
    action.pathState = resolved.state;
    action.note = resolved.detail;
    action.line = line;
    actions_.push_back(action);
    return true;
}

// With a manifest exactly what it lists; without one (the roll-back of a failed installation)
// whole only when the installation made the folder, otherwise what it added, or (without a
// whole record) the files it can name. A record or manifest that was changed refuses it all.
bool UninstallPlan::AddInstalledFolderContent(const std::wstring& folder, int line, const UninstallPlanInput& input) {
    const InstalledFolderRecord record = InstalledFolderRecord::Read(folder, recordDigest_);
    const InstalledManifest manifest = InstalledManifest::Read(folder, manifestDigest_);
    if (record.GetState() == InstalledFolderRecord::State::Changed) {
        Refuse(record.Detail());
        return false;
    }
    if (manifest.GetState() == InstalledManifest::State::Changed || manifest.GetState() == InstalledManifest::State::Unusable) {
        Refuse(manifest.Detail());
        return false;
    }
    const InstalledFolderRecord::State state = record.GetState();
    if (manifest.GetState() == InstalledManifest::State::Read) {
        DiagnosticLog::Write(manifest.Detail());
        const bool existed = state != InstalledFolderRecord::State::Read || record.Existed();
        AddManifestRemovals(folder, manifest.List(), existed, line);
        for (const std::wstring& path : InstalledContent::NotOnManifest(folder, manifest))
            DiagnosticLog::Write(L"left " + LogQuote(path) + L": not on install.manifest, so not the installation's");
        return true;
    }
    bool whole = false;
    if (state == InstalledFolderRecord::State::Read) {
        DiagnosticLog::Write(record.Detail());
        if (record.Existed()) {
            AddContentRemovals(folder, InstalledContent::AddedSince(folder, record), line);
            DiagnosticLog::Write(L"the installed folder " + LogQuote(folder) + L" existed before: it stays with the " +
                                 DecimalText(record.EntryCount()) + L" entries on its record");
            return true;
        }
        whole = true;
    } else {
        if (state == InstalledFolderRecord::State::Unusable) DiagnosticLog::Write(L"install.record is not used: " + record.Detail());
        whole = LogShowsCreated(*input.log, folder);
        if (whole) DiagnosticLog::Write(L"install.log shows that the setup program created " + LogQuote(folder));
    }
    if (whole) {
        UninstallAction action;
        action.kind = ActionKind::InstalledFolder;
        action.path = folder;
        action.line = line;
        action.keepsLastFiles = true;
        actions_.push_back(action);
        AddLastFiles(folder, line);
        return true;
    }
    std::vector<std::wstring> left;
    AddContentRemovals(folder, InstalledContent::ProductItems(folder, left), line);
    DiagnosticLog::Write(L"nothing tells what " + LogQuote(folder) +
                         L" held before the installation, nor that the setup program created it: only the product's "
                         L"files are removed, the folder itself only when nothing else is left in it");
    for (const std::wstring& path : left) DiagnosticLog::Write(L"left " + LogQuote(path) + L": not one of the product's files");
    return true;
}

// Files first (each only as the installation left it), then the destination's own files put
// back and the folders deepest first, each only once empty; the installation's own last files
// (the uninstaller's copy, the lists, install.log) and a folder it made wait for the very end.
void UninstallPlan::AddManifestRemovals(const std::wstring& folder, const InstallationList& manifest, bool folderExisted,
                                        int line) {
    std::vector<std::wstring> folders;
    for (const InstallationListEntry& entry : manifest.entries) {
        if (entry.kind == "folder") folders.push_back(folder + L"\\" + entry.path);
        if (entry.kind != "file") continue;
        UninstallAction action;
        action.kind = ActionKind::ManifestFile;
        action.path = folder + L"\\" + entry.path;
        action.size = entry.size;
        action.time = entry.time;
        // The setup program itself writes the workspace choice into its copy after the manifest.
        action.checkStamp = !EqualsIgnoreCase(entry.path, L"Setup.ini");
        action.line = line;
        if (!IsLastFile(action.path, folder)) actions_.push_back(action);
    }
    for (const InstallationListEntry& entry : manifest.entries) {
        if (entry.kind != "kept") continue;
        UninstallAction action;
        action.kind = ActionKind::RestoreKept;
        action.path = folder + L"\\" + entry.path;
        action.restoreTo = folder + L"\\" + entry.original;
        action.line = line;
        actions_.push_back(action);
    }
    // Deepest first: a longer path is never the parent of a shorter one.
    std::sort(folders.begin(), folders.end(),
              [](const std::wstring& a, const std::wstring& b) { return a.size() > b.size(); });
    for (const std::wstring& path : folders) {
        UninstallAction action;
        action.kind = ActionKind::ProductFolder;
        action.path = path;
        action.line = line;
        actions_.push_back(action);
    }
    UninstallAction last;
    last.kind = ActionKind::InstalledFile;
    last.line = line;
    for (const std::wstring& name : LastFiles()) {
        last.path = folder + L"\\" + name;
        lastActions_.push_back(last);
    }
    // The folders made above it are install.log's "CreateDirectory" entries, each checked there.
    if (folderExisted) return;
    last.kind = ActionKind::ProductFolder;
    last.path = folder;
    lastActions_.push_back(last);
}

// The installed folder's last files, and the folder itself, wait until everything else is done.
void UninstallPlan::AddContentRemovals(const std::wstring& folder, const std::vector<ContentRemoval>& removals, int line) {
    for (const ContentRemoval& removal : removals) {
        UninstallAction action;
        action.kind = ActionFor(removal.kind);
        action.path = removal.path;
        action.line = line;
        const bool last = IsLastFile(removal.path, folder) || EqualsIgnoreCase(removal.path, folder);
        (last ? lastActions_ : actions_).push_back(action);
    }
}

// For a folder the installation made: its last files, then the folder with whatever is left.
void UninstallPlan::AddLastFiles(const std::wstring& folder, int line) {
    UninstallAction action;
    action.line = line;
    action.kind = ActionKind::InstalledFile;
    for (const std::wstring& name : LastFiles()) {
        action.path = folder + L"\\" + name;
        lastActions_.push_back(action);
    }
    action.kind = ActionKind::InstalledFolder;
    action.path = folder;
    lastActions_.push_back(action);
}

bool UninstallPlan::AddLogEntries(const UninstallPlanInput& input, const RemovalSafety& safety) {
    const std::vector<InstallLogEntry>& entries = input.log->entries;
    for (const InstallLogEntry& entry : entries) {
        if (entry.kind == LogEntryKind::Unknown)
            DiagnosticLog::Write(L"install.log line " + DecimalText(entry.line) + L" is of another kind, skipped: " +
                                 LogQuote(entry.text));
    }
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        switch (entry->kind) {
        case LogEntryKind::InstalledFile:
            // A given folder was planned already, and each of these entries names it.
            if (input.installedFolder.empty() && !AddInstalledFolder(entry->path, entry->line, input, safety)) return false;
            break;
        case LogEntryKind::RegistryValue: AddRegistryValue(*entry); break;
        case LogEntryKind::Shortcut: AddPathAction(ActionKind::Shortcut, entry->path, entry->line); break;
        case LogEntryKind::CreatedFolder: AddCreatedFolder(*entry, input, safety); break;
        case LogEntryKind::FolderNote:
        case LogEntryKind::FileNote:
        case LogEntryKind::Unknown: break;
        }
    }
    return true;
}

void UninstallPlan::AddCreatedFolder(const InstallLogEntry& entry, const UninstallPlanInput& input, const RemovalSafety& safety) {
    const std::wstring exact = ExactForm(entry.path, KnownFolder(input));
    ResolvedPath resolved = LoggedPathResolver::Resolve(exact);
    std::wstring reason;
    if (resolved.state == ResolvedPath::State::Found && !safety.IsSafeToRemoveRecursively(resolved.path, reason)) {
        DiagnosticLog::Write(L"install.log line " + DecimalText(entry.line) + L": the created folder " +
                             LogQuote(resolved.path) + L" is left, " + reason);
        return;
    }
    AddPathAction(ActionKind::CreatedFolder, exact, entry.line);
    // Created folders go once the installed folder (which may be one of them) is gone.
    createdFolders_.push_back(actions_.back());
    actions_.pop_back();
}

// The path is resolved now, but an unresolved one still becomes an action, whose state and note
// carry the result to the run.
void UninstallPlan::AddPathAction(ActionKind kind, const std::wstring& loggedPath, int line) {
    ResolvedPath resolved = LoggedPathResolver::Resolve(loggedPath);
    UninstallAction action;
    action.kind = kind;
    action.path = resolved.path;
    action.pathState = resolved.state;
    action.note = resolved.detail;
    action.line = line;
    actions_.push_back(action);
}

void UninstallPlan::AddRegistryValue(const InstallLogEntry& entry) {
    ResolvedPath resolved = RegistryCleaner::ResolveLoggedKey(entry.path);
    if (resolved.state == ResolvedPath::State::Found &&
        EqualsIgnoreCase(PathSyntax::ParentOf(resolved.path), SetupPlaces::kUninstallKeyParent)) {
        const std::wstring location = ReadMachineString(resolved.path, L"InstallLocation");
        if (!location.empty() && !BelongsHere(location)) {
            DiagnosticLog::Write(L"install.log line " + DecimalText(entry.line) + L": the uninstall entry HKLM\\" +
                                 resolved.path + L" names " + LogQuote(location) + L", not " + LogQuote(installedFolder_) +
                                 L": its value " + LogQuote(entry.valueName) + L" stays with that installation");
            return;
        }
    }
    UninstallAction action;
    action.kind = ActionKind::RegistryValue;
    action.path = resolved.path;
    action.valueName = entry.valueName;
    action.pathState = resolved.state;
    action.note = resolved.detail;
    action.line = entry.line;
    actions_.push_back(action);
}

void UninstallPlan::AddSetupKey() {
    switch (setupKey_.state) {
    case SetupKeyLookup::State::Found: {
        if (!BelongsHere(setupKey_.installedFolder)) break;  // logged with the shell extension
        UninstallAction action;
        action.kind = ActionKind::SetupKey;
        action.path = setupKey_.SetupKeyPath();
        actions_.push_back(action);
        break;
    }
    case SetupKeyLookup::State::None: break;
    case SetupKeyLookup::State::Ambiguous:
    case SetupKeyLookup::State::BadKeyName:
        gaps_.push_back(L"the setup key is not removed: " + setupKey_.detail);
        DiagnosticLog::Write(gaps_.back());
        break;
    }
}
