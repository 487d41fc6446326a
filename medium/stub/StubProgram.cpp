// Stands in for the programs a medium starts. It appends its exact command line to the
// journal named by TOLV_STUB_JOURNAL (UTF-8, one line each) and then behaves as the
// environment tells it, for the program's own file name N (upper case, without extension):
//   TOLV_STUB_EXIT_N=code   exit with this code (default 0)
//   TOLV_STUB_SLEEP_N=ms    wait this long first
// The same variables without _N apply to every name. How the starter asked for the window to be
// shown (its STARTUPINFO's dwFlags and wShowWindow) goes, as "name.exe flags=0x1 show=0", into
// the journal named by TOLV_STUB_WINDOW_JOURNAL.
// A sub-installer (a folder payload\<own name>\ beside the program) installs its payload,
// unless it is told to fail: a failing installer installs nothing. See PayloadInstaller.h.
#include "CommandJournal.h"
#include "PayloadInstaller.h"

#include <windows.h>

#include <cwchar>
#include <cwctype>
#include <string>

namespace {
std::wstring Environment(const std::wstring& name) {
    wchar_t value[512];
    DWORD length = GetEnvironmentVariableW(name.c_str(), value, 512);
    return length > 0 && length < 512 ? std::wstring(value, length) : std::wstring();
}

std::wstring ProgramPath() {
    wchar_t path[MAX_PATH];
    DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::wstring(path, length);
}

std::wstring FolderOf(const std::wstring& path) { return path.substr(0, path.rfind(L'\\')); }

std::wstring FileNameWithoutExtension(const std::wstring& path) {
    std::wstring name = path.substr(path.rfind(L'\\') + 1);
    return name.substr(0, name.rfind(L'.'));
}

std::wstring UpperCase(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(towupper(c));
    return text;
}

std::wstring Setting(const std::wstring& variable, const std::wstring& program) {
    std::wstring specific = Environment(variable + L"_" + program);
    return specific.empty() ? Environment(variable) : specific;
}

std::wstring WindowStateLine(const std::wstring& path) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    wchar_t state[64];
    swprintf(state, 64, L" flags=0x%lX show=%u", static_cast<unsigned long>(startup.dwFlags), startup.wShowWindow);
    return path.substr(path.rfind(L'\\') + 1) + state;
}

bool IsSuccess(DWORD exitCode) { return exitCode == ERROR_SUCCESS || exitCode == ERROR_SUCCESS_REBOOT_REQUIRED; }
}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    std::wstring path = ProgramPath();
    std::wstring name = FileNameWithoutExtension(path);
    std::wstring program = UpperCase(name);
    CommandJournal::Append(GetCommandLineW());
    CommandJournal::AppendTo(L"TOLV_STUB_WINDOW_JOURNAL", WindowStateLine(path));
    std::wstring sleep = Setting(L"TOLV_STUB_SLEEP", program);
    if (!sleep.empty()) Sleep(static_cast<DWORD>(_wtoi(sleep.c_str())));
    std::wstring code = Setting(L"TOLV_STUB_EXIT", program);
    DWORD exitCode = code.empty() ? ERROR_SUCCESS : static_cast<DWORD>(_wtoi(code.c_str()));

    PayloadInstaller installer(FolderOf(path), name);
    if (installer.HasPayload() && IsSuccess(exitCode)) {
        DWORD installed = installer.Install(GetCommandLineW());
        if (installed != ERROR_SUCCESS) return static_cast<int>(installed);
    }
    return static_cast<int>(exitCode);
}
