// PageProbe.exe: the Windows half of the start-up and responsiveness benchmarks, run inside Wine.
//   PageProbe startup [--timeout MS] [--with ID]... CAPTION COMMAND...
//       starts COMMAND and polls every millisecond for a visible top-level dialog (#32770) of it
//       with exactly CAPTION (and the controls --with), then closes the program. Prints
//         startup_ms=N                   the dialog became visible N ms after the start, or
//         no_window=ended exit=CODE      the program ended first
//         no_window=box text=TEXT        it showed a message box instead (closed)
//         no_window=timeout              nothing within MS (default 30000)
//   PageProbe responsiveness [--timeout MS] [--dwell MS] CAPTION COMMAND...
//       walks every page of both wizards: COMMAND's install wizard (welcome, licence and back,
//       welcome, component, progress, finish), then COMMAND again for the maintenance wizard
//       (its welcome page, Change's component page, cancelled, the failure page). Each page is
//       sent WM_NULL round trips back to back (SendMessageTimeout, SMTO_ABORTIFHUNG, 1000 ms)
//       from the moment it appeared, for MS (default 1500) or, on the progress page, until it
//       is gone. Prints per page: page=NAME samples= median_ms= max_ms= max_at_ms= (ms since
//       the page appeared) max_during= (first paint, slide change N or steady) unanswered=
//       result=PASS or FAIL (every answer within 16 ms); then exit= of each run and result=.
//       Without a page: page=NAME and no_window=... as above.
// The program is closed at the end (Cancel, then Close on what follows, terminated after 3 s).
#include <windows.h>

#include "framework/StringTools.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {
constexpr int kMessageBoxTextId = 0xFFFF;
constexpr int kInstallNowId = 1018;
constexpr int kProgressBarId = 1013;
constexpr DWORD kSampleGapMs = 5;
constexpr UINT kRoundTripLimitMs = 1000;
constexpr double kAnswerGoalMs = 16.0;  // one frame at 60 Hz
constexpr double kDefaultDwellMs = 1500;
constexpr double kFirstPaintMs = 1000;
constexpr double kSlidePeriodMs = 5000;
constexpr double kSlideMarginMs = 300;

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
    const std::string bytes = ToUtf8(escaped);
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
    bool Wait(DWORD timeoutMs) const { return WaitForSingleObject(process_.hProcess, timeoutMs) == WAIT_OBJECT_0; }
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
    double dwellMs = 0;
    std::vector<int> withControls;
    std::wstring caption;
    std::wstring commandLine;
};

bool ParseOptions(int argc, wchar_t** argv, Options& options) {
    int i = 2;
    for (; i < argc && std::wstring(argv[i]).rfind(L"--", 0) == 0; ++i) {
        std::wstring option = argv[i];
        if (option == L"--dwell" && i + 1 < argc) options.dwellMs = _wtoi(argv[++i]);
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

// Waits until the control is enabled (the licence tick enables install-now), then clicks it:
// a button by itself, a link label by the command its click sends.
bool ClickWhenEnabled(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    for (int i = 0; control && i < 500 && !IsWindowEnabled(control); ++i) Sleep(10);
    if (!control || !IsWindowEnabled(control)) return false;
    if (ClassOf(control) == L"Button") return PostMessageW(control, BM_CLICK, 0, 0);
    return PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, STN_CLICKED), reinterpret_cast<LPARAM>(control));
}

// One WM_NULL round trip: when it was sent (ms since the page appeared) and how long it took.
struct RoundTrip {
    double atMs;
    double ms;
    bool answered;
};

// What the page was doing when a round trip was sent, from the moment: the first paint
// follows the page's appearance, and the slideshow changes its picture every 5 s.
std::wstring Happening(double atMs, bool slideshow) {
    if (atMs < kFirstPaintMs) return L"first paint";
    if (slideshow && atMs > kSlidePeriodMs / 2) {
        int slide = static_cast<int>((atMs + kSlidePeriodMs / 2) / kSlidePeriodMs);
        double fromChange = atMs - slide * kSlidePeriodMs;
        if (fromChange > -kSlideMarginMs && fromChange < kSlidePeriodMs / 5) return L"slide change " + std::to_wstring(slide);
    }
    return L"steady";
}

// Round trips to one page, sent back to back (5 ms apart) from the moment it appeared until
// it is gone or dwellMs have passed (0: until it is gone).
class PageSampler {
public:
    PageSampler(std::wstring name, bool slideshow) : name_(std::move(name)), slideshow_(slideshow) {}

    void Run(HWND page, double appeared, double dwellMs) {
        while (IsWindow(page) && IsWindowVisible(page)) {
            double sent = Now();
            if (dwellMs > 0 && sent - appeared >= dwellMs) break;
            DWORD_PTR result = 0;
            LRESULT answered = SendMessageTimeoutW(page, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kRoundTripLimitMs, &result);
            double ms = Now() - sent;
            if (!answered && !IsWindow(page)) break;  // the page closed while the message waited
            trips_.push_back(RoundTrip{sent - appeared, ms, answered != 0});
            Sleep(kSampleGapMs);
        }
    }

