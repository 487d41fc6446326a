#pragma once
// A device-independent picture from a bitmap resource of the framework resource handle.
// The resource (8-bit run-length encoded, or uncompressed 1, 4, 8, 24 or 32 bits) is converted
// once at load into top-down 32-bit pixels, which every drawing hands to the device as they are.
#include <windows.h>

#include <vector>

#include "framework/UniqueResource.h"
#include "kits/BmpPalette.h"

class CDIBitmap {
public:
    // A resource that cannot be found or opened keeps the previous picture (FALSE); one that
    // opens but cannot be converted leaves the picture empty (FALSE). Where the library holds
    // the picture drawn for the system's (or the given) dots per inch, under the ID of that
    // scale's set, that drawing is loaded instead: it is as sharp as the page it fills.
    BOOL LoadResource(UINT bitmapId);
    BOOL LoadResource(UINT bitmapId, int dpi);

    bool IsEmpty() const { return pixels_.empty(); }
    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }

    // At natural size, top-left corner at (x, y).
    void Draw(HDC dc, int x, int y) const;
    // Stretched to the target rectangle, smoothed.
    void DrawStretched(HDC dc, const RECT& target) const;

    // Stretching with smoothing is slow: a picture shown stretched is stretched once to the
    // size it is shown at, and copied 1:1 from then on. The prepared copy holds exactly the
    // pixels DrawStretched gives at that size; a new load drops it. FALSE when there is no
    // picture or the copy cannot be made.
    BOOL Prepare(SIZE size);
    bool IsPreparedFor(SIZE size) const;
    // The prepared copy 1:1 with its top-left corner at (x, y); FALSE when none is prepared.
    BOOL DrawPrepared(HDC dc, int x, int y) const;
    // The prepared copy itself (owned by the picture), or null.
    HBITMAP GetPreparedBitmap() const { return prepared_.Get(); }

    // Null unless the picture has 256 colours or fewer.
    CBmpPalette* GetPalette();

private:
    static constexpr int kStripCount = 8;
    static constexpr int kMinimumStripWidth = 32;
    struct Strip;
    static DWORD WINAPI StretchStrip(void* context);
    bool StretchColumns(const Strip& strip) const;
    bool StretchInStrips(DWORD* target, SIZE size) const;
    void Clear();
    void DropPrepared();
    void DrawScaled(HDC dc, int x, int y, int width, int height) const;

    int width_ = 0;
    int height_ = 0;
    std::vector<DWORD> pixels_;  // 0x00RRGGBB, row 0 at the top
    CBmpPalette palette_;
    UniqueBitmap prepared_;  // the picture stretched to preparedSize_
    SIZE preparedSize_{0, 0};
};
