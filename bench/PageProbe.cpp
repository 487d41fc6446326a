// PageProbe.exe: the Windows half of the start-up and responsiveness benchmarks, run inside Wine.
//   PageProbe startup [--timeout MS] [--with ID]... CAPTION COMMAND...
//       starts COMMAND and polls every millisecond for a visible top-level dialog (#32770) of it
//       with exactly CAPTION (and the controls --with), then closes the program. Prints
//         startup_ms=N                   the dialog became visible N ms after the start, or
//         no_window=ended exit=CODE      the program ended first
//         no_window=box text=TEXT        it showed a message box instead (closed)
//         no_window=timeout              nothing within MS (default 30000)
//   PageProbe responsiveness [--timeout MS] [--manual] CAPTION COMMAND...
//       starts COMMAND; unless --manual, ticks the licence (control 1037) and presses install-now
//       (1018) on the welcome page; waits up to MS (default 120000) for the progress page (the
//       dialog with control 1013) and sends it WM_NULL every 100 ms (SendMessageTimeout,
//       SMTO_ABORTIFHUNG, 1000 ms) until it is gone. Prints rtt_ms= for every round trip, then
//       samples=, median_ms=, max_ms=, unanswered= and result=PASS or FAIL (every answer within
//       50 ms), and the program's exit= code. Without a progress page: no_window=... as above.
// The program is closed at the end (Cancel, then Close on what follows, terminated after 3 s).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {
constexpr int kMessageBoxTextId = 0xFFFF;
constexpr int kLicenceTickId = 1037;
constexpr int kInstallNowId = 1018;
constexpr int kProgressBarId = 1013;
constexpr DWORD kSampleIntervalMs = 100;
constexpr UINT kRoundTripLimitMs = 1000;
constexpr double kAnswerGoalMs = 50.0;

double Now() {
    LARGE_INTEGER frequency, counter;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    return 1000.0 * static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

std::wstring WindowText(HWND window) {
    wchar_t text[512] = L"";
    GetWindowTextW(window, text, 512);
    return text;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = L"";
    GetClassNameW(window, name, 64);
    return name;
}

// One line of UTF-8 output; line breaks in texts as \n.
void Print(const std::wstring& line) {
    std::wstring escaped;
    for (wchar_t c : line) {
        if (c == L'\n') escaped += L"\\n";
        else if (c != L'\r') escaped += c;
    }
    escaped += L'\n';
    int size = WideCharToMultiByte(CP_UTF8, 0, escaped.data(), static_cast<int>(escaped.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, escaped.data(), static_cast<int>(escaped.size()), &bytes[0], size, nullptr, nullptr);
    fwrite(bytes.data(), 1, bytes.size(), stdout);
    fflush(stdout);
}

std::wstring Milliseconds(double ms) {
    wchar_t text[32];
    swprintf(text, 32, L"%.1f", ms);
    return text;
}

// A page of the program: a dialog with exactly this caption and these controls.
struct Query {
    std::wstring caption;
    std::vector<int> withControls;
};

// A message box: a dialog with the text control, and besides it only the standard buttons
// (IDOK to IDCONTINUE) and the icon (20 on Windows, 1088 on Wine). A page also has controls of
// its own, even where its static texts share the text control's ID.
BOOL CALLBACK CheckBoxControl(HWND child, LPARAM context) {
    int id = GetDlgCtrlID(child);
    if (id <= IDCONTINUE || id == 20 || id == 1088 || id == kMessageBoxTextId) return TRUE;
    *reinterpret_cast<bool*>(context) = false;
    return FALSE;
}

bool IsMessageBox(HWND window) {
    if (ClassOf(window) != L"#32770" || !GetDlgItem(window, kMessageBoxTextId)) return false;
    bool onlyBoxControls = true;
    EnumChildWindows(window, CheckBoxControl, reinterpret_cast<LPARAM>(&onlyBoxControls));
    return onlyBoxControls;
}

struct ProcessWindows {
    DWORD processId;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectWindow(HWND window, LPARAM context) {
    auto* windows = reinterpret_cast<ProcessWindows*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == windows->processId && IsWindowVisible(window)) windows->found.push_back(window);
    return TRUE;
}

// The visible top-level windows of the process.
std::vector<HWND> WindowsOf(DWORD processId) {
    ProcessWindows windows{processId, {}};
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&windows));
    return windows.found;
}

bool Matches(HWND window, const Query& query) {
    if (ClassOf(window) != L"#32770" || WindowText(window) != query.caption) return false;
    for (int id : query.withControls)
        if (!GetDlgItem(window, id)) return false;
    return true;
}

