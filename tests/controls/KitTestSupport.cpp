/*
 * Supplies the pictures' expected colours as formulas and reads the real bitmap resources back
 * through the system, so a test can compare pixel by pixel. The suite set-up registers the common
 * controls and loads the picture library as the framework's resource handle; the tear-down
 * releases that same handle. The handle lives in one file-level variable, so Library() gives the
 * module only between those two calls.
 */
#include "KitTestSupport.h"

#include <commctrl.h>

#include <string>

#include "ControlTestSupport.h"
#include "framework/UniqueResource.h"
#include "framework/WinApp.h"
#include "TestSupport.h"

namespace {
HMODULE g_kitLibrary = nullptr;

// As make-kit-test-pictures.py draws them.
constexpr COLORREF kPalette16[16] = {
    RGB(200, 30, 40),  RGB(30, 40, 200),  RGB(220, 200, 20), RGB(120, 20, 160),
    RGB(20, 160, 170), RGB(240, 120, 20), RGB(90, 90, 90),   RGB(170, 100, 60),
    RGB(250, 160, 200), RGB(10, 10, 10),  RGB(60, 130, 250), RGB(180, 180, 60),
    RGB(140, 0, 60),   RGB(0, 90, 120),   RGB(230, 230, 150), RGB(100, 60, 20),
};
}  // namespace

namespace KitPictures {
COLORREF PatternColour(int x, int y) {
    // The first seven columns change colour at each pixel; from x = 7 on, colours hold for blocks
    // of up to 3 x 2 pixels. (3, 2) gives 17 % 16 = 1, and (10, 5) gives 3 + 2 * 2 = 7.
    int index = x < 7 ? (x * 5 + y) % 16 : (x / 3 + 2 * (y / 2)) % 16;
    return kPalette16[index];
}

// Red repeats after 256 columns, so green carries the high part of x: (300, 10) gives RGB(44, 120,
// 90).
COLORREF WideColour(int x, int y) { return RGB(x & 0xFF, 40 + (x >> 8) * 80, 60 + 3 * y); }

COLORREF QuadrantColour(int x, int y) {
    constexpr COLORREF colours[4] = {RGB(230, 40, 40), RGB(40, 40, 230), RGB(240, 220, 30), RGB(150, 40, 170)};
    return colours[(x >= 20 ? 1 : 0) + (y >= 15 ? 2 : 0)];
}
}  // namespace KitPictures

void KitPicturesTest::SetUpTestSuite() {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_BAR_CLASSES | ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    g_kitLibrary = LoadAsResourceHandle(BinFolder() + L"\\KitTestPictures.dll");
}

void KitPicturesTest::TearDownTestSuite() { ReleaseResourceHandle(g_kitLibrary); }

HMODULE KitPicturesTest::Library() { return g_kitLibrary; }

SystemBitmap::SystemBitmap(HMODULE module, UINT bitmapId) {
    UniqueBitmap bitmap(static_cast<HBITMAP>(
        LoadImageW(module, MAKEINTRESOURCEW(bitmapId), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    BITMAP description{};
    // An early return leaves the width at 0, which is what IsValid() tests.
    if (!bitmap || !GetObjectW(bitmap.Get(), sizeof(description), &description)) return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = description.bmWidth;
    // A negative height asks for top-down rows, so Pixel() can index with y directly.
    info.bmiHeader.biHeight = -description.bmHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    pixels_.resize(static_cast<size_t>(description.bmWidth) * static_cast<size_t>(description.bmHeight));
    HDC screen = GetDC(nullptr);
    int rows = GetDIBits(screen, bitmap.Get(), 0, static_cast<UINT>(description.bmHeight), pixels_.data(), &info,
                         DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    // The size is set only once all rows have arrived, so a partial read stays invalid.
    if (rows != description.bmHeight) return;
    width_ = description.bmWidth;
    height_ = description.bmHeight;
}

COLORREF SystemBitmap::Pixel(int x, int y) const {
    // No range check: x and y must lie inside a valid bitmap. The DWORD holds red in bits 16 to
    // 23, COLORREF in the lowest byte, hence the reordering.
    DWORD value = pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
    return RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

void SetClientSize(HWND window, int width, int height) {
    // The frame grows outwards from the client rectangle, so left and top may turn negative and
    // only the differences give the outer size. FALSE means no menu bar is counted.
    RECT frame{0, 0, width, height};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)));
    SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}
