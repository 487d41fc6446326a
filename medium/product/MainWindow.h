#pragma once
// The product's main window: a plain window titled "Tolvera 2019", enough for the setup
// program to find a running product.
#include <windows.h>

class MainWindow {
public:
    // Shows the window and runs the message loop until it is closed. Returns the exit code:
    // 0, or 1 when the window cannot be created (no display).
    static int Run(HINSTANCE instance, int showCommand);

private:
    static bool RegisterWindowClass(HINSTANCE instance);
    static void Paint(HWND window);
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};
