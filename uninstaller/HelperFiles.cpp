#include "uninstaller/HelperFiles.h"

#include "framework/DiagnosticLog.h"
#include "framework/ModulePath.h"
#include "framework/PathSyntax.h"
#include "framework/RemovalSafety.h"
#include "framework/StringTools.h"
#include "framework/TemporaryFolder.h"
#include "texts/LocalizedText.h"
#include "uninstaller/TreeRemover.h"

#include <windows.h>

bool HelperFiles::RunsFromTemporaryFolder(const std::wstring& programFolder) {
    const std::wstring temp = TemporaryFolderPath();
    if (temp.empty()) return false;
    return EqualsIgnoreCase(RemovalSafety::Normalize(temp + L"\\"), RemovalSafety::Normalize(programFolder));
}

bool HelperFiles::Remove(const std::wstring& programFolder) {
    bool gone = IsGone(TreeRemover::RemoveFile(programFolder + L"\\install.log"));
    if (!RunsFromTemporaryFolder(programFolder)) {
        DiagnosticLog::Write(L"not run from the temporary folder: only install.log beside the program is removed");
        return gone;
    }
    // The texts were read at the start; the library must be free before it can be deleted.
    if (TextModule) {
        FreeLibrary(TextModule);
        TextModule = nullptr;
    }
    gone = IsGone(TreeRemover::RemoveFile(programFolder + L"\\IntallerRes.dll")) && gone;
    const std::wstring self = ModuleFilePath();
    if (!MoveFileExW(self.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT)) {
        DiagnosticLog::WriteError(L"cannot schedule " + LogQuote(self) + L" for removal", GetLastError());
        return false;
    }
    DiagnosticLog::Write(LogQuote(self) + L" is removed at the next restart");
    return gone;
}
