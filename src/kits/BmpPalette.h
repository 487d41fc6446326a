#pragma once
// The logical palette of a picture of 256 colours or fewer, for palette displays.
#include <windows.h>

#include "framework/UniqueResource.h"

class CBmpPalette {
public:
    // Replaces the palette by one with the given colours (1 to 256). FALSE leaves no palette.
    BOOL CreateFromColourTable(const RGBQUAD* colours, int count);
    void Reset() { palette_.Reset(); }
    HPALETTE Get() const { return palette_.Get(); }
    bool IsValid() const { return palette_.IsValid(); }

private:
    UniquePalette palette_;
};
