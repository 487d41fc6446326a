/*
 * Collects drawing in an off-screen bitmap the size of the target's clip box and copies it to the
 * target in one step on destruction, which avoids flicker. The target must therefore outlive the
 * object.
 */
#include "controls/MemDC3.h"

namespace {
// What shows where nothing is drawn over the copy.
constexpr COLORREF kUndrawnColour = RGB(58, 58, 58);

// An opaque text call without text fills the rectangle with the background colour, so no brush is
// needed.
void FillSolid(HDC dc, const RECT& area, COLORREF colour) {
    COLORREF previous = SetBkColor(dc, colour);
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &area, nullptr, 0, nullptr);
    SetBkColor(dc, previous);
}
}  // namespace

CMemDC3::CMemDC3(HDC target) : target_(target) {
    if (GetDeviceCaps(target, TECHNOLOGY) == DT_RASPRINTER) return;
    offScreen_ = PrepareCopy();
}

bool CMemDC3::PrepareCopy() {
    GetClipBox(target_, &area_);
    int width = area_.right - area_.left;
    int height = area_.bottom - area_.top;
    if (width <= 0 || height <= 0) return false;
    memoryDc_.Reset(CreateCompatibleDC(target_));
    bitmap_.Reset(CreateCompatibleBitmap(target_, width, height));
    if (!memoryDc_ || !bitmap_) return false;
    previousBitmap_ = SelectObject(memoryDc_.Get(), bitmap_.Get());
    FillSolid(memoryDc_.Get(), RECT{0, 0, width, height}, kUndrawnColour);
    // Target coordinates land in the bitmap, and patterns line up with the target's.
    POINT targetBrushOrigin{};
    GetBrushOrgEx(target_, &targetBrushOrigin);
    // With a clip box starting at x = 40, drawing at x = 40 lands in bitmap column 0.
    SetWindowOrgEx(memoryDc_.Get(), area_.left, area_.top, nullptr);
    SetBrushOrgEx(memoryDc_.Get(), targetBrushOrigin.x - area_.left, targetBrushOrigin.y - area_.top, nullptr);
    return true;
}

CMemDC3::~CMemDC3() {
    if (!offScreen_) return;
    BitBlt(target_, area_.left, area_.top, area_.right - area_.left, area_.bottom - area_.top, memoryDc_.Get(),
           area_.left, area_.top, SRCCOPY);
    // A bitmap can't be deleted while selected into a context, so the old one goes back first.
    SelectObject(memoryDc_.Get(), previousBitmap_);
}
