#pragma once
// Answers the next message boxes that this process shows, from a second thread, the way a user
// would: it waits for each box, records its caption and text, and presses the given button.
#include "WindowFinder.h"

#include <windows.h>

#include <string>
#include <vector>

class MessageBoxResponder {
public:
    explicit MessageBoxResponder(int button, int boxes = 1, DWORD timeoutMs = 15000);
    // Answers every box that comes until Finish is called.
    static constexpr int kEveryBox = -1;
    ~MessageBoxResponder();
    MessageBoxResponder(const MessageBoxResponder&) = delete;
    MessageBoxResponder& operator=(const MessageBoxResponder&) = delete;

    // Waits for the responder's thread; true when it saw and answered every box it was told to
    // (with kEveryBox: when every box that came was answered).
    bool Finish();
    const MessageBoxContent& Box(size_t index = 0) const { return boxes_.at(index); }
    size_t Count() const { return boxes_.size(); }

private:
    static DWORD WINAPI ThreadMain(void* self);

    int button_;
    int expected_;
    DWORD timeoutMs_;
    std::vector<MessageBoxContent> boxes_;
    bool answered_ = false;
    volatile LONG stop_ = 0;
    HANDLE thread_ = nullptr;
};