    // page=NAME samples= median_ms= max_ms= max_at_ms= max_during= unanswered= result=
    bool Report() const {
        std::vector<double> answers;
        int unanswered = 0;
        const RoundTrip* worst = nullptr;
        for (const RoundTrip& trip : trips_) {
            if (!trip.answered) ++unanswered;
            else answers.push_back(trip.ms);
            // The first unanswered round trip is the worst; otherwise the slowest answer.
            bool worse = !worst || (worst->answered && (!trip.answered || trip.ms > worst->ms));
            if (worse) worst = &trip;
        }
        std::sort(answers.begin(), answers.end());
        double median = answers.empty() ? 0 : answers[(answers.size() - 1) / 2];
        bool pass = !answers.empty() && unanswered == 0 && answers.back() <= kAnswerGoalMs;
        Print(L"page=" + name_ + L" samples=" + std::to_wstring(trips_.size()) + L" median_ms=" + Milliseconds(median) +
              L" max_ms=" + Milliseconds(worst ? worst->ms : 0) + L" max_at_ms=" + Milliseconds(worst ? worst->atMs : 0) +
              L" max_during=" + (worst ? Happening(worst->atMs, slideshow_) : L"-") +
              L" unanswered=" + std::to_wstring(unanswered) + L" result=" + (pass ? L"PASS" : L"FAIL"));
        return pass;
    }

private:
    std::wstring name_;
    bool slideshow_;
    std::vector<RoundTrip> trips_;
};

// One page of a walk: how it is recognised, how long it is watched, what leaves it.
struct PageStep {
    const wchar_t* name;
    int recognisedBy;        // a control only this page has
    bool slideshow;          // watched until it is gone (the progress page)
    std::vector<int> presses;  // buttons pressed, in order, to go on
};

// The install wizard: welcome, licence (and back), component, progress, finish. The
// maintenance wizard: its welcome page, then Change's component page, cancelled.
const PageStep kInstallWalk[] = {
    {L"welcome", kInstallNowId, false, {1038}},
    {L"licence", 1003, false, {1003, 1000}},
    {L"welcome-again", kInstallNowId, false, {1017}},
    {L"component", 1034, false, {1001}},  // the licence was accepted on its page
    {L"progress", kProgressBarId, true, {}},
    {L"finish", 1014, false, {1001}},
};
const PageStep kMaintenanceWalk[] = {
    {L"maintenance-welcome", 1011, false, {1011, 1001}},
    {L"change-component", 1034, false, {IDCANCEL}},
    {L"failure", 1001, false, {1001}},
};

// Starts the program and walks its pages, each watched from the moment it appeared. False
// when a page did not come; the program is closed then.
template <size_t N>
bool Walk(const Options& options, const PageStep (&steps)[N], double dwellMs, bool& allPass) {
    DWORD timeoutMs = options.timeoutMs ? options.timeoutMs : 120000;
    Program program;
    if (!program.Start(options.commandLine)) {
        Print(L"no_window=not_started error=" + std::to_wstring(GetLastError()));
        return false;
    }
    for (const PageStep& step : steps) {
        Query query{options.caption, {step.recognisedBy}};
        HWND page = nullptr;
        std::wstring boxText;
        Program::Outcome outcome = program.WaitFor(query, timeoutMs, page, boxText);
        double appeared = Now();
        if (outcome != Program::Outcome::Found) {
            Print(std::wstring(L"page=") + step.name);
            PrintNoWindow(outcome, program, boxText);
            program.Close(page);
            return false;
        }
        PageSampler sampler(step.name, step.slideshow);
        sampler.Run(page, appeared, step.slideshow ? 0 : dwellMs);
        if (!sampler.Report()) allPass = false;
        for (int id : step.presses) {
            if (!ClickWhenEnabled(page, id)) {
                Print(std::wstring(L"no_window=click_failed page=") + step.name);
                program.Close(page);
                return false;
            }
            Sleep(200);
        }
    }
    if (!program.Wait(timeoutMs)) program.Close(nullptr);
    Print(L"exit=" + std::to_wstring(program.ExitCode()));
    return true;
}

int Responsiveness(const Options& options) {
    double dwellMs = options.dwellMs ? options.dwellMs : kDefaultDwellMs;
    bool allPass = true;
    Print(L"wizard=install");
    bool walked = Walk(options, kInstallWalk, dwellMs, allPass);
    if (walked) {
        Print(L"wizard=maintenance");
        walked = Walk(options, kMaintenanceWalk, dwellMs, allPass);
    }
    bool pass = walked && allPass;
    Print(std::wstring(L"result=") + (pass ? L"PASS" : L"FAIL"));
    return pass ? 0 : 1;
}
}  // namespace

int wmain(int argc, wchar_t** argv) {
    Options options;
    std::wstring verb = argc > 1 ? argv[1] : L"";
    if ((verb == L"startup" || verb == L"responsiveness") && ParseOptions(argc, argv, options))
        return verb == L"startup" ? Startup(options) : Responsiveness(options);
    fwprintf(stderr, L"usage: PageProbe startup [--timeout MS] [--with ID]... CAPTION COMMAND...\n"
                     L"       PageProbe responsiveness [--timeout MS] [--dwell MS] CAPTION COMMAND...\n");
    return 2;
}
