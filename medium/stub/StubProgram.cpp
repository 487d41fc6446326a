// Stands in for the programs a medium starts. It appends its exact command line to the
// journal named by TOLV_STUB_JOURNAL (UTF-8, one line each) and then behaves as the
// environment tells it, for the program's own file name N (upper case, without extension):
//   TOLV_STUB_EXIT_N=code   exit with this code (default 0)
//   TOLV_STUB_SLEEP_N=ms    wait this long first
// The same variables without _N apply to every name.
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

std::wstring ProgramName() {
    wchar_t path[MAX_PATH];
    DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring name(path, length);
    name = name.substr(name.rfind(L'\\') + 1);
    name = name.substr(0, name.rfind(L'.'));
    for (wchar_t& c : name) c = static_cast<wchar_t>(towupper(c));
    return name;
}

std::wstring Setting(const std::wstring& variable, const std::wstring& program) {
    std::wstring specific = Environment(variable + L"_" + program);
    return specific.empty() ? Environment(variable) : specific;
}

void AppendToJournal(const std::wstring& line) {
    std::wstring journal = Environment(L"TOLV_STUB_JOURNAL");
    if (journal.empty()) return;
    int size = WideCharToMultiByte(CP_UTF8, 0, line.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(size > 0 ? size - 1 : 0, '\0');
    if (size > 1) WideCharToMultiByte(CP_UTF8, 0, line.c_str(), -1, &bytes[0], size, nullptr, nullptr);
    bytes += "\n";
    HANDLE file = CreateFileW(journal.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}
}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    std::wstring program = ProgramName();
    AppendToJournal(GetCommandLineW());
    std::wstring sleep = Setting(L"TOLV_STUB_SLEEP", program);
    if (!sleep.empty()) Sleep(static_cast<DWORD>(_wtoi(sleep.c_str())));
    std::wstring code = Setting(L"TOLV_STUB_EXIT", program);
    return code.empty() ? 0 : _wtoi(code.c_str());
}
