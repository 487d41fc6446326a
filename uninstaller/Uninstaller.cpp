#include "uninstaller/Uninstaller.h"

#include "framework/DiagnosticLog.h"
#include "framework/FileAttributes.h"
#include "framework/StringTools.h"
#include "framework/FileLinks.h"
#include "framework/InstallationList.h"
#include "uninstaller/HelperFiles.h"
#include "uninstaller/RegistryCleaner.h"
#include "uninstaller/ShellExtensionRemover.h"
#include "uninstaller/TreeRemover.h"

namespace {
const wchar_t* KindName(ActionKind kind) {
    switch (kind) {
    case ActionKind::ShellExtension: return L"shell extension";
    case ActionKind::InstalledFolder: return L"installed folder";
    case ActionKind::InstalledFile: return L"installed file";
    case ActionKind::InstalledSubfolder: return L"installed subfolder";
    case ActionKind::ManifestFile: return L"installed file";
    case ActionKind::RestoreKept: return L"kept file of the folder's own";
    case ActionKind::ProductFolder: return L"product folder";
    case ActionKind::RegistryValue: return L"registry value";
    case ActionKind::Shortcut: return L"shortcut";
    case ActionKind::CreatedFolder: return L"created folder";
    case ActionKind::SetupKey: return L"setup key";
    case ActionKind::HelperFiles: return L"helper files";
    }
    return L"?";
}

const wchar_t* OutcomeName(RemovalOutcome outcome) {
    switch (outcome) {
    case RemovalOutcome::Removed: return L"removed";
    case RemovalOutcome::AlreadyGone: return L"already gone";
    case RemovalOutcome::LeftNotEmpty: return L"left, not empty";
    case RemovalOutcome::LeftChanged: return L"left, not the installation's as it was";
    case RemovalOutcome::Scheduled: return L"NOT removed, scheduled for the next restart";
    case RemovalOutcome::Failed: return L"NOT removed";
    }
    return L"?";
}

// A created folder that still holds something, a link or a file changed since the installation
// is left on purpose, and a file in use goes at the next restart: the run still succeeds.
bool CountsAsDone(RemovalOutcome outcome) {
    return IsGone(outcome) || outcome == RemovalOutcome::LeftNotEmpty || outcome == RemovalOutcome::LeftChanged ||
           outcome == RemovalOutcome::Scheduled;
}
}  // namespace

// Serves both the progress display and the log. The "HKLM\" prefix is for the reader only: the
// registry calls below get action.path without it.
std::wstring Uninstaller::Subject(const UninstallAction& action) {
    switch (action.kind) {
    case ActionKind::RegistryValue: return L"HKLM\\" + action.path + L", value " + action.valueName;
    case ActionKind::SetupKey: return L"HKLM\\" + action.path;
    case ActionKind::HelperFiles: return action.path + L"\\install.log";
    default: return action.path;
    }
}

bool Uninstaller::Run(const UninstallPlan& plan) {
    if (plan.Refused()) return false;
    bool complete = plan.KnownGaps().empty();
    const std::vector<UninstallAction>& actions = plan.Actions();
    for (size_t i = 0; i < actions.size(); ++i) {
        const UninstallAction& action = actions[i];
        if (progress_) progress_->BeginAction(Subject(action), i, actions.size());
        RemovalOutcome outcome = Carry(action, plan);
        std::wstring origin = action.line > 0 ? L" (install.log line " + DecimalText(action.line) + L")" : L"";
        DiagnosticLog::Write(std::wstring(KindName(action.kind)) + L" " + LogQuote(Subject(action)) + origin + L": " +
                             OutcomeName(outcome));
        complete = CountsAsDone(outcome) && complete;
        restartNeeded_ = restartNeeded_ || outcome == RemovalOutcome::Scheduled;
    }
    if (progress_) progress_->Finish();
    return complete;
}

RemovalOutcome Uninstaller::Carry(const UninstallAction& action, const UninstallPlan& plan) {
    switch (action.kind) {
    case ActionKind::ShellExtension: return ShellExtensionRemover::Remove(action.path);
    case ActionKind::ManifestFile: return RemoveManifestFile(action);
    case ActionKind::RestoreKept: return PutBack(action);
    case ActionKind::InstalledFolder:
    case ActionKind::InstalledFile:
    case ActionKind::InstalledSubfolder:
    case ActionKind::ProductFolder:
    case ActionKind::Shortcut:
    case ActionKind::CreatedFolder: return RemovePath(action);
    case ActionKind::RegistryValue:
        if (action.pathState == ResolvedPath::State::Found) return RegistryCleaner::DeleteValue(action.path, action.valueName);
        DiagnosticLog::Write(L"key " + LogQuote(action.path) + L": " + action.note);
        return action.pathState == ResolvedPath::State::Missing ? RemovalOutcome::AlreadyGone : RemovalOutcome::Failed;
    case ActionKind::SetupKey: return RemoveSetupKey(plan.SetupKey());
    case ActionKind::HelperFiles: return HelperFiles::Remove(action.path) ? RemovalOutcome::Removed : RemovalOutcome::Failed;
    }
    return RemovalOutcome::Failed;
}

