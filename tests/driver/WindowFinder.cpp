/*
 * Polls the desktop for a top-level window that meets a query, then reads it or acts on it through
 * window messages. Find hands each window to Visit, which asks Matches and stops at the first hit;
 * WaitFor repeats that search until its time is up. The other waits poll a window handle already
 * found, so they belong between finding a window and reading or pressing something in it. Reads
 * use a time limit and presses are posted, so neither waits endlessly for the other program.
 */
#include "WindowFinder.h"

#include <cwchar>
#include <cwctype>

namespace {
// The static control that holds a message box's text.
constexpr int kMessageBoxTextId = 0xFFFF;

struct Search {
    const WindowQuery* query;
    HWND found;
};

bool Matches(HWND window, const WindowQuery& query) {
    if (!IsWindowVisible(window)) return false;
    if (query.processId) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner != query.processId) return false;
    }
    if (!query.className.empty() && WindowFinder::ClassName(window) != query.className) return false;
    if (!query.caption.empty() && WindowFinder::Text(window) != query.caption) return false;
    // Ordinary dialogs share the class #32770, so the text control's ID is what tells a message
    // box apart.
    if (query.messageBoxOnly &&
        (WindowFinder::ClassName(window) != L"#32770" || !GetDlgItem(window, kMessageBoxTextId)))
        return false;
    for (int id : query.withControls)
        if (!GetDlgItem(window, id)) return false;
    for (int id : query.withoutControls)
        if (GetDlgItem(window, id)) return false;
    return true;
}

BOOL CALLBACK Visit(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<Search*>(context);
    if (!Matches(window, *search->query)) return TRUE;
    search->found = window;
    return FALSE;
}
}  // namespace

HWND WindowFinder::Find(const WindowQuery& query) {
    Search search{&query, nullptr};
    // EnumWindows also returns FALSE when Visit stops it early, so the result is taken from
    // search.found, which stays null without a match.
    EnumWindows(Visit, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND WindowFinder::WaitFor(const WindowQuery& query, DWORD timeoutMs) {
    DWORD start = GetTickCount();
    for (;;) {
        if (HWND window = Find(query)) return window;
        // Checked after the search, so a timeout of 0 still looks once. The unsigned difference
        // stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
        if (GetTickCount() - start >= timeoutMs) return nullptr;
        Sleep(50);
    }
}

bool WindowFinder::WaitUntilGone(HWND window, DWORD timeoutMs) {
    DWORD start = GetTickCount();
    // A window that is only hidden counts as gone too.
    while (IsWindow(window) && IsWindowVisible(window)) {
        if (GetTickCount() - start >= timeoutMs) return false;
        Sleep(50);
    }
    return true;
}

namespace {
// Whether the thread of the window took every message sent before this one and answered.
bool AnswersWithin(HWND window, DWORD timeoutMs) {
    DWORD_PTR result = 0;
    // The call's own return value tells whether an answer came; result holds the reply to WM_NULL
    // and says nothing about a timeout.
    return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, timeoutMs, &result) != 0;
}

BOOL CALLBACK FindPendingPaint(HWND child, LPARAM found) {
    // With a null rectangle and FALSE, GetUpdateRect only asks whether an update region exists and
    // leaves it in place. Hidden children are skipped, since they get no paint that would clear
    // theirs.
    if (!IsWindowVisible(child) || !GetUpdateRect(child, nullptr, FALSE)) return TRUE;
    *reinterpret_cast<bool*>(found) = true;
    return FALSE;
}

bool PaintIsPending(HWND window) {
    if (GetUpdateRect(window, nullptr, FALSE)) return true;
    bool found = false;
    EnumChildWindows(window, FindPendingPaint, reinterpret_cast<LPARAM>(&found));
    return found;
}
}  // namespace

bool WindowFinder::WaitUntilPainted(HWND window, DWORD timeoutMs) {
    DWORD start = GetTickCount();
    // A paint is made only when the thread's queue is empty: answered first, then no update
    // region left, then answered again (whatever the paints posted is handled too).
    for (;;) {
        if (!IsWindow(window)) return false;
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed >= timeoutMs) return false;
        const DWORD left = timeoutMs - elapsed;
        if (!AnswersWithin(window, left)) return false;
        if (!PaintIsPending(window)) return AnswersWithin(window, left);
        Sleep(10);
    }
}

std::wstring WindowFinder::Text(HWND window) {
    // WM_GETTEXT is marshalled across processes by the system; a hung window must not hang us.
    wchar_t text[4096] = L"";
    DWORD_PTR result = 0;
    // The size includes the terminator, so at most 4095 characters come back; without an answer
    // the text stays empty.
    SendMessageTimeoutW(window, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 3000, &result);
    return text;
}

std::wstring WindowFinder::ClassName(HWND window) {
    wchar_t name[256] = L"";
    GetClassNameW(window, name, 256);
    return name;
}

MessageBoxContent WindowFinder::ReadMessageBox(HWND box) {
    return MessageBoxContent{Text(box), Text(GetDlgItem(box, kMessageBoxTextId))};
}

bool WindowFinder::PressButton(HWND dialog, int controlId) {
    HWND button = GetDlgItem(dialog, controlId);
    if (!button) return false;
    // The command goes straight to the dialog, so a disabled button does not hold it back. True
    // means queued, not handled.
    return PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(controlId, BN_CLICKED), reinterpret_cast<LPARAM>(button)) != FALSE;
}

bool WindowFinder::ClickControl(HWND dialog, int controlId) {
    HWND button = GetDlgItem(dialog, controlId);
    if (!button) return false;
    return PostMessageW(button, BM_CLICK, 0, 0) != FALSE;
}

int WindowFinder::ButtonId(const std::wstring& name) {
    struct Named {
        const wchar_t* name;
        int id;
    };
    static const Named buttons[] = {{L"ok", IDOK},       {L"cancel", IDCANCEL}, {L"abort", IDABORT}, {L"retry", IDRETRY},
                                    {L"ignore", IDIGNORE}, {L"yes", IDYES},       {L"no", IDNO}};
    std::wstring lower = name;
    for (wchar_t& c : lower) c = static_cast<wchar_t>(towlower(c));
    for (const Named& button : buttons)
        if (lower == button.name) return button.id;
    // Other names are read as a number: "7" gives 7, an unknown word 0.
    return _wtoi(name.c_str());
}
