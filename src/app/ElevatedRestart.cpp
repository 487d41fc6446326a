/*
 * Decides whether start-up goes on, restarts elevated or refuses, and carries out the restart.
 * Decide works only on the answers it is given, among them whether this is a restarted copy, which
 * IsRestartedCopy finds by comparing the parent's program file with its own. Run blocks until the
 * elevated copy ends; its return value tells whether exitCode_ or error_ was set.
 */
#include "app/ElevatedRestart.h"

#include "framework/ModulePath.h"
#include "framework/UniqueResource.h"
#include "texts/ExitCodes.h"

#include <shellapi.h>
#include <tlhelp32.h>

namespace {
DWORD ParentProcessId() {
    UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    // CreateToolhelp32Snapshot reports failure with INVALID_HANDLE_VALUE, so a test for null alone
    // would miss it.
    if (!snapshot || snapshot.Get() == INVALID_HANDLE_VALUE) {
        snapshot.Release();
        return 0;
    }
    const DWORD self = GetCurrentProcessId();
    PROCESSENTRY32W entry{};
    // Process32FirstW fails unless the size is set beforehand.
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more; more = Process32NextW(snapshot.Get(), &entry))
        if (entry.th32ProcessID == self) return entry.th32ParentProcessID;
    return 0;
}

std::wstring ProcessImagePath(DWORD processId) {
    UniqueHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (!process) return std::wstring();
    wchar_t path[MAX_PATH] = L"";
    // Goes in as the buffer size and comes back as the length without the terminator. A path that
    // does not fit gives an empty string, which IsRestartedCopy takes as "no".
    DWORD length = MAX_PATH;
    if (!QueryFullProcessImageNameW(process.Get(), 0, path, &length)) return std::wstring();
    return std::wstring(path, length);
}
}  // namespace

AdministratorVerdict ElevatedRestart::Decide(int runAsAdministrator, int nonElevatedAdministrator, bool quiet,
                                             bool restartedCopy) {
    if (runAsAdministrator) return AdministratorVerdict::Proceed;
    // An unattended run has nobody to answer the prompt.
    if (nonElevatedAdministrator && !quiet && !restartedCopy) return AdministratorVerdict::RestartElevated;
    return AdministratorVerdict::Refuse;
}

int ElevatedRestart::ExitCodeWhenNotStarted(DWORD error) {
    return error == ERROR_CANCELLED ? kExitUserCancelled : kExitFatalFailure;
}

bool ElevatedRestart::IsRestartedCopy() {
    DWORD parent = ParentProcessId();
    if (parent == 0) return false;
    std::wstring parentImage = ProcessImagePath(parent);
    return !parentImage.empty() && CompareStringOrdinal(parentImage.c_str(), -1, ModuleFilePath().c_str(), -1, TRUE) == CSTR_EQUAL;
}

bool ElevatedRestart::Run(const std::wstring& parameters) {
    const std::wstring program = ModuleFilePath();
    SHELLEXECUTEINFOW execute{};
    execute.cbSize = sizeof execute;
    // Without this flag hProcess stays null, and there would be nothing to wait for or to read the
    // exit code from.
    execute.fMask = SEE_MASK_NOCLOSEPROCESS;
    execute.lpVerb = L"runas";
    execute.lpFile = program.c_str();
    execute.lpParameters = parameters.c_str();
    execute.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&execute)) {
        error_ = GetLastError();
        return false;
    }
    UniqueHandle process(execute.hProcess);
    if (!process) {
        // Started through a running program that handed the request on: nothing to wait for.
        error_ = ERROR_INVALID_HANDLE;
        return false;
    }
    // The wait has to come first: a process still running would report STILL_ACTIVE as its code.
    WaitForSingleObject(process.Get(), INFINITE);
    DWORD code = 0;
    if (!GetExitCodeProcess(process.Get(), &code)) {
        error_ = GetLastError();
        return false;
    }
    exitCode_ = code;
    return true;
}
