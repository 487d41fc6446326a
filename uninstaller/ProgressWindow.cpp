/*
 * Shows a captioned window with a status line and a progress bar while the same thread does the
 * removal. Create has to succeed first: it loads the common controls, registers the class, builds
 * the frame and its controls and shows them. Without a window BeginAction and Finish do nothing.
 * There is no standing message loop; messages are handled only when PumpMessages runs, which
 * Create, BeginAction and Finish do as their last step, so the window does not react in the middle
 * of an action.
 */
#include "uninstaller/ProgressWindow.h"

#include "framework/DiagnosticLog.h"
#include "framework/TextFormat.h"

#include <commctrl.h>

const wchar_t ProgressWindow::kClassName[] = L"TolvUninstallProgress";

namespace {
constexpr int kClientWidth = 420;  // at 96 dots per inch
constexpr int kClientHeight = 96;
constexpr int kMargin = 16;
constexpr int kLineHeight = 20;

// Rounds to the nearest pixel: at 144 dots per inch the client width of 420 becomes 630.
int Scaled(int value, int dpi) { return MulDiv(value, dpi, 96); }

int ScreenDpi() {
    HDC screen = GetDC(nullptr);
    int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    // A zero would shrink every scaled size to nothing; 96 leaves the sizes as they are written.
    return dpi > 0 ? dpi : 96;
}
}  // namespace

LRESULT CALLBACK ProgressWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Half a removal is worse than a whole one: the window does not close until the run ends.
    if (message == WM_CLOSE) return 0;
    // For WM_CLOSE this call would destroy the window, so that message must be answered before it
    // gets here.
    return DefWindowProcW(window, message, wParam, lParam);
}

bool ProgressWindow::RegisterWindowClass() const {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // A system colour index plus one is accepted in place of a brush, so there is no brush to
    // free.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kClassName;
    // A class left from an earlier window of this process is as good as a new one.
    return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

bool ProgressWindow::LoadCommonControls() {
    // By name, so the manifest's version 6 is the one loaded; the search is restricted to the
    // system folder at start-up.
    commonControls_.Reset(LoadLibraryW(L"comctl32.dll"));
    if (!commonControls_) return false;
    using InitFunction = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    auto init = reinterpret_cast<InitFunction>(reinterpret_cast<void*>(GetProcAddress(commonControls_.Get(), "InitCommonControlsEx")));
    // Registers the window class that CreateControls names as PROGRESS_CLASSW; the progress bar
    // cannot be created before this.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
    return init && init(&controls);
}

bool ProgressWindow::Create(const std::wstring& title, const std::wstring& statusFormat, const std::wstring& firstSubject,
                            HMODULE iconModule) {
    statusFormat_ = statusFormat;
    if (!LoadCommonControls() || !RegisterWindowClass()) return false;

    const int dpi = ScreenDpi();
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    RECT frame{0, 0, Scaled(kClientWidth, dpi), Scaled(kClientHeight, dpi)};
    // Grows the rectangle from the client area to the whole window. Left and top become negative,
    // so the size must be taken as differences.
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    // The whole screen is the fallback, kept when the work area (the screen without the taskbar)
    // cannot be read.
    RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    // Centred in the work area: a window 436 wide in an area from 0 to 1920 starts at 742.
    window_.Reset(CreateWindowExW(0, kClassName, title.c_str(), style, work.left + (work.right - work.left - width) / 2,
                                  work.top + (work.bottom - work.top - height) / 2, width, height, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr));
    if (!window_) return false;
    EnableMenuItem(GetSystemMenu(window_.Get(), FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    CreateControls(dpi);
    SetIcons(iconModule);
    // Needs status_ from CreateControls, and runs before the window is shown so that the line is
    // never seen empty.
    ShowStatus(firstSubject);
    ShowWindow(window_.Get(), SW_SHOWNORMAL);
    UpdateWindow(window_.Get());
    PumpMessages();
    return true;
}

void ProgressWindow::CreateControls(int dpi) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    // If the metrics cannot be read, font_ stays empty and the controls keep their default font.
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        font_.Reset(CreateFontIndirectW(&metrics.lfMessageFont));
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    const int margin = Scaled(kMargin, dpi), width = Scaled(kClientWidth - 2 * kMargin, dpi);
    // A long path is shortened in its middle, so its file name stays readable.
    status_ = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_PATHELLIPSIS, margin, margin, width,
                              Scaled(kLineHeight, dpi), window_.Get(), reinterpret_cast<HMENU>(kStatusId), instance, nullptr);
    // At 96 dots per inch the bar starts at 16 + 32 = 48 and ends at 68, within the client height
    // of 96.
    progress_ = CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD | WS_VISIBLE, margin, margin + Scaled(kLineHeight + 12, dpi),
                                width, Scaled(kLineHeight, dpi), window_.Get(), reinterpret_cast<HMENU>(kProgressId), instance,
                                nullptr);
    if (font_) SendMessageW(status_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Get()), FALSE);
}

void ProgressWindow::SetIcons(HMODULE iconModule) {
    if (!iconModule) return;
    const wchar_t* icon = MAKEINTRESOURCEW(128);
    // Loaded without LR_SHARED, so the icons belong to this object; WM_SETICON only lends them to
    // the window.
    bigIcon_.Reset(static_cast<HICON>(
        LoadImageW(iconModule, icon, IMAGE_ICON, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR)));
    smallIcon_.Reset(static_cast<HICON>(LoadImageW(iconModule, icon, IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                   GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR)));
    DiagnosticLog::Write(std::wstring(L"window icon 128 of the resource library: ") + (bigIcon_ ? L"shown" : L"none"));
    if (bigIcon_) SendMessageW(window_.Get(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon_.Get()));
    if (smallIcon_) SendMessageW(window_.Get(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_.Get()));
}

void ProgressWindow::ShowStatus(const std::wstring& subject) {
    SetWindowTextW(status_, FormatText(statusFormat_, {subject}).c_str());
}

void ProgressWindow::BeginAction(const std::wstring& subject, size_t index, size_t total) {
    if (!window_) return;
    SendMessageW(progress_, PBM_SETRANGE32, 0, static_cast<LPARAM>(total));
    // The position is the number of actions already done: with a total of 4, the third action
    // (index 2) starts at half.
    SendMessageW(progress_, PBM_SETPOS, static_cast<WPARAM>(index), 0);
    ShowStatus(subject);
    PumpMessages();
}

void ProgressWindow::Finish() {
    if (!window_) return;
    // With FALSE the message returns the upper limit, which is the total of the last BeginAction,
    // so the bar ends full.
    int upper = static_cast<int>(SendMessageW(progress_, PBM_GETRANGE, FALSE, 0));
    SendMessageW(progress_, PBM_SETPOS, static_cast<WPARAM>(upper), 0);
    PumpMessages();
}

void ProgressWindow::PumpMessages() {
    MSG message;
    // Returns at once when the queue is empty, so the removal is not held up; the null window
    // takes in messages for all windows of this thread.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}
