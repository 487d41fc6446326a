/*
 * Turns a wizard page, a control or a message box into window lookups limited to one process, and
 * acts on what is found. A wait method gives the page's window handle, which the test hands back
 * to the methods that click, type or read. Most input goes to the controls through WindowFinder,
 * while Key and Type use real keyboard input. The process searched is the started one until
 * FollowPagesOf names another. A page or box that does not come is reported as null or an unfilled
 * result, so the caller has to check.
 */
#include "WizardSession.h"

#include "pages/PageIds.h"
#include "RealInput.h"
#include "WindowFinder.h"

#include <gtest/gtest.h>

namespace {
constexpr wchar_t kPageCaption[] = L"Tolvera 2019 Setup";
// A page that showed has drawn itself well within this, even with other tests loading the machine.
constexpr DWORD kPaintedWithinMs = 10000;

// The pages share their caption; each is told apart by a control only it has.
WindowQuery PageQuery(WizardPage page, DWORD processId) {
    // Caption, dialog class and process match any page of the wizard; only the control lists set
    // below tell which page it is.
    WindowQuery query;
    query.caption = kPageCaption;
    query.className = L"#32770";
    query.processId = processId;
    switch (page) {
    case WizardPage::Welcome: query.withControls = {IDC_INSTALL_NOW}; break;
    case WizardPage::Licence: query.withControls = {IDC_ACCEPT}; break;
    case WizardPage::Components: query.withControls = {IDC_ROW_BUTTON_PLACE}; break;
    case WizardPage::Maintenance: query.withControls = {IDC_CHANGE}; break;
    case WizardPage::Progress: query.withControls = {IDC_PROGRESS}; break;
    case WizardPage::Finish: query.withControls = {IDC_WORKSPACE_MODERN}; break;
    // The failure page has no control of its own. Next is also on the licence and finish pages, so
    // those are ruled out by Back and by the workspace choice.
    case WizardPage::Failure:
        query.withControls = {IDC_NEXT};
        query.withoutControls = {IDC_BACK, IDC_WORKSPACE_MODERN};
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
    // The two paths are quoted here, but the arguments go in as they are, so a caller quotes any
    // value with spaces itself, as in TARGETDIR="...".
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
    // The process is read at the time of the call, so FollowPagesOf has to come before the wait
    // for a page of the copy.
    HWND window = WindowFinder::WaitFor(PageQuery(page, PagesProcessId()), timeoutMs);
    // A page is driven once it has finished its first paint, as a person sees it.
    if (window && !WindowFinder::WaitUntilPainted(window, kPaintedWithinMs)) {
        ADD_FAILURE() << "the " << PageName(page) << " page showed but did not finish painting within " << kPaintedWithinMs
                      << " ms";
        return nullptr;
    }
    return window;
}

// Looks once, without waiting and without regard to painting; with no control named in the query,
// any page fits.
HWND WizardSession::CurrentPage() const {
    WindowQuery query;
    query.caption = kPageCaption;
    query.className = L"#32770";
    query.processId = PagesProcessId();
    return WindowFinder::Find(query);
}

HWND WizardSession::InstallNow(const std::wstring& destination) {
    HWND welcome = WaitFor(WizardPage::Welcome);
    if (!welcome) return nullptr;
    // The licence is ticked before Install now, because the page otherwise answers with the
    // licence message box. The returned handle tells only that the welcome page came, not that the
    // installation began.
    SetText(welcome, IDC_WELCOME_PATH_EDIT, destination);
    Press(welcome, IDC_LICENSE_TICK);
    Press(welcome, IDC_INSTALL_NOW);
    return welcome;
}

HWND WizardSession::ExpressInstall(const std::wstring& destination) {
    return InstallNow(destination) ? WaitFor(WizardPage::Progress) : nullptr;
}

void WizardSession::Click(HWND page, int controlId) { WindowFinder::PressButton(page, controlId); }

void WizardSession::Press(HWND page, int controlId) { WindowFinder::ClickControl(page, controlId); }

void WizardSession::SetText(HWND page, int controlId, const std::wstring& text) {
    DWORD_PTR result = 0;
    // The page belongs to another process, so a hung page must not hang the test: the call gives
    // up after 5 seconds.
    SendMessageTimeoutW(GetDlgItem(page, controlId), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()),
                        SMTO_ABORTIFHUNG, 5000, &result);
}

std::wstring WizardSession::ReadText(HWND page, int controlId) { return WindowFinder::Text(GetDlgItem(page, controlId)); }

bool WizardSession::Key(HWND page, WORD virtualKey, unsigned modifiers) {
    return RealInput::Press(page, virtualKey, modifiers);
}

bool WizardSession::Type(HWND page, const std::wstring& text) { return RealInput::Type(page, text); }

int WizardSession::FocusedId(HWND page) const {
    // A window of another program may come to the front for a moment and take the page's
    // activation, and with it the focus; the page gives its control the focus back once it is
    // in front again.
    for (int attempt = 0; attempt < 20; ++attempt) {
        HWND focus = RealInput::FocusedControl(page);
        // A focus that lies in another top-level window does not count. With 20 attempts 50 ms
        // apart, the page gets about a second to regain it.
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
    if (!box || !WindowFinder::WaitUntilPainted(box, timeoutMs)) return result;
    // Caption and text are read before the button is pressed, since the box is gone afterwards.
    // Exit code 0 means it closed and 3 that it stayed; on an earlier return the result keeps its
    // initial exit code.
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
    // A true result takes the whole time given; a box that appears ends the wait early.
    return WindowFinder::WaitFor(query, timeoutMs) == nullptr;
}

DWORD WizardSession::WaitForExit(DWORD timeoutMs) {
    // A run that has not ended in time gives 4294967295, which no test can mistake for an expected
    // exit code.
    if (!process_.Wait(timeoutMs)) return ~0u;
    return process_.ExitCode();
}