class Program {
public:
    bool Start(const std::wstring& commandLine) {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        std::wstring line = commandLine;
        line.push_back(L'\0');
        started_ = Now();
        if (!CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process_)) return false;
        CloseHandle(process_.hThread);
        return true;
    }
    ~Program() {
        if (process_.hProcess) CloseHandle(process_.hProcess);
    }

    DWORD Id() const { return process_.dwProcessId; }
    bool IsOfProgram(HWND window) const {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        return owner == process_.dwProcessId;
    }
    double SinceStart() const { return Now() - started_; }
    bool Ended() const { return WaitForSingleObject(process_.hProcess, 0) == WAIT_OBJECT_0; }
    DWORD ExitCode() const {
        DWORD code = 0;
        GetExitCodeProcess(process_.hProcess, &code);
        return code;
    }

    // What a waiting loop saw besides the window it wanted.
    enum class Outcome { Found, Ended, Box, Timeout };

    // Polls every millisecond for a window that matches: the search by class and caption is one
    // request to the window system, so the poll hardly slows the program it waits for. Every
    // 100 ms all windows of the program are looked at: a message box of it ends the wait.
    Outcome WaitFor(const Query& query, DWORD timeoutMs, HWND& found, std::wstring& boxText) {
        double deadline = Now() + timeoutMs;
        for (unsigned poll = 0;; ++poll) {
            HWND window = nullptr;
            while ((window = FindWindowExW(nullptr, window, L"#32770", query.caption.c_str())) != nullptr) {
                if (IsOfProgram(window) && IsWindowVisible(window) && Matches(window, query)) {
                    found = window;
                    return Outcome::Found;
                }
            }
            if (poll % 100 == 0) {
                for (HWND other : WindowsOf(Id())) {
                    if (!IsMessageBox(other) || Matches(other, query)) continue;
                    found = other;
                    boxText = WindowText(other) + L": " + WindowText(GetDlgItem(other, kMessageBoxTextId));
                    return Outcome::Box;
                }
            }
            if (Ended()) return Outcome::Ended;
            if (Now() > deadline) return Outcome::Timeout;
            Sleep(1);
        }
    }

    // Cancel on the window, then Close on whatever the program shows next; terminated after 3 s.
    void Close(HWND window) {
        if (Ended()) return;
        if (window) PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
        for (int i = 0; i < 30 && !Ended(); ++i) {
            Sleep(100);
            for (HWND next : WindowsOf(Id()))
                if (next != window) PostMessageW(next, WM_CLOSE, 0, 0);
        }
        if (!Ended()) {
            TerminateProcess(process_.hProcess, 1602);
            WaitForSingleObject(process_.hProcess, 5000);
            Print(L"closed=terminated");
        }
    }

private:
    PROCESS_INFORMATION process_{};
    double started_ = 0;
};

std::wstring Quoted(const std::wstring& word) {
    return word.find_first_of(L" \t") == std::wstring::npos ? word : L"\"" + word + L"\"";
}

struct Options {
    DWORD timeoutMs = 0;
    bool manual = false;
    std::vector<int> withControls;
    std::wstring caption;
    std::wstring commandLine;
};

bool ParseOptions(int argc, wchar_t** argv, Options& options) {
    int i = 2;
    for (; i < argc && std::wstring(argv[i]).rfind(L"--", 0) == 0; ++i) {
        std::wstring option = argv[i];
        if (option == L"--manual") options.manual = true;
        else if (option == L"--timeout" && i + 1 < argc) options.timeoutMs = static_cast<DWORD>(_wtoi(argv[++i]));
        else if (option == L"--with" && i + 1 < argc) options.withControls.push_back(_wtoi(argv[++i]));
        else return false;
    }
    if (argc - i < 2) return false;
    options.caption = argv[i++];
    for (; i < argc; ++i) options.commandLine += (options.commandLine.empty() ? L"" : L" ") + Quoted(argv[i]);
    return true;
}

void PrintNoWindow(Program::Outcome outcome, const Program& program, const std::wstring& boxText) {
    if (outcome == Program::Outcome::Ended)
        Print(L"no_window=ended exit=" + std::to_wstring(program.ExitCode()) + L" after_ms=" + Milliseconds(program.SinceStart()));
    else if (outcome == Program::Outcome::Box)
        Print(L"no_window=box text=" + boxText);
    else
        Print(L"no_window=timeout");
}

