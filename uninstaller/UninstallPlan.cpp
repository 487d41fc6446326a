#include "UninstallPlan.h"

#include "DiagnosticLog.h"
#include "PathSyntax.h"
#include "RegistryCleaner.h"
#include "ShellExtensionRemover.h"
#include "StringTools.h"

namespace {
std::wstring LineText(int line) { return line > 0 ? L"install.log line " + std::to_wstring(line) : L"the setup key"; }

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
        if (!EqualsIgnoreCase(PathSyntax::ParentOf(folder), commonFiles)) continue;
        std::wstring name = PathSyntax::NameOf(folder);
        if (!PathSyntax::IsPlainName(name, false, reason)) continue;
        if (!company.empty() && !EqualsIgnoreCase(company, name)) {
            DiagnosticLog::Write(L"install.log names two folders in the common files folder: " + LogQuote(company) + L" and " +
                                 LogQuote(name));
            return std::wstring();
        }
        company = name;
    }
    return company;
}

bool HasInstalledFileEntry(const InstallLogContent& log) {
    for (const InstallLogEntry& entry : log.entries)
        if (entry.kind == LogEntryKind::InstalledFile) return true;
    return false;
}

// Where the folder exists its real path is judged ('?' resolved); otherwise the path as written,
// with '?' allowed where it stood for a character outside the ANSI code page.
bool IsSafeInstalledFolder(const std::wstring& logged, const ResolvedPath& resolved, const std::wstring& programFolder,
                           const RemovalSafety& safety, std::wstring& reason) {
    if (resolved.state == ResolvedPath::State::Found) {
        if (!safety.IsSafeToRemoveRecursively(resolved.path, reason)) return false;
        if (PathSyntax::IsSameOrInside(RemovalSafety::Normalize(programFolder), RemovalSafety::Normalize(resolved.path))) {
            reason = L"it holds the uninstaller itself";
            return false;
        }
        return true;
    }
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
        plan.Refuse(L"install.log line " + std::to_wstring(log.refusedLine) + L" is not the setup program's: " + log.refusal +
                    L": " + LogQuote(log.refusedText));
        return plan;
    }
    DiagnosticLog::Write(L"install.log holds " + std::to_wstring(log.entries.size()) + L" entries; " + input.setupKey.detail);
    plan.AddShellExtension(input);
    if (!plan.AddSetupKeyFolder(input, safety) || !plan.AddLogEntries(input, safety)) return plan;
    plan.AddSetupKey();
    UninstallAction helpers;
    helpers.kind = ActionKind::HelperFiles;
    helpers.path = input.programFolder;
    plan.actions_.push_back(helpers);
    return plan;
}

void UninstallPlan::Refuse(const std::wstring& why) {
    refusal_ = why;
    actions_.clear();
    DiagnosticLog::Write(L"refused, nothing is removed: " + why);
}

void UninstallPlan::AddShellExtension(const UninstallPlanInput& input) {
    std::wstring company = input.setupKey.state == SetupKeyLookup::State::Found
                               ? input.setupKey.company
                               : CompanyFromCreatedFolders(*input.log, input.commonFilesFolder);
    if (company.empty() || input.commonFilesFolder.empty()) {
        DiagnosticLog::Write(L"the company is not known: no shell extension copy is looked for");
        return;
    }
    UninstallAction action;
    action.kind = ActionKind::ShellExtension;
    action.path = ShellExtensionRemover::DllPath(input.commonFilesFolder, company);
    actions_.push_back(action);
}

bool UninstallPlan::AddSetupKeyFolder(const UninstallPlanInput& input, const RemovalSafety& safety) {
    if (HasInstalledFileEntry(*input.log)) return true;  // install.log names the folder itself
    const SetupKeyLookup& key = input.setupKey;
    if (key.state != SetupKeyLookup::State::Found || key.installedFolder.empty()) {
        std::wstring why = key.state == SetupKeyLookup::State::Found ? L"the setup key has no \"path\" value" : key.detail;
        gaps_.push_back(L"the installed folder is not known: " + why);
        DiagnosticLog::Write(gaps_.back());
        return true;
    }
    return AddInstalledFolder(key.installedFolder, 0, input, safety);
}

bool UninstallPlan::AddInstalledFolder(const std::wstring& loggedFolder, int line, const UninstallPlanInput& input,
                                       const RemovalSafety& safety) {
    ResolvedPath resolved = LoggedPathResolver::Resolve(loggedFolder);
    std::wstring reason;
    const bool safe = IsSafeInstalledFolder(loggedFolder, resolved, input.programFolder, safety, reason);
    if (!safe) {
        Refuse(L"the installed folder " + LogQuote(loggedFolder) + L" (" + LineText(line) + L") must not be removed: " + reason);
        return false;
    }
    UninstallAction action;
    action.kind = ActionKind::InstalledFolder;
    action.path = resolved.path;
    action.pathState = resolved.state;
    action.note = resolved.detail;
    action.line = line;
    actions_.push_back(action);
    return true;
}

bool UninstallPlan::AddLogEntries(const UninstallPlanInput& input, const RemovalSafety& safety) {
    const std::vector<InstallLogEntry>& entries = input.log->entries;
    for (const InstallLogEntry& entry : entries) {
        if (entry.kind == LogEntryKind::Unknown)
            DiagnosticLog::Write(L"install.log line " + std::to_wstring(entry.line) + L" is of another kind, skipped: " +
                                 LogQuote(entry.text));
    }
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        switch (entry->kind) {
        case LogEntryKind::InstalledFile:
            if (!AddInstalledFolder(entry->path, entry->line, input, safety)) return false;
            break;
        case LogEntryKind::RegistryValue: AddRegistryValue(*entry); break;
        case LogEntryKind::Shortcut: AddPathAction(ActionKind::Shortcut, entry->path, entry->line); break;
        case LogEntryKind::CreatedFolder: AddCreatedFolder(*entry, safety); break;
        case LogEntryKind::FolderNote:
        case LogEntryKind::FileNote:
        case LogEntryKind::Unknown: break;
        }
    }
    return true;
}

void UninstallPlan::AddCreatedFolder(const InstallLogEntry& entry, const RemovalSafety& safety) {
    ResolvedPath resolved = LoggedPathResolver::Resolve(entry.path);
    std::wstring reason;
    if (resolved.state == ResolvedPath::State::Found && !safety.IsSafeToRemoveRecursively(resolved.path, reason)) {
        DiagnosticLog::Write(L"install.log line " + std::to_wstring(entry.line) + L": the created folder " +
                             LogQuote(resolved.path) + L" is left, " + reason);
        return;
    }
    AddPathAction(ActionKind::CreatedFolder, entry.path, entry.line);
}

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
