#pragma once
// An off-screen copy of a target context's clip box: drawing goes to Get() in the target's own
// coordinates and reaches the target in one copy when the object goes. Printer contexts (and
// targets whose copy cannot be made) are drawn on directly.
#include <windows.h>

#include "framework/UniqueResource.h"

class CMemDC3 {
public:
    explicit CMemDC3(HDC target);
    ~CMemDC3();
    CMemDC3(const CMemDC3&) = delete;
    CMemDC3& operator=(const CMemDC3&) = delete;

    HDC Get() const { return offScreen_ ? memoryDc_.Get() : target_; }

private:
    bool PrepareCopy();

    UniqueMemoryDc memoryDc_;
    UniqueBitmap bitmap_;
    HGDIOBJ previousBitmap_ = nullptr;
    HDC target_;
    RECT area_{0, 0, 0, 0};  // target coordinates
    bool offScreen_ = false;
};
