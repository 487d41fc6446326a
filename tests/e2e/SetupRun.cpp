/*
 * Runs the two programs the tests depend on: WindowDriver.exe, which answers message boxes, and
 * Setup.exe from a private copy of the medium. The driver reports through a text file of key=value
 * lines, which is parsed back into a DriverResult. A Setup.exe run is started with a log path
 * inside its own folder and is ended by force when it outlasts its timeout, so no wait here is
 * open-ended.
 */
#include "SetupRun.h"

#include "WindowFinder.h"

namespace {
// Undoes the driver's escapes: \n and \r become line breaks, and a backslash before another
// character yields that character, so a\\b gives a\b. A backslash at the very end is kept.
std::wstring Unescape(const std::wstring& text) {
    std::wstring plain;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\\' && i + 1 < text.size()) {
            wchar_t next = text[++i];
            plain += next == L'n' ? L'\n' : next == L'r' ? L'\r' : next;
        } else {
            plain += text[i];
        }
    }
    return plain;
}
}  // namespace

DriverResult RunDriver(const std::wstring& arguments) {
    TempFolder scratch(L"driver");
    std::wstring out = scratch.File(L"out.txt");
    DriverResult result;
    result.exitCode = RunAndWait(Quote(BinFolder() + L"\\WindowDriver.exe") + L" --out " + Quote(out) + L" " + arguments, 60000);
    std::wstring printed = FromUtf8(ReadBytes(out));
    size_t start = 0;
    while (start < printed.size()) {
        size_t end = printed.find(L'\n', start);
        // The last line may lack its line break; it then runs to the end of the text, and start
        // moves past the size, which ends the loop.
        if (end == std::wstring::npos) end = printed.size();
        std::wstring line = printed.substr(start, end - start);
        if (line.rfind(L"caption=", 0) == 0) result.caption = Unescape(line.substr(8));
        if (line.rfind(L"text=", 0) == 0) result.text = Unescape(line.substr(5));
        start = end + 1;
    }
    return result;
}

DriverResult AnswerBox(DWORD processId, const wchar_t* button) {
    return RunDriver(L"--timeout 15000 --pid " + std::to_wstring(processId) + L" answer-box " + button);
}

SetupMedium::SetupMedium(const std::wstring& name) : folder_(L"e2e-" + name) {
    CopyFileW((MediumFolder() + L"\\Setup.exe").c_str(), SetupPath().c_str(), FALSE);
    CopyFileW((MediumFolder() + L"\\IntallerRes.dll").c_str(), folder_.File(L"IntallerRes.dll").c_str(), FALSE);
}

void SetupMedium::WriteSetupIni(const std::string& content) { WriteBytes(folder_.File(L"Setup.ini"), content); }

void SetupMedium::ReplaceResourceLibrary(const std::wstring& source) {
    CopyFileW(source.c_str(), folder_.File(L"IntallerRes.dll").c_str(), FALSE);
}

void SetupMedium::AddBrokenProgram(const std::wstring& relative) {
    std::wstring path = folder_.File(relative);
    // Makes one folder level only, so `relative` may name a file in at most one new folder.
    CreateDirectoryW(path.substr(0, path.rfind(L'\\')).c_str(), nullptr);
    WriteBytes(path, "not a program");
}

void SetupMedium::RemoveResourceLibrary() { DeleteFileW(folder_.File(L"IntallerRes.dll").c_str()); }

std::wstring SetupMedium::CommandLine(const std::wstring& arguments) const {
    return Quote(SetupPath()) + (arguments.empty() ? L"" : L" " + arguments) + L" LOG=" + Quote(LogPath());
}

DWORD SetupMedium::WaitForExit(DWORD timeoutMs) {
    if (!process_.Wait(timeoutMs)) {
        process_.Terminate();
        return ~0u;
    }
    return process_.ExitCode();
}

DWORD CancelWizardPages(ChildProcess& setup, DWORD timeoutMs) {
    WindowQuery page;
    page.caption = L"Tolvera 2019 Setup";
    page.className = L"#32770";
    page.processId = setup.Id();
    DWORD start = GetTickCount();
    // The wait is also the pause between two cancels. The window is looked up afresh each round,
    // which is how a page that follows the first gets its own cancel.
    while (!setup.Wait(300)) {
        if (GetTickCount() - start >= timeoutMs) {
            setup.Terminate();
            return ~0u;
        }
        // Posted, not sent: a busy Setup.exe cannot hold up this loop and its time limit.
        if (HWND window = WindowFinder::Find(page)) PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
    }
    return setup.ExitCode();
}
