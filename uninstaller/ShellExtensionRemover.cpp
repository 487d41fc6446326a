#include "uninstaller/ShellExtensionRemover.h"

#include "framework/DiagnosticLog.h"
#include "framework/ModulePath.h"
#include "framework/StringTools.h"
#include "framework/UniqueResource.h"
#include "uninstaller/TreeRemover.h"

#include <windows.h>
#include <vector>

std::wstring ShellExtensionRemover::DllPath(const std::wstring& commonFilesFolder, const std::wstring& company) {
    return commonFilesFolder + L"\\" + company + L"\\dwgthumb.dll";
}

bool ShellExtensionRemover::Unregister(const std::wstring& dllPath) {
    // By its full path, so no regsvr32.exe beside the uninstaller or in the current folder runs.
    const std::wstring program = SystemFolder() + L"\\regsvr32.exe";
    const std::wstring commandLine = L"\"" + program + L"\" /u /s \"" + dllPath + L"\"";
    std::vector<wchar_t> buffer(commandLine.begin(), commandLine.end());
    buffer.push_back(L'\0');
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(program.c_str(), buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started)) {
        DiagnosticLog::WriteError(L"cannot start " + commandLine, GetLastError());
        return false;
    }
    UniqueHandle process(started.hProcess);
    UniqueHandle thread(started.hThread);
    WaitForSingleObject(process.Get(), INFINITE);
    DWORD exitCode = 1;
    GetExitCodeProcess(process.Get(), &exitCode);
    DiagnosticLog::Write(commandLine + L" ended with exit code " + DecimalText(exitCode));
    return exitCode == 0;
}

RemovalOutcome ShellExtensionRemover::Remove(const std::wstring& dllPath) {
    DWORD attributes = GetFileAttributesW(dllPath.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        DiagnosticLog::Write(L"shell extension " + LogQuote(dllPath) + L" is not there");
        return RemovalOutcome::AlreadyGone;
    }
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) {
        DiagnosticLog::Write(L"shell extension " + LogQuote(dllPath) + L" is no plain file: left");
        return RemovalOutcome::Failed;
    }
    bool unregistered = Unregister(dllPath);
    // Deleted also when unregistering failed: a registration without its file does no harm,
    // the file without the product does; the failure still counts.
    RemovalOutcome outcome = TreeRemover::RemoveFile(dllPath);
    // A failed unregistering hides what became of the file: even Removed or Scheduled is returned
    // as Failed.
    return unregistered ? outcome : RemovalOutcome::Failed;
}
