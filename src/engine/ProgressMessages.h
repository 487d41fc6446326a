#pragma once
// Messages between the progress page and the installation worker. The worker only posts
// (wParam = lParam = 0); it never waits for the page.
#include <windows.h>

constexpr UINT WM_INSTALL_BEGIN = 1124;
constexpr UINT WM_INSTALL_DONE = 1125;
constexpr UINT WM_INSTALL_FAILED = 1126;
constexpr UINT WM_INSTALL_STEP_BEGIN = 1127;
constexpr UINT WM_INSTALL_STEP_DONE = 1128;

// Page to worker, as a thread message; lParam is the page's window handle.
constexpr UINT WM_INSTALL_START = 1224;

// Posts a progress message to the page; without a page the message is dropped.
void PostProgress(HWND page, UINT message);
