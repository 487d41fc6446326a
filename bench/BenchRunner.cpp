// BenchRunner.exe: the timing half of the quiet-install benchmark, run inside Wine.
//   BenchRunner time COMMAND...            runs the command, waits, prints elapsed_ms= and exit=
//   BenchRunner replay JOURNAL MSI DLL     the bare loop: starts and waits for every command line of
//                                          the journal, installs MSI in-process and registers DLL,
//                                          the same work the quiet install did, without the engine
#include <windows.h>
#include <msi.h>

#include "framework/StringTools.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {
// Scales the performance counter to milliseconds. The origin is arbitrary, so only the difference
// of two calls means anything: at a frequency of 10,000,000, a counter of 25,000,000 gives 2500.0.
double Now() {
    LARGE_INTEGER frequency, counter;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    return 1000.0 * static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Returns the child's exit code, or ~0u when it could not be started; a child that itself exits
// with 0xFFFFFFFF looks the same. With a null program, Windows takes the executable from the first
// word of the command line. The string is taken by value because CreateProcessW may write into the
// buffer it is given.
DWORD StartAndWait(std::wstring commandLine, const wchar_t* program = nullptr) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    commandLine.push_back(L'\0');
    if (!CreateProcessW(program, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return ~0u;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

// The whole file is collected before decoding, since a 4096-byte chunk can end in the middle of a
// UTF-8 sequence. A file that cannot be opened gives an empty list.
std::vector<std::wstring> JournalLines(const wchar_t* path) {
    std::vector<std::wstring> lines;
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return lines;
    std::string bytes;
    char chunk[4096];
    DWORD read = 0;
    while (ReadFile(file, chunk, sizeof chunk, &read, nullptr) && read) bytes.append(chunk, read);
    CloseHandle(file);
    size_t start = 0;
    // Only text closed by a newline counts: "a\n\nb\nc" yields "a" and "b", skipping the empty
    // line and leaving out the unfinished "c".
    for (size_t end; (end = bytes.find('\n', start)) != std::string::npos; start = end + 1) {
        std::wstring wide = FromUtf8(bytes.substr(start, end - start));
        if (!wide.empty()) lines.push_back(wide);
    }
    return lines;
}

// Reading the journal and finding the system directory happen before the clock starts, so they are
// not timed. Exit codes of the children are ignored, and children= counts the journal's lines,
// without regsvr32.
int Replay(const wchar_t* journal, const wchar_t* package, const wchar_t* dll) {
    std::vector<std::wstring> lines = JournalLines(journal);
    wchar_t system[MAX_PATH];
    GetSystemDirectoryW(system, MAX_PATH);
    double start = Now();
    for (const std::wstring& line : lines) StartAndWait(line);
    // The UI level holds for the whole process and must be set before the install, which would
    // otherwise show its own dialogs.
    MsiSetInternalUI(INSTALLUILEVEL_NONE, nullptr);
    UINT msi = MsiInstallProductW(package, nullptr);
    StartAndWait(L"regsvr32 \"" + std::wstring(dll) + L"\" -s", (std::wstring(system) + L"\\regsvr32.exe").c_str());
    wprintf(L"elapsed_ms=%.1f children=%u msi=%u\n", Now() - start, static_cast<unsigned>(lines.size()), msi);
    return 0;
}
}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc >= 3 && std::wstring(argv[1]) == L"time") {
        std::wstring commandLine = GetCommandLineW();
        // Cuts the raw command line instead of joining argv, which has already lost the quotes. In
        // "BenchRunner time foo /q" the match is at 11, so the command starts at 17: "foo /q".
        commandLine = commandLine.substr(commandLine.find(L" time ") + 6);
        double start = Now();
        DWORD code = StartAndWait(commandLine);
        wprintf(L"elapsed_ms=%.1f exit=%lu\n", Now() - start, code);
        // The child's result is reported only as exit=; this program returns 0 even when the
        // command failed.
        return 0;
    }
    if (argc == 5 && std::wstring(argv[1]) == L"replay") return Replay(argv[2], argv[3], argv[4]);
    fwprintf(stderr, L"usage: BenchRunner time COMMAND... | replay JOURNAL MSI DLL\n");
    return 2;
}