RemovalOutcome Uninstaller::RemovePath(const UninstallAction& action) {
    if (action.pathState != ResolvedPath::State::Found) {
        DiagnosticLog::Write(LogQuote(action.path) + L": " + action.note);
        if (action.pathState == ResolvedPath::State::Missing) return RemovalOutcome::AlreadyGone;
        // Several real names fit the logged one: none of them is removed.
        return action.kind == ActionKind::CreatedFolder ? RemovalOutcome::LeftNotEmpty : RemovalOutcome::Failed;
    }
    switch (action.kind) {
    case ActionKind::InstalledFolder:
        if (action.keepsLastFiles) return TreeRemover::RemoveTreeKeeping(action.path, UninstallPlan::LastFiles());
        return TreeRemover::RemoveTree(action.path);
    case ActionKind::InstalledSubfolder: return TreeRemover::RemoveTree(action.path);
    case ActionKind::InstalledFile:
    case ActionKind::Shortcut: return TreeRemover::RemoveFile(action.path);
    default: return TreeRemover::RemoveEmptyFolder(action.path);
    }
}

RemovalOutcome Uninstaller::RemoveSetupKey(const SetupKeyLookup& key) {
    RemovalOutcome outcome = RegistryCleaner::DeleteTree(key.SetupKeyPath());
    // While the setup key still exists its parents cannot be empty, so they are not tried.
    if (!IsGone(outcome)) return outcome;
    // The product and company keys go only when nothing else of the company is left in them.
    for (const std::wstring& parent : {key.ProductKeyPath(), key.CompanyKeyPath()}) {
        // Product key first, since a company key that still holds it is not empty. A parent that
        // is left because it has other content does not change the result; only a failure does.
        if (RegistryCleaner::DeleteKeyIfEmpty(parent) == RemovalOutcome::Failed) return RemovalOutcome::Failed;
    }
    return outcome;
}

RemovalOutcome Uninstaller::RemoveManifestFile(const UninstallAction& action) {
    const DWORD attributes = GetFileAttributesW(action.path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return TreeRemover::RemoveFile(action.path);
    // Residue is better than a lost file: what is no longer as the installation left it stays.
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) || FileLinks::IsLink(action.path)) {
        DiagnosticLog::Write(L"left " + LogQuote(action.path) + L": it is a link now, not the file the installation wrote");
        return RemovalOutcome::LeftChanged;
    }
    ULONGLONG size = 0;
    ULONGLONG time = 0;
    if (action.checkStamp && InstallationList::ReadStamp(action.path, size, time) && (size != action.size || time != action.time)) {
        DiagnosticLog::Write(L"left " + LogQuote(action.path) + L": changed since the installation (size " +
                             DecimalText(size) + L", was " + DecimalText(action.size) + L")");
        return RemovalOutcome::LeftChanged;
    }
    return TreeRemover::RemoveFile(action.path);
}

RemovalOutcome Uninstaller::PutBack(const UninstallAction& action) {
    if (!FileAttributes::Exists(action.path)) return RemovalOutcome::AlreadyGone;
    if (FileAttributes::Exists(action.restoreTo)) {
        DiagnosticLog::Write(L"left " + LogQuote(action.path) + L": " + LogQuote(action.restoreTo) +
                             L" is there again, it is not put back over it");
        return RemovalOutcome::LeftChanged;
    }
    if (!MoveFileExW(action.path.c_str(), action.restoreTo.c_str(), MOVEFILE_WRITE_THROUGH)) {
        DiagnosticLog::WriteError(L"cannot put " + LogQuote(action.path) + L" back as " + LogQuote(action.restoreTo),
                                  GetLastError());
        return RemovalOutcome::Failed;
    }
    DiagnosticLog::Write(L"put back " + LogQuote(action.restoreTo) + L" as it was before the installation");
    return RemovalOutcome::Removed;
}
