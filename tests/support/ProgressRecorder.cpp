/*
 * Records the program's progress messages through a hidden window, in the order they arrive.
 * Messages are handled only while the owning thread pumps them through Drain or PumpUntil, so the
 * list needs no lock.
 */
#include "ProgressRecorder.h"

#include <algorithm>

namespace {
const wchar_t kClassName[] = L"TolvTestProgressRecorder";
// Only the program's own messages are recorded, not the system's.
bool IsProgressMessage(UINT message) { return message >= 1124 && message <= 1128; }
}  // namespace

ProgressRecorder::ProgressRecorder() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kClassName;
    RegisterClassW(&windowClass);
    // A message-only window: it is never shown, yet receives what is posted or sent to its handle.
    window_ = CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, windowClass.hInstance, nullptr);
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

ProgressRecorder::~ProgressRecorder() {
    if (window_) DestroyWindow(window_);
}

LRESULT CALLBACK ProgressRecorder::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null for messages that arrive during creation, before the pointer is stored; those get the
    // default handling.
    auto* self = reinterpret_cast<ProgressRecorder*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self && IsProgressMessage(message)) {
        self->messages_.push_back(message);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

const std::vector<UINT>& ProgressRecorder::Drain() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    return messages_;
}

bool ProgressRecorder::PumpUntil(UINT first, UINT second, DWORD timeoutMs) {
    DWORD start = GetTickCount();
    for (;;) {
        Drain();
        // Counts everything recorded so far, so a message that came before this call ends the wait
        // at once.
        if (CountOf(first) || CountOf(second)) return true;
        // The unsigned difference stays right when the tick count wraps around.
        DWORD elapsed = GetTickCount() - start;
        if (elapsed >= timeoutMs) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, timeoutMs - elapsed, QS_ALLINPUT);
    }
}

size_t ProgressRecorder::CountOf(UINT message) const {
    return static_cast<size_t>(std::count(messages_.begin(), messages_.end(), message));
}