int Startup(const Options& options) {
    Program program;
    if (!program.Start(options.commandLine)) {
        Print(L"no_window=not_started error=" + std::to_wstring(GetLastError()));
        return 1;
    }
    Query query{options.caption, options.withControls};
    HWND window = nullptr;
    std::wstring boxText;
    Program::Outcome outcome = program.WaitFor(query, options.timeoutMs ? options.timeoutMs : 30000, window, boxText);
    double elapsed = program.SinceStart();
    if (outcome == Program::Outcome::Found) Print(L"startup_ms=" + Milliseconds(elapsed));
    else PrintNoWindow(outcome, program, boxText);
    program.Close(window);
    return outcome == Program::Outcome::Found ? 0 : 1;
}

// Waits until the button is enabled (the licence tick enables install-now), then clicks it.
bool ClickWhenEnabled(HWND dialog, int id) {
    HWND button = GetDlgItem(dialog, id);
    for (int i = 0; button && i < 500 && !IsWindowEnabled(button); ++i) Sleep(10);
    return button && IsWindowEnabled(button) && PostMessageW(button, BM_CLICK, 0, 0);
}

int Responsiveness(const Options& options) {
    DWORD timeoutMs = options.timeoutMs ? options.timeoutMs : 120000;
    Program program;
    if (!program.Start(options.commandLine)) {
        Print(L"no_window=not_started error=" + std::to_wstring(GetLastError()));
        return 1;
    }
    HWND window = nullptr;
    std::wstring boxText;
    if (!options.manual) {
        Query welcome{options.caption, {kLicenceTickId, kInstallNowId}};
        Program::Outcome outcome = program.WaitFor(welcome, timeoutMs, window, boxText);
        if (outcome != Program::Outcome::Found) {
            Print(L"page=welcome");
            PrintNoWindow(outcome, program, boxText);
            program.Close(window);
            return 1;
        }
        Print(L"welcome_ms=" + Milliseconds(program.SinceStart()));
        if (!ClickWhenEnabled(window, kLicenceTickId) || !ClickWhenEnabled(window, kInstallNowId)) {
            Print(L"no_window=click_failed page=welcome");
            program.Close(window);
            return 1;
        }
    }
    Query progress{options.caption, {kProgressBarId}};
    Program::Outcome outcome = program.WaitFor(progress, timeoutMs, window, boxText);
    if (outcome != Program::Outcome::Found) {
        Print(L"page=progress");
        PrintNoWindow(outcome, program, boxText);
        program.Close(window);
        return 1;
    }
    Print(L"progress_ms=" + Milliseconds(program.SinceStart()));

    std::vector<double> answers;
    int unanswered = 0;
    double next = Now();
    while (IsWindow(window) && IsWindowVisible(window)) {
        DWORD_PTR result = 0;
        double sent = Now();
        LRESULT answered = SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kRoundTripLimitMs, &result);
        double roundTrip = Now() - sent;
        if (!answered && !IsWindow(window)) break;  // the page closed while the message waited
        if (answered) answers.push_back(roundTrip);
        else ++unanswered;
        Print(L"rtt_ms=" + Milliseconds(roundTrip) + (answered ? L"" : L" unanswered"));
        next += kSampleIntervalMs;
        double wait = next - Now();
        if (wait > 0) Sleep(static_cast<DWORD>(wait));
        else next = Now();
    }
    Print(L"page_gone_ms=" + Milliseconds(program.SinceStart()));

    std::vector<double> sorted = answers;
    std::sort(sorted.begin(), sorted.end());
    double median = sorted.empty() ? 0 : sorted[(sorted.size() - 1) / 2];
    double max = sorted.empty() ? 0 : sorted.back();
    bool pass = !sorted.empty() && unanswered == 0 && max <= kAnswerGoalMs;
    Print(L"samples=" + std::to_wstring(answers.size() + unanswered) + L" median_ms=" + Milliseconds(median) +
          L" max_ms=" + Milliseconds(max) + L" unanswered=" + std::to_wstring(unanswered) +
          L" result=" + (pass ? L"PASS" : L"FAIL"));
    // Whatever follows the progress page (finish or failure page) is closed.
    program.Close(nullptr);
    Print(L"exit=" + std::to_wstring(program.ExitCode()));
    return pass ? 0 : 1;
}
}  // namespace

int wmain(int argc, wchar_t** argv) {
    Options options;
    std::wstring verb = argc > 1 ? argv[1] : L"";
    if ((verb == L"startup" || verb == L"responsiveness") && ParseOptions(argc, argv, options))
        return verb == L"startup" ? Startup(options) : Responsiveness(options);
    fwprintf(stderr, L"usage: PageProbe startup [--timeout MS] [--with ID]... CAPTION COMMAND...\n"
                     L"       PageProbe responsiveness [--timeout MS] [--manual] CAPTION COMMAND...\n");
    return 2;
}
