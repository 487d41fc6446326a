#include "kits/KeyboardCues.h"

#include "framework/UniqueResource.h"

namespace {
constexpr wchar_t kCuesProperty[] = L"TolvKeyboardCues";
constexpr UINT_PTR kFocusMarks = 1;
constexpr UINT_PTR kMnemonics = 2;

// The cues a key has shown in any page of the run: once the user works by keyboard, every page
// that follows shows them from its first paint (a page opened by a key must not hide its focus).
UINT_PTR cuesOfTheRun = 0;

UINT_PTR CuesOf(HWND control) {
    HWND page = GetAncestor(control, GA_ROOT);
    return page ? reinterpret_cast<UINT_PTR>(GetPropW(page, kCuesProperty)) | cuesOfTheRun : cuesOfTheRun;
}

// Sees every key message the thread takes from its queue, whichever control has the focus
// (the dialog loop handles Tab and Alt before any control sees them).
LRESULT CALLBACK WatchKeys(int code, WPARAM removal, LPARAM lParam) {
    // A message merely peeked at stays in the queue and comes by again, so it counts when it is
    // removed.
    if (code == HC_ACTION && removal == PM_REMOVE) {
        const auto* message = reinterpret_cast<const MSG*>(lParam);
        if (message->message == WM_KEYDOWN || message->message == WM_SYSKEYDOWN)
            CKeyboardCues::KeyPressed(message->hwnd, message->message == WM_SYSKEYDOWN || message->wParam == VK_MENU);
    }
    return CallNextHookEx(nullptr, code, removal, lParam);
}

struct ThreadKeyWatch {
    ThreadKeyWatch() : hook(SetWindowsHookExW(WH_GETMESSAGE, WatchKeys, nullptr, GetCurrentThreadId())) {}
    ~ThreadKeyWatch() {
        if (hook) UnhookWindowsHookEx(hook);
    }
    HHOOK hook;
};
}  // namespace

// The thread_local object is made on a thread's first call; later calls there cost nothing, and
// its destructor unhooks when the thread ends.
void CKeyboardCues::Watch() { thread_local ThreadKeyWatch watch; }

bool CKeyboardCues::FocusMarksShown(HWND control) { return (CuesOf(control) & kFocusMarks) != 0; }

bool CKeyboardCues::MnemonicsShown(HWND control) { return (CuesOf(control) & kMnemonics) != 0; }

void CKeyboardCues::KeyPressed(HWND target, bool withAlt) {
    HWND page = target ? GetAncestor(target, GA_ROOT) : nullptr;
    if (!page) return;
    UINT_PTR before = reinterpret_cast<UINT_PTR>(GetPropW(page, kCuesProperty)) | cuesOfTheRun;
    UINT_PTR after = before | kFocusMarks | (withAlt ? kMnemonics : 0);
    cuesOfTheRun = after;
    if (after == before) return;
    SetPropW(page, kCuesProperty, reinterpret_cast<HANDLE>(after));
    RedrawWindow(page, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}
