#pragma once
// Answers the next message box that this process shows, from a second thread, the way a user
// would: it waits for the box, records its caption and text, and presses the given button.
#include "WindowFinder.h"

#include <windows.h>

#include <string>

class MessageBoxResponder {
public:
    explicit MessageBoxResponder(int button, DWORD timeoutMs = 10000);
    ~MessageBoxResponder();
    MessageBoxResponder(const MessageBoxResponder&) = delete;
    MessageBoxResponder& operator=(const MessageBoxResponder&) = delete;

    // Waits for the responder's thread; true when it saw and answered a box.
    bool Finish();
    const MessageBoxContent& Box() const { return box_; }

private:
    static DWORD WINAPI ThreadMain(void* self);

    int button_;
    DWORD timeoutMs_;
    MessageBoxContent box_;
    bool answered_ = false;
    HANDLE thread_ = nullptr;
};
