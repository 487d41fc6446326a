/*
 * Gives control tests a module to load resources from, a visible window to put controls on and a
 * bitmap to read pixels back from. The suite fixture loads the library before its first test and
 * frees it after the last, keeping the handle in g_resources between the two. A host window
 * dispatches its waiting messages once created, so its first paints come before a test adds
 * controls. Pixels reach a canvas through Fill, drawing into its context or a copy from a window,
 * and Pixel reads them straight from the bitmap's memory.
 */
#include "ControlTestSupport.h"

#include <string>

#include "framework/WinApp.h"
#include "TestSupport.h"

namespace {
HMODULE g_resources = nullptr;
constexpr wchar_t kHostClass[] = L"TolvControlTestHost";

void RegisterHostClass() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kHostClass;
    RegisterClassW(&wc);  // a second registration fails harmlessly
}
}  // namespace

HMODULE LoadAsResourceHandle(const std::wstring& path) {
    HMODULE library = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!library) {
        ADD_FAILURE() << "cannot load " << ToUtf8(path);
        return nullptr;
    }
    AfxSetResourceHandle(library);
    return library;
}

void ReleaseResourceHandle(HMODULE& library) {
    // Reset before the library is freed, so the framework never holds a handle to an unloaded
    // module.
    AfxSetResourceHandle(nullptr);
    if (library) FreeLibrary(library);
    library = nullptr;
}

void ResourceLibraryTest::SetUpTestSuite() { g_resources = LoadAsResourceHandle(MediumFolder() + L"\\IntallerRes.dll"); }

void ResourceLibraryTest::TearDownTestSuite() { ReleaseResourceHandle(g_resources); }

HostWindow::HostWindow(int clientWidth, int clientHeight) {
    RegisterHostClass();
    RECT r{0, 0, clientWidth, clientHeight};
    DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_CLIPCHILDREN;
    AdjustWindowRect(&r, style, FALSE);
    window_ = CreateWindowExW(0, kHostClass, L"control test", style | WS_VISIBLE, 10, 10, r.right - r.left,
                              r.bottom - r.top, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    PumpMessages();
}

HostWindow::~HostWindow() {
    if (window_) DestroyWindow(window_);
    PumpMessages();
}

void PumpMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

PixelCanvas::PixelCanvas(int width, int height) : width_(width), height_(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down: row 0 first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    dc_.Reset(CreateCompatibleDC(nullptr));
    bitmap_.Reset(CreateDIBSection(dc_.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    bits_ = static_cast<const DWORD*>(bits);
    previous_ = SelectObject(dc_.Get(), bitmap_.Get());
}

PixelCanvas::~PixelCanvas() {
    // GDI does not delete a bitmap that is still selected into a context, and bitmap_ is destroyed
    // before dc_, so the old bitmap goes back first.
    if (previous_) SelectObject(dc_.Get(), previous_);
}

void PixelCanvas::Fill(COLORREF colour) {
    UniqueBrush brush(CreateSolidBrush(colour));
    RECT all{0, 0, width_, height_};
    FillRect(dc_.Get(), &all, brush.Get());
}

COLORREF PixelCanvas::Pixel(int x, int y) const {
    // GDI may batch drawing calls, so memory read without this flush could miss the latest ones.
    // The coordinates must lie within the canvas.
    GdiFlush();
    DWORD value = bits_[y * width_ + x];  // 0x00RRGGBB
    return RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

void PixelCanvas::CopyFromWindow(HWND window, int x, int y) {
    HDC source = GetDC(window);
    BitBlt(dc_.Get(), 0, 0, width_, height_, source, x, y, SRCCOPY);
    ReleaseDC(window, source);
}
