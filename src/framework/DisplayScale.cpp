/*
 * Scales lengths designed at 96 dots per inch and loads bitmaps at the size a display needs. The
 * overloads without a dpi argument pass on SystemDpi. Loading takes the plain picture for its
 * design size, looks for a drawn set through SetFor, and goes to StretchedCopy when no set matches
 * exactly. The caller owns each bitmap returned and has to delete it.
 */
#include "framework/DisplayScale.h"

#include "framework/UniqueResource.h"

namespace {
struct PictureSet {
    int dpi;
    UINT idOffset;
};
// Smallest first; 96 is the library's own set under the plain IDs.
constexpr PictureSet kPictureSets[] = {{96, 0}, {120, 1000}, {144, 2000}, {192, 3000}};

// Depends on the table's ascending order, as the first set not smaller than dpi wins: 110 picks
// the 120 set, and 240, beyond the table, falls to the last one, 192.
const PictureSet& SetFor(int dpi) {
    for (const PictureSet& set : kPictureSets) {
        if (set.dpi >= dpi) return set;
    }
    return kPictureSets[sizeof(kPictureSets) / sizeof(kPictureSets[0]) - 1];
}

HBITMAP LoadResourceBitmap(HINSTANCE module, UINT id) {
    return static_cast<HBITMAP>(LoadImageW(module, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
}

SIZE BitmapSize(HBITMAP bitmap) {
    BITMAP info{};
    if (!GetObjectW(bitmap, sizeof(info), &info)) return SIZE{0, 0};
    return SIZE{info.bmWidth, info.bmHeight};
}

}  // namespace

HBITMAP CDisplayScale::StretchedCopy(HBITMAP source, SIZE size) {
    SIZE from = BitmapSize(source);
    if (from.cx <= 0 || from.cy <= 0 || size.cx <= 0 || size.cy <= 0) return nullptr;
    HDC screen = GetDC(nullptr);
    // Made from the screen DC, because a new memory DC holds a monochrome bitmap and would give a
    // monochrome copy.
    UniqueBitmap result(CreateCompatibleBitmap(screen, size.cx, size.cy));
    UniqueMemoryDc sourceDc(CreateCompatibleDC(screen));
    UniqueMemoryDc targetDc(CreateCompatibleDC(screen));
    ReleaseDC(nullptr, screen);
    if (!result || !sourceDc || !targetDc) return nullptr;
    HGDIOBJ oldSource = SelectObject(sourceDc.Get(), source);
    HGDIOBJ oldTarget = SelectObject(targetDc.Get(), result.Get());
    SetStretchBltMode(targetDc.Get(), HALFTONE);
    // Windows asks for the brush origin to be set again after choosing HALFTONE, or the brush can
    // be misaligned.
    SetBrushOrgEx(targetDc.Get(), 0, 0, nullptr);
    BOOL drawn = StretchBlt(targetDc.Get(), 0, 0, size.cx, size.cy, sourceDc.Get(), 0, 0, from.cx, from.cy, SRCCOPY);
    // Both bitmaps leave their DCs before the DCs go, as a bitmap that is still selected cannot be
    // deleted or selected into another DC.
    SelectObject(targetDc.Get(), oldTarget);
    SelectObject(sourceDc.Get(), oldSource);
    return drawn ? result.Release() : nullptr;
}

int CDisplayScale::SystemDpi() {
    static const int dpi = [] {
        HDC screen = GetDC(nullptr);
        int value = screen ? GetDeviceCaps(screen, LOGPIXELSY) : kDesignDpi;
        if (screen) ReleaseDC(nullptr, screen);
        return value > 0 ? value : kDesignDpi;
    }();
    return dpi;
}

int CDisplayScale::Scale(int pixels) { return Scale(pixels, SystemDpi()); }

// MulDiv rounds to the nearest pixel: 15 at 120 dots per inch is 18.75 and gives 19.
int CDisplayScale::Scale(int pixels, int dpi) { return MulDiv(pixels, dpi, kDesignDpi); }

UINT CDisplayScale::ScaledPictureId(UINT id, int dpi) { return dpi <= kDesignDpi ? id : id + SetFor(dpi).idOffset; }

HBITMAP CDisplayScale::LoadBitmapForDpi(HINSTANCE module, UINT id) { return LoadBitmapForDpi(module, id, SystemDpi()); }

HBITMAP CDisplayScale::LoadBitmapForDpi(HINSTANCE module, UINT id, int dpi) {
    UniqueBitmap design(LoadResourceBitmap(module, id));
    if (!design || dpi == kDesignDpi) return design.Release();  // the library's own pictures, as they are
    const PictureSet& set = SetFor(dpi);
    UniqueBitmap drawn(LoadResourceBitmap(module, id + set.idOffset));
    if (drawn && set.dpi == dpi) return drawn.Release();
    // The size comes from the 96 picture even when a larger one is the source: 100 pixels at 168
    // become 175, shrunk from the 192 set.
    SIZE designSize = BitmapSize(design.Get());
    SIZE wanted{Scale(designSize.cx, dpi), Scale(designSize.cy, dpi)};
    // The larger picture gives the sharper result.
    HBITMAP source = drawn ? drawn.Get() : design.Get();
    HBITMAP stretched = StretchedCopy(source, wanted);
    if (stretched) return stretched;
    // A picture of the wrong size is preferred to none when stretching fails.
    return drawn ? drawn.Release() : design.Release();
}
