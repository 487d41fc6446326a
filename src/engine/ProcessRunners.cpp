#include "engine/ProcessRunners.h"

#include "config/SetupConfig.h"
#include "engine/ChildExitCodes.h"
#include "engine/ProgressMessages.h"
#include "framework/DiagnosticLog.h"
#include "framework/FileFind.h"
#include "framework/ModulePath.h"
#include "framework/StringTools.h"
#include "framework/UniqueResource.h"

#include <vector>

namespace {
constexpr size_t kCommandBufferUnits = 260;
// The product property list carries several names and a folder, so it gets a larger limit than the
// plain commands.
constexpr size_t kPropertyCommandBufferUnits = 1024;


bool FileExists(const std::wstring& path) {
    CFileFind finder;
    return finder.FindFile(path);
}

// The caller shows "File :'%s' does not exist!" where a person may see it.
void NoteMissingFile(const std::wstring& path, ChildExit* child) {
    DiagnosticLog::Write(L"program missing: " + LogQuote(path));
    if (child) child->missing = true;
}
}  // namespace

bool StartAndWait(const std::wstring& commandLine, bool hidden, size_t bufferUnits, const std::wstring& program,
                  DWORD* exitCode) {
    if (commandLine.size() + 1 > bufferUnits) {
        DiagnosticLog::Write(L"command line too long (" + DecimalText(commandLine.size()) + L" characters), not run: " +
                             LogQuote(commandLine));
        return false;
    }
    std::vector<wchar_t> buffer(commandLine.begin(), commandLine.end());
    buffer.resize(bufferUnits, L'\0');
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (hidden) {
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = SW_HIDE;
    }
    PROCESS_INFORMATION process{};
    DWORD started = GetTickCount();
    if (!CreateProcessW(program.empty() ? nullptr : program.c_str(), buffer.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process)) {
        DiagnosticLog::WriteError(L"cannot start " + LogQuote(commandLine), GetLastError());
        return false;
    }
    UniqueHandle processHandle(process.hProcess);
    UniqueHandle threadHandle(process.hThread);
    DiagnosticLog::Write(L"started " + LogQuote(commandLine));
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    DiagnosticLog::Write(L"ended with exit code " + DecimalText(code) + L" after " +
                         DecimalText(GetTickCount() - started) + L" ms");
    if (exitCode) *exitCode = code;
    return true;
}

namespace {
constexpr bool kHidden = true;
constexpr bool kDefaultWindow = false;

// Starts the child and waits; then hands its exit code to the caller that judges it, or keeps
// an error code as a warning for the caller that does not. name is what the log calls it.
bool RunChild(const std::wstring& commandLine, bool hidden, size_t bufferUnits, const std::wstring& program,
              const std::wstring& name, ChildExit* child) {
    DWORD exitCode = 0;
    // On false the ChildExit is left untouched, so callers may read its code only after a
    // successful return.
    if (!StartAndWait(commandLine, hidden, bufferUnits, program, &exitCode)) return false;
    if (AsksForRestart(exitCode)) NoteRestartRequest(name, exitCode);
    if (child) {
        child->ran = true;
        child->exitCode = exitCode;
    } else if (!IsSuccessExitCode(exitCode, SuccessRule::Standard)) {
        NoteChildWarning(name, exitCode);
    }
    return true;
}

// The runners that report progress and show box 2005 for a missing program.
int RunReportingProgress(const std::wstring& path, const std::wstring& tail, bool hidden, HWND page, ChildExit* child) {
    PostProgress(page, WM_INSTALL_STEP_BEGIN);
    if (!FileExists(path)) {
        NoteMissingFile(path, child);
        return 0;
    }
    if (!RunChild(L"\"" + path + L"\"" + tail, hidden, kCommandBufferUnits, L"", ChildName(path), child)) return 0;
    PostProgress(page, WM_INSTALL_STEP_DONE);
    return 1;
}

// Turns "en_US" into "en-US"; a name without underscores is unchanged.
std::wstring WithDashes(std::wstring language) {
    for (wchar_t& c : language)
        if (c == L'_') c = L'-';
    return language;
}
}  // namespace

void PostProgress(HWND page, UINT message) {
    // Without a window nothing is posted, which lets the same runners work for callers that have
    // no page. Posting does not wait for the page to handle the message.
    if (page) PostMessageW(page, message, 0, 0);
}

