/*
 * Creates one top-level window and pumps messages on the calling thread until that window is
 * destroyed. The class must be registered before the window is created, and its procedure then
 * receives the messages the loop dispatches. Destroying the window posts the quit message that
 * lets the loop return.
 */
#include "MainWindow.h"

namespace {
const wchar_t kClassName[] = L"TolveraMainWindow";
const wchar_t kTitle[] = L"Tolvera 2019";
const wchar_t kWelcome[] = L"Tolvera 2019 sample product";
}  // namespace

int MainWindow::Run(HINSTANCE instance, int showCommand) {
    if (!RegisterWindowClass(instance)) return 1;
    HWND window = CreateWindowExW(0, kClassName, kTitle, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 640, 400,
                                  nullptr, nullptr, instance, nullptr);
    if (!window) return 1;
    ShowWindow(window, showCommand);
    // Paints at once, before the loop runs.
    UpdateWindow(window);
    MSG message;
    // GetMessageW returns 0 for WM_QUIT and -1 on an error; comparing with > 0 ends the loop on
    // both.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

bool MainWindow::RegisterWindowClass(HINSTANCE instance) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WindowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = kClassName;
    return RegisterClassExW(&windowClass) != 0;
}

void MainWindow::Paint(HWND window) {
    PAINTSTRUCT paint;
    // BeginPaint also marks the window's update region as valid; without it Windows would keep
    // sending WM_PAINT.
    HDC context = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    SetBkMode(context, TRANSPARENT);
    // DT_VCENTER works only together with DT_SINGLELINE.
    DrawTextW(context, kWelcome, -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    EndPaint(window, &paint);
}

LRESULT CALLBACK MainWindow::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        Paint(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}
