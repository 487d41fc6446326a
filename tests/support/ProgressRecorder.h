#pragma once
// A window that stands in for the progress page: it records every message it receives.
#include <windows.h>

#include <vector>

class ProgressRecorder {
public:
    ProgressRecorder();
    ~ProgressRecorder();
    ProgressRecorder(const ProgressRecorder&) = delete;
    ProgressRecorder& operator=(const ProgressRecorder&) = delete;

    HWND Window() const { return window_; }
    // Handles what is queued for this thread now.
    const std::vector<UINT>& Drain();
    // Pumps messages until one of the two arrives or timeoutMs passes; true when it arrived.
    bool PumpUntil(UINT first, UINT second, DWORD timeoutMs);
    const std::vector<UINT>& Messages() const { return messages_; }
    size_t CountOf(UINT message) const;

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND window_ = nullptr;
    std::vector<UINT> messages_;
};
