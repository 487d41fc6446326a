/*
 * Copies a colour table into a LOGPALETTE and keeps the GDI palette made from it, having dropped
 * the previous one before any check.
 */
#include "kits/BmpPalette.h"

#include <vector>

namespace {
constexpr int kMaximumEntries = 256;
}

BOOL CBmpPalette::CreateFromColourTable(const RGBQUAD* colours, int count) {
    palette_.Reset();
    // A count of 0 would make count - 1 wrap to a huge size below. 16 colours need 8 + 4 * 15 = 68
    // bytes.
    if (!colours || count < 1 || count > kMaximumEntries) return FALSE;
    // LOGPALETTE ends in a one-entry array: room for the other entries follows it.
    std::vector<BYTE> buffer(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * static_cast<size_t>(count - 1));
    auto* logical = reinterpret_cast<LOGPALETTE*>(buffer.data());
    logical->palVersion = 0x300;
    logical->palNumEntries = static_cast<WORD>(count);
    for (int i = 0; i < count; ++i) {
        // RGBQUAD stores blue first and PALETTEENTRY red first, so the fields are copied one by
        // one.
        logical->palPalEntry[i] = PALETTEENTRY{colours[i].rgbRed, colours[i].rgbGreen, colours[i].rgbBlue, 0};
    }
    palette_.Reset(CreatePalette(logical));
    return palette_.IsValid() ? TRUE : FALSE;
}