std::wstring QuoteArgument(const std::wstring& value) {
    // Backslashes count only before a double quote: there they are doubled, and the quote escaped.
    std::wstring quoted = L"\"";
    // Counts the backslashes held back until the next character shows whether they stand before a
    // quote. One backslash before a quote becomes three and then the quote; one before a letter
    // stays one.
    size_t backslashes = 0;
    for (wchar_t c : value) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        if (c == L'"') {
            quoted.append(backslashes * 2 + 1, L'\\');
        } else {
            quoted.append(backslashes, L'\\');
        }
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

std::wstring ProductPropertyList(const InstallRequest& request) {
    std::wstring productKey = ProductKeyName();
    if (productKey.empty()) productKey = L"Tolvera";
    return L" lang=" + WithDashes(request.language) + L" TARGETDIR=" +
           QuoteArgument(RemoveTrailingBackslashes(request.destination)) + L" PRODUCTNAME=" + QuoteArgument(ProductName) +
           L" VERSION=" + VERSION + L" PLATFORM=" + (request.install64BitBuild ? L"x64" : L"x86") + L" NUM=" +
           DecimalText(request.num) + L" WorkspaceName=" + (request.classicWorkspace ? L"0" : L"1") + L" COMPANYNAME=" +
           QuoteArgument(COMPANYNAME) + L" PRODUCTREG=" + QuoteArgument(productKey) + L" -q";
}

int RunPassivePackage(const std::wstring& path, HWND page, ChildExit* child) {
    return RunReportingProgress(path, L" -passive -norestart", kDefaultWindow, page, child);
}

int RunQuietRedist(const std::wstring& path, HWND page, ChildExit* child) {
    return RunReportingProgress(path, L" -q -norestart", kHidden, page, child);
}

int RunPackageWithArgs(HWND page, const std::wstring& path, const std::wstring& arguments, ChildExit* child) {
    return RunReportingProgress(path, arguments, kDefaultWindow, page, child);
}

int RunWithProductProperties(const std::wstring& path, HWND, ChildExit* child) {
    return RunWithProductProperties(CurrentInstallRequest(false, false), path, child);
}

// The destination is passed without trailing backslashes; the request itself is not changed.
int RunWithProductProperties(const InstallRequest& request, const std::wstring& path, ChildExit* child) {
    if (!FileExists(path)) {
        NoteMissingFile(path, child);
        return 0;
    }
    return RunChild(L"\"" + path + L"\"" + ProductPropertyList(request), kHidden, kPropertyCommandBufferUnits, L"",
                    ChildName(path), child)
               ? 1
               : 0;
}

// A missing program counts as done and returns 1, whereas RunWithProductProperties shows a box and
// returns 0. Only a child that could not be started gives 0 here.
int RunHiddenCommand(const std::wstring& path, const std::wstring& arguments, ChildExit* child) {
    if (!FileExists(path)) {
        DiagnosticLog::Write(L"not present, skipped: " + LogQuote(path));
        return 1;
    }
    // The arguments tell the product's commands apart (-Regserver, -UnRegserver).
    return RunChild(L"\"" + path + L"\"" + arguments, kHidden, kCommandBufferUnits, L"", ChildName(path) + arguments, child)
               ? 1
               : 0;
}

int RegisterServerDll(const std::wstring& dllPath, ChildExit* child) {
    if (!FileExists(dllPath)) {
        DiagnosticLog::Write(L"not present, not registered: " + LogQuote(dllPath));
        return 1;
    }
    // The program is given by its full path in the system folder, so a regsvr32.exe in the setup
    // or current folder can never be the one that runs; the command line stays the usual one.
    std::wstring regsvr32 = SystemFolder() + L"\\regsvr32.exe";
    // With the program given separately, the leading "regsvr32" is just the first argument the
    // child sees and does not choose the file. The -s switch suppresses its message boxes, so a
    // failure shows only in the exit code.
    return RunChild(L"regsvr32 \"" + dllPath + L"\" -s", kDefaultWindow, kCommandBufferUnits, regsvr32,
                    L"regsvr32 " + ChildName(dllPath), child)
               ? 1
               : 0;
}
