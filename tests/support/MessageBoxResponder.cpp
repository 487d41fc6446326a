#include "MessageBoxResponder.h"

MessageBoxResponder::MessageBoxResponder(int button, DWORD timeoutMs) : button_(button), timeoutMs_(timeoutMs) {
    thread_ = CreateThread(nullptr, 0, ThreadMain, this, 0, nullptr);
}

MessageBoxResponder::~MessageBoxResponder() { Finish(); }

bool MessageBoxResponder::Finish() {
    if (thread_) {
        WaitForSingleObject(thread_, INFINITE);
        CloseHandle(thread_);
        thread_ = nullptr;
    }
    return answered_;
}

DWORD WINAPI MessageBoxResponder::ThreadMain(void* context) {
    auto* self = static_cast<MessageBoxResponder*>(context);
    WindowQuery query;
    query.processId = GetCurrentProcessId();
    query.messageBoxOnly = true;
    HWND box = WindowFinder::WaitFor(query, self->timeoutMs_);
    if (!box) return 0;
    self->box_ = WindowFinder::ReadMessageBox(box);
    self->answered_ = WindowFinder::PressButton(box, self->button_) && WindowFinder::WaitUntilGone(box, self->timeoutMs_);
    return 0;
}
