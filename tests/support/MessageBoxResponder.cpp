#include "MessageBoxResponder.h"

MessageBoxResponder::MessageBoxResponder(int button, int boxes, DWORD timeoutMs)
    : button_(button), expected_(boxes), timeoutMs_(timeoutMs) {
    thread_ = CreateThread(nullptr, 0, ThreadMain, this, 0, nullptr);
}

MessageBoxResponder::~MessageBoxResponder() { Finish(); }

bool MessageBoxResponder::Finish() {
    // Only the kEveryBox loop looks at this flag; with a fixed number of boxes, Finish waits until
    // they are answered or time out.
    InterlockedExchange(&stop_, 1);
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
    const bool everyBox = self->expected_ == kEveryBox;
    for (int i = 0; everyBox || i < self->expected_; ++i) {
        HWND box = nullptr;
        if (everyBox) {
            while (!box && !InterlockedCompareExchange(&self->stop_, 0, 0)) box = WindowFinder::WaitFor(query, 200);
            if (!box) break;
        } else {
            box = WindowFinder::WaitFor(query, self->timeoutMs_);
            if (!box) return 0;
        }
        // Its text and buttons are made before it shows; drawn, it is as a person reads it.
        if (!WindowFinder::WaitUntilPainted(box, self->timeoutMs_)) return 0;
        self->boxes_.push_back(WindowFinder::ReadMessageBox(box));
        if (!WindowFinder::PressButton(box, self->button_) || !WindowFinder::WaitUntilGone(box, self->timeoutMs_)) return 0;
    }
    self->answered_ = true;
    return 0;
}
