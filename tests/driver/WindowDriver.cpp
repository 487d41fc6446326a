// WindowDriver.exe: drives the setup program's windows for end-to-end tests and scripts.
//
//   WindowDriver [--timeout MS] [--pid PID] [--caption TEXT] [--class NAME] [--with ID]... [--without ID]...
//                [--out FILE] COMMAND
//     wait-window          wait for a top-level window (with and without the given control IDs: the
//                          wizard's pages share their caption); prints caption=, class=, rect=L,T,R,B
//                          and enabled=ID,... / visible=ID,... for the --with controls
//     read-box             wait for a message box; prints caption= and text=
//     answer-box BUTTON    the same, then press BUTTON (OK, Cancel, Yes, No, Retry, ...) and wait
//                          until the box is gone
//     click ID             the window gets the command of control ID (as from a click on it)
//     press ID             click the button control ID itself (nothing happens when it is disabled)
//     read-text ID         print text= of the control ID of the window
//     set-text ID TEXT     type TEXT into the control ID of the window
//     key NAME [MOD]...    press a key with real input (Tab, Enter, Escape, Space, F2, a letter...)
//                          in the window, brought to the front, holding shift, alt or ctrl;
//                          prints focus= the control ID that has the focus afterwards
//     type TEXT            type TEXT with real input into the focused control of the window
//
// Output is UTF-8, one key=value per line, line breaks in texts written as \n and backslashes
// as \\. Exit code: 0 done, 1 nothing matched in time, 2 bad command line, 3 the action failed.
#include "framework/StringTools.h"
#include "RealInput.h"
#include "WindowFinder.h"

#include <cwchar>
#include <string>
#include <vector>

namespace {
struct Options {
    DWORD timeoutMs = 15000;
    WindowQuery query;
    std::wstring outPath;
    std::vector<std::wstring> command;
};

std::wstring Escape(const std::wstring& text) {
    std::wstring escaped;
    for (wchar_t c : text) {
        if (c == L'\\') escaped += L"\\\\";
        else if (c == L'\n') escaped += L"\\n";
        else if (c == L'\r') escaped += L"\\r";
        else escaped += c;
    }
    return escaped;
}

class Output {
public:
    explicit Output(const std::wstring& path) : path_(path) {}
    void Line(const std::wstring& key, const std::wstring& value) { text_ += ToUtf8(key + L"=" + Escape(value)) + "\n"; }
    ~Output() {
        HANDLE target = path_.empty() ? GetStdHandle(STD_OUTPUT_HANDLE)
                                      : CreateFileW(path_.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        if (target == INVALID_HANDLE_VALUE || !target) return;
        DWORD written = 0;
        WriteFile(target, text_.data(), static_cast<DWORD>(text_.size()), &written, nullptr);
        if (!path_.empty()) CloseHandle(target);
    }

private:
    std::wstring path_;
    std::string text_;
};

bool ParseOptions(int argc, wchar_t** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::wstring arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == L"--timeout" && hasValue) options.timeoutMs = static_cast<DWORD>(_wtoi(argv[++i]));
        else if (arg == L"--pid" && hasValue) options.query.processId = static_cast<DWORD>(_wtoi(argv[++i]));
        else if (arg == L"--caption" && hasValue) options.query.caption = argv[++i];
        else if (arg == L"--class" && hasValue) options.query.className = argv[++i];
        else if (arg == L"--out" && hasValue) options.outPath = argv[++i];
        else if (arg == L"--with" && hasValue) options.query.withControls.push_back(_wtoi(argv[++i]));
        else if (arg == L"--without" && hasValue) options.query.withoutControls.push_back(_wtoi(argv[++i]));
        else if (arg.rfind(L"--", 0) == 0) return false;
        else options.command.push_back(arg);
    }
    return !options.command.empty();
}

