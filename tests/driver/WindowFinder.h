#pragma once
// Finds and drives the windows of another (or this) process with plain window messages, the
// way a user's clicks arrive. Used by the window driver program and by in-process tests.
#include <windows.h>

#include <string>
#include <vector>

struct WindowQuery {
    std::wstring caption;    // exact caption; empty: any
    std::wstring className;  // exact class; empty: any
    DWORD processId = 0;     // 0: any process
    bool messageBoxOnly = false;  // a dialog that holds a message box's text control
    std::vector<int> withControls;     // control IDs the window must have (pages share a caption)
    std::vector<int> withoutControls;  // control IDs it must not have
};

struct MessageBoxContent {
    std::wstring caption;
    std::wstring text;
};

class WindowFinder {
public:
    // The first visible top-level window that matches, or null.
    static HWND Find(const WindowQuery& query);
    // Waits up to timeoutMs for a match.
    static HWND WaitFor(const WindowQuery& query, DWORD timeoutMs);
    // Waits up to timeoutMs until the window is gone.
    static bool WaitUntilGone(HWND window, DWORD timeoutMs);
    // Waits up to timeoutMs until the window's thread is back in its message loop with nothing
    // left to paint in the window or any of its children: what it shows is drawn. False when the
    // thread did not answer or a paint stayed pending.
    static bool WaitUntilPainted(HWND window, DWORD timeoutMs);

    static std::wstring Text(HWND window);
    static std::wstring ClassName(HWND window);
    static MessageBoxContent ReadMessageBox(HWND box);
    // Clicks a button of a dialog by its control ID, as a user would (posted, never waits
    // for what the click opens).
    static bool PressButton(HWND dialog, int controlId);
    // Clicks the button control itself (BM_CLICK): a disabled button does nothing, as for a user.
    static bool ClickControl(HWND dialog, int controlId);
    // "OK", "Cancel", "Yes", "No", "Retry", "Abort", "Ignore" or a number; 0 when unknown.
    static int ButtonId(const std::wstring& name);
};
