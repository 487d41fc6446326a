#include "ScreenPixels.h"

#include <cstring>

#include "framework/UniqueResource.h"

std::vector<DWORD> ScreenPixels(const RECT& area) {
    int width = area.right - area.left, height = area.bottom - area.top;
    std::vector<DWORD> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    HDC screen = GetDC(nullptr);
    UniqueMemoryDc memory(CreateCompatibleDC(screen));
    BITMAPINFO info{};
    // The negative height puts the top row first. At 32 bits a row has no padding, so one memcpy
    // takes the whole bitmap.
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    UniqueBitmap bitmap(CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    HGDIOBJ previous = SelectObject(memory.Get(), bitmap.Get());
    BitBlt(memory.Get(), 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
    // GDI may hold the blit back; the bits may be read only after a flush.
    GdiFlush();
    if (bits) memcpy(pixels.data(), bits, pixels.size() * sizeof(DWORD));
    SelectObject(memory.Get(), previous);
    ReleaseDC(nullptr, screen);
    // The fourth byte carries no colour, so it is cleared for comparisons.
    for (DWORD& pixel : pixels) pixel &= 0x00FFFFFF;
    return pixels;
}

std::vector<DWORD> SettledScreenPixels(const RECT& area) {
    std::vector<DWORD> last = ScreenPixels(area);
    for (int attempt = 0; attempt < 30; ++attempt) {
        Sleep(100);
        std::vector<DWORD> now = ScreenPixels(area);
        if (now == last) return now;
        last = now;
    }
    return last;
}

ControlOverPage PixelsOverPage(HWND control, const RECT& area) {
    ControlOverPage pixels;
    HWND page = GetParent(control);
    pixels.shown = SettledScreenPixels(area);
    ShowWindow(control, SW_HIDE);
    RedrawWindow(page, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    pixels.beneath = SettledScreenPixels(area);
    ShowWindow(control, SW_SHOW);
    RedrawWindow(page, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    SettledScreenPixels(area);
    return pixels;
}

ControlOverPage PixelsOverPage(HWND control) {
    RECT area{};
    GetWindowRect(control, &area);
    return PixelsOverPage(control, area);
}
