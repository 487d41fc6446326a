/*
 * Collects up to two folders that the machine-wide keys name, keeps those where install.log is a
 * file, and compares them with a destination. Each question reads the keys again, so nothing is
 * cached between calls.
 */
#include "engine/ExistingInstallation.h"

#include "config/SetupConfig.h"
#include "engine/UninstallRegistration.h"
#include "framework/FileAttributes.h"
#include "framework/FolderIdentity.h"
#include "framework/Registry.h"
#include "framework/StringTools.h"

#include <windows.h>

#include <vector>

namespace {
bool HoldsInstallLog(const std::wstring& folder) { return FileAttributes::IsFile(folder + L"\\install.log"); }

// The folders the machine-wide keys name that still hold an installation.
std::vector<std::wstring> InstalledFolders() {
    std::vector<std::wstring> folders;
    const std::wstring named[] = {ReadMachineString(UninstallKeyName(), L"InstallLocation"),
                                  ReadMachineString(RemoveTrailingBackslashes(SetupRegistryKeyPath()), L"path")};
    // An empty value is dropped first: its test would look for \install.log at the root of the
    // current drive. Both values may name one folder, which is then listed twice without changing
    // either answer.
    for (const std::wstring& folder : named)
        if (!folder.empty() && HoldsInstallLog(folder)) folders.push_back(RemoveTrailingBackslashes(folder));
    return folders;
}
}  // namespace

std::wstring ExistingInstallation::FolderOtherThan(const std::wstring& destination) {
    for (const std::wstring& folder : InstalledFolders())
        if (!FolderIdentity::Same(folder, destination)) return folder;
    return std::wstring();
}

bool ExistingInstallation::IsIn(const std::wstring& destination) {
    for (const std::wstring& folder : InstalledFolders())
        if (FolderIdentity::Same(folder, destination)) return true;
    return false;
}
