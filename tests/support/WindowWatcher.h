#pragma once
// Watches, from a thread of its own, for any visible top-level window of the named programs
// (any process whose file name is one of them), from construction until Stop: a quiet run
// must show none, not even for a moment.
#include <windows.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class WindowWatcher {
public:
    explicit WindowWatcher(std::vector<std::wstring> programNames);
    ~WindowWatcher();
    WindowWatcher(const WindowWatcher&) = delete;
    WindowWatcher& operator=(const WindowWatcher&) = delete;

    void Stop();
    // One line per window seen: program, caption and class. Empty when none appeared.
    std::vector<std::wstring> Seen();
    // The lines as one text, for a test's failure message.
    std::string Describe();

private:
    void Watch();
    void Look();
    std::wstring ProgramOf(DWORD processId);

    std::vector<std::wstring> programNames_;
    std::map<HWND, std::wstring> seen_;
    std::mutex seenLock_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