int RunBoxCommand(Options& options, Output& out, bool answer) {
    if (answer && options.command.size() < 2) return 2;
    options.query.messageBoxOnly = true;
    HWND box = WindowFinder::WaitFor(options.query, options.timeoutMs);
    if (!box) return 1;
    if (!WindowFinder::WaitUntilPainted(box, options.timeoutMs)) return 3;
    MessageBoxContent content = WindowFinder::ReadMessageBox(box);
    out.Line(L"caption", content.caption);
    out.Line(L"text", content.text);
    if (!answer) return 0;
    int button = WindowFinder::ButtonId(options.command[1]);
    if (!WindowFinder::PressButton(box, button)) return 3;
    return WindowFinder::WaitUntilGone(box, options.timeoutMs) ? 0 : 3;
}

int RunControlCommand(Options& options, Output& out) {
    const std::wstring& verb = options.command[0];
    if (options.command.size() < 2) return 2;
    HWND window = WindowFinder::WaitFor(options.query, options.timeoutMs);
    if (!window) return 1;
    int id = _wtoi(options.command[1].c_str());
    HWND control = GetDlgItem(window, id);
    if (!control) return 3;
    if (verb == L"click") return WindowFinder::PressButton(window, id) ? 0 : 3;
    if (verb == L"press") return WindowFinder::ClickControl(window, id) ? 0 : 3;
    if (verb == L"read-text") {
        out.Line(L"text", WindowFinder::Text(control));
        return 0;
    }
    if (options.command.size() < 3) return 2;
    DWORD_PTR result = 0;
    SendMessageTimeoutW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(options.command[2].c_str()), SMTO_ABORTIFHUNG,
                        3000, &result);
    return 0;
}
int RunKeyboardCommand(Options& options, Output& out) {
    const std::wstring& verb = options.command[0];
    if (options.command.size() < 2) return 2;
    HWND window = WindowFinder::WaitFor(options.query, options.timeoutMs);
    if (!window) return 1;
    bool done = false;
    if (verb == L"type") {
        done = RealInput::Type(window, options.command[1]);
    } else {
        WORD key = RealInput::KeyNamed(options.command[1]);
        if (!key) return 2;
        unsigned modifiers = kNoModifier;
        for (size_t i = 2; i < options.command.size(); ++i) {
            const std::wstring& name = options.command[i];
            if (name == L"shift") modifiers |= kShift;
            else if (name == L"alt") modifiers |= kAlt;
            else if (name == L"ctrl") modifiers |= kControl;
            else return 2;
        }
        done = RealInput::Press(window, key, modifiers);
    }
    HWND focus = RealInput::FocusedControl(window);
    out.Line(L"focus", std::to_wstring(focus ? GetDlgCtrlID(focus) : 0));
    return done ? 0 : 3;
}
}  // namespace

int wmain(int argc, wchar_t** argv) {
    // Rectangles in the screen's own pixels, also on a display with more dots per inch.
    SetProcessDPIAware();
    Options options;
    if (!ParseOptions(argc, argv, options)) return 2;
    Output out(options.outPath);
    const std::wstring& verb = options.command[0];
    if (verb == L"read-box") return RunBoxCommand(options, out, false);
    if (verb == L"answer-box") return RunBoxCommand(options, out, true);
    if (verb == L"wait-window") {
        HWND window = WindowFinder::WaitFor(options.query, options.timeoutMs);
        if (!window) return 1;
        out.Line(L"caption", WindowFinder::Text(window));
        out.Line(L"class", WindowFinder::ClassName(window));
        RECT r{};
        GetWindowRect(window, &r);
        out.Line(L"rect", std::to_wstring(r.left) + L"," + std::to_wstring(r.top) + L"," + std::to_wstring(r.right) +
                              L"," + std::to_wstring(r.bottom));
        std::wstring enabled, visible;
        for (int id : options.query.withControls) {
            HWND control = GetDlgItem(window, id);
            if (IsWindowEnabled(control)) enabled += (enabled.empty() ? L"" : L",") + std::to_wstring(id);
            if (IsWindowVisible(control)) visible += (visible.empty() ? L"" : L",") + std::to_wstring(id);
        }
        out.Line(L"enabled", enabled);
        out.Line(L"visible", visible);
        return 0;
    }
    if (verb == L"click" || verb == L"press" || verb == L"read-text" || verb == L"set-text") return RunControlCommand(options, out);
    if (verb == L"key" || verb == L"type") return RunKeyboardCommand(options, out);
    return 2;
}
