#include "engine/UninstallerHandOver.h"

#include "engine/ProcessRunners.h"
#include "framework/DiagnosticLog.h"
#include "framework/StringTools.h"
#include "framework/UniqueResource.h"
#include "texts/ExitCodes.h"

#include <shellapi.h>

bool UninstallerHandOver::CopyBeside(const std::wstring& from, const std::wstring& to) {
    if (CopyFileW(from.c_str(), to.c_str(), FALSE)) return true;
    DiagnosticLog::WriteError(L"copy " + LogQuote(from) + L" to " + LogQuote(to) + L" failed", GetLastError());
    return false;
}

std::wstring UninstallerHandOver::Parameters(const wchar_t* mode, const std::wstring& folder) {
    return std::wstring(mode) + L" " + QuoteArgument(L"TARGETDIR=" + folder);
}

UninstallerHandOver::Outcome UninstallerHandOver::Start(const std::wstring& program, const std::wstring& parameters, bool wait,
                                                        const wchar_t* waitedFor, DWORD& exitCode) {
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_FLAG_NO_UI | (wait ? SEE_MASK_NOCLOSEPROCESS : 0);
    info.lpVerb = L"open";
    info.lpFile = program.c_str();
    info.lpParameters = parameters.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&info)) {
        DiagnosticLog::WriteError(L"uninstaller " + LogQuote(program) + L" not started", GetLastError());
        return Outcome::NotStarted;
    }
    UniqueHandle process(info.hProcess);
    DiagnosticLog::Write(L"uninstaller " + LogQuote(program) + L" started with " + LogQuote(parameters));
    if (!wait || !process) return Outcome::Started;

    const DWORD started = GetTickCount();
    WaitForSingleObject(process.Get(), INFINITE);
    if (!GetExitCodeProcess(process.Get(), &exitCode)) exitCode = kExitFatalFailure;
    DiagnosticLog::Write(std::wstring(waitedFor) + L" ended with exit code " + DecimalText(exitCode) + L" after " +
                         DecimalText(GetTickCount() - started) + L" ms");
    return Outcome::Ended;
}
