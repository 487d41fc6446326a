#include "WizardSession.h"

#include "KeyboardInput.h"
#include "WindowFinder.h"

namespace {
constexpr wchar_t kPageCaption[] = L"Tolvera 2019 Setup";

// The pages share their caption; each is told apart by a control only it has.
WindowQuery PageQuery(WizardPage page, DWORD processId) {
    WindowQuery query;
    query.caption = kPageCaption;
    query.className = L"#32770";
    query.processId = processId;
    switch (page) {
    case WizardPage::Welcome: query.withControls = {1018}; break;
    case WizardPage::Licence: query.withControls = {1003}; break;
    case WizardPage::Components: query.withControls = {1034}; break;
    case WizardPage::Maintenance: query.withControls = {1011}; break;
    case WizardPage::Progress: query.withControls = {1013}; break;
    case WizardPage::Finish: query.withControls = {1014}; break;
    case WizardPage::Failure:
        query.withControls = {1001};
        query.withoutControls = {1000, 1014};
        break;
    }
    return query;
}
}  // namespace

const char* PageName(WizardPage page) {
    switch (page) {
    case WizardPage::Welcome: return "welcome";
    case WizardPage::Licence: return "licence";
    case WizardPage::Components: return "components";
    case WizardPage::Maintenance: return "maintenance";
    case WizardPage::Progress: return "progress";
    case WizardPage::Finish: return "finish";
    case WizardPage::Failure: return "failure";
    }
    return "?";
}

bool WizardSession::Start(const std::wstring& programPath, const std::wstring& arguments, const std::wstring& logPath) {
    std::wstring command = Quote(programPath) + (arguments.empty() ? L"" : L" " + arguments) + L" LOG=" + Quote(logPath);
    return process_.Start(command);
}

bool WizardSession::StartThrough(const std::wstring& launcherPath, const std::wstring& programPath,
                                 const std::wstring& arguments, const std::wstring& logPath) {
    std::wstring command = Quote(launcherPath) + L" " + Quote(programPath) + (arguments.empty() ? L"" : L" " + arguments) +
                           L" LOG=" + Quote(logPath);
    return process_.Start(command);
}

HWND WizardSession::WaitFor(WizardPage page, DWORD timeoutMs) {
    HWND window = WindowFinder::WaitFor(PageQuery(page, PagesProcessId()), timeoutMs);
    if (window) Sleep(150);  // let the page finish its first paint before it is driven
    return window;
}

HWND WizardSession::CurrentPage() const {
    WindowQuery query;
    query.caption = kPageCaption;
    query.className = L"#32770";
    query.processId = PagesProcessId();
    return WindowFinder::Find(query);
}

void WizardSession::Click(HWND page, int controlId) { WindowFinder::PressButton(page, controlId); }

void WizardSession::Press(HWND page, int controlId) { WindowFinder::ClickControl(page, controlId); }

void WizardSession::SetText(HWND page, int controlId, const std::wstring& text) {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(GetDlgItem(page, controlId), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()),
                        SMTO_ABORTIFHUNG, 5000, &result);
}

std::wstring WizardSession::ReadText(HWND page, int controlId) { return WindowFinder::Text(GetDlgItem(page, controlId)); }

bool WizardSession::Key(HWND page, WORD virtualKey, unsigned modifiers) {
    return KeyboardInput::Press(page, virtualKey, modifiers);
}

bool WizardSession::Type(HWND page, const std::wstring& text) { return KeyboardInput::Type(page, text); }

int WizardSession::FocusedId(HWND page) const {
    // A window of another program may come to the front for a moment and take the page's
    // activation, and with it the focus; the page gives its control the focus back once it is
    // in front again.
    for (int attempt = 0; attempt < 20; ++attempt) {
        HWND focus = KeyboardInput::FocusedControl(page);
        if (focus && GetAncestor(focus, GA_ROOT) == page) return GetDlgCtrlID(focus);
        SetForegroundWindow(page);
        Sleep(50);
    }
    return 0;
}

bool WizardSession::IsEnabled(HWND page, int controlId) const { return IsWindowEnabled(GetDlgItem(page, controlId)) != FALSE; }

bool WizardSession::IsVisible(HWND page, int controlId) const { return IsWindowVisible(GetDlgItem(page, controlId)) != FALSE; }

DriverResult WizardSession::AnswerBox(const wchar_t* button, DWORD timeoutMs) {
    DriverResult result;
    WindowQuery query;
    query.processId = PagesProcessId();
    query.messageBoxOnly = true;
    HWND box = WindowFinder::WaitFor(query, timeoutMs);
    if (!box) return result;
    Sleep(100);
    MessageBoxContent content = WindowFinder::ReadMessageBox(box);
    result.caption = content.caption;
    result.text = content.text;
    if (!WindowFinder::PressButton(box, WindowFinder::ButtonId(button))) return result;
    result.exitCode = WindowFinder::WaitUntilGone(box, timeoutMs) ? 0 : 3;
    return result;
}

bool WizardSession::NoBoxWithin(DWORD timeoutMs) {
    WindowQuery query;
    query.processId = PagesProcessId();
    query.messageBoxOnly = true;
    return WindowFinder::WaitFor(query, timeoutMs) == nullptr;
}

DWORD WizardSession::WaitForExit(DWORD timeoutMs) {
    if (!process_.Wait(timeoutMs)) return ~0u;
    return process_.ExitCode();
}

