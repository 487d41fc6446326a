#include "kits/DIBitmap.h"

#include <cstring>

#include "framework/DeviceContexts.h"
#include "framework/DisplayScale.h"
#include "framework/WinApp.h"

namespace {
// Beyond these the resource is not a background picture but a damaged or hostile one.
constexpr int kMaximumSide = 32767;
// 16,777,216 pixels, or 64 MB once decoded to four bytes each: 4096 x 4096 just passes, 8192 x
// 4096 does not.
constexpr size_t kMaximumPixels = size_t{16} * 1024 * 1024;
// 40 header bytes plus three 4-byte masks: 52.
constexpr size_t kMaskBlockEnd = sizeof(BITMAPINFOHEADER) + 3 * sizeof(DWORD);

// Where the parts of a packed bitmap resource (header, masks, colour table, pixels) lie.
struct DibLayout {
    int width = 0;
    int height = 0;
    bool topDown = false;
    int bitCount = 0;
    DWORD compression = BI_RGB;
    // Points into the resource data and is not a copy, as does bits.
    const RGBQUAD* colours = nullptr;
    int colourCount = 0;  // entries of the colour table (indexed pictures only)
    // Right shifts for red, green and blue, in that order; PixelAt uses them for BI_BITFIELDS
    // pictures.
    int maskShifts[3] = {16, 8, 0};
    const BYTE* bits = nullptr;
    // Bytes from bits to the end of the resource, which can be more than the pixels need.
    // DecodeRle8 takes it as its reading limit.
    size_t bitsSize = 0;
};

// Red ends up in bits 16 to 23, the order of a 32-bit DIB pixel and the reverse of a COLORREF.
DWORD PixelOf(BYTE red, BYTE green, BYTE blue) {
    return (static_cast<DWORD>(red) << 16) | (static_cast<DWORD>(green) << 8) | blue;
}

// Copies the bytes because the address need not be aligned for a DWORD.
DWORD ReadDword(const BYTE* at) {
    DWORD value;
    std::memcpy(&value, at, sizeof(value));
    return value;
}

bool IsSupportedFormat(int bitCount, DWORD compression, bool topDown) {
    switch (compression) {
    case BI_RGB: return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 24 || bitCount == 32;
    case BI_RLE8: return bitCount == 8 && !topDown;  // run-length pictures are bottom-up only
    case BI_BITFIELDS: return bitCount == 32;
    default: return false;
    }
}

// Rows are padded to a multiple of 32 bits. Five pixels of 24 bits are 120 bits: (120 + 31) / 32 =
// 4 words, so 16 bytes, of which 15 hold pixels.
size_t RowStride(const DibLayout& layout) {
    return (static_cast<size_t>(layout.width) * static_cast<size_t>(layout.bitCount) + 31) / 32 * 4;
}

// Only whole-byte channel masks (the usual 8-8-8 layouts) are accepted.
bool ReadMaskShifts(const BYTE* masks, DibLayout& layout) {
    for (int channel = 0; channel < 3; ++channel) {
        DWORD mask = ReadDword(masks + channel * sizeof(DWORD));
        int shift = 0;
        while (shift < 32 && !(mask & (DWORD{1} << shift))) ++shift;
        // Mask 0x00FF0000 gives shift 16 and leaves 0xFF, so it passes; 0x7C00 gives shift 10 and
        // leaves 0x1F, so it fails. An empty mask ends at shift 32 and must be caught by the first
        // test, because shifting a DWORD by 32 is undefined.
        if (shift > 24 || (mask >> shift) != 0xFF) return false;
        layout.maskShifts[channel] = shift;
    }
    return true;
}

// Fills layout from the fixed part of the header. On false, layout may be half filled and must not
// be used.
bool ReadHeader(const BYTE* data, size_t size, DibLayout& layout, BITMAPINFOHEADER& header) {
    if (size < sizeof(header)) return false;
    std::memcpy(&header, data, sizeof(header));
    // A larger header is accepted and its extra fields are ignored. The upper limit on biSize lets
    // ReadLayout start its offset there without passing the end of the data.
    if (header.biSize < sizeof(header) || header.biSize > size || header.biPlanes != 1) return false;
    layout.width = header.biWidth;
    layout.topDown = header.biHeight < 0;
    layout.height = layout.topDown ? -header.biHeight : header.biHeight;
    layout.bitCount = header.biBitCount;
    layout.compression = header.biCompression;
    if (layout.width <= 0 || layout.width > kMaximumSide || layout.height <= 0 || layout.height > kMaximumSide) {
        return false;
    }
    // Tested after the sides, which keep the product below 2^30 and so within size_t even in a
    // 32-bit build.
    if (static_cast<size_t>(layout.width) * static_cast<size_t>(layout.height) > kMaximumPixels) return false;
    return IsSupportedFormat(layout.bitCount, layout.compression, layout.topDown);
}

// Moves offset over header, masks and colour table in turn. It must stay at or below size, since
// size - offset is unsigned and would wrap to a huge number.
bool ReadLayout(const BYTE* data, size_t size, DibLayout& layout) {
    BITMAPINFOHEADER header;
    if (!ReadHeader(data, size, layout, header)) return false;
    size_t offset = header.biSize;
    if (layout.compression == BI_BITFIELDS) {
        // The masks follow a plain header and sit inside the larger ones, at the same place.
        if (size < kMaskBlockEnd || !ReadMaskShifts(data + sizeof(header), layout)) return false;
        if (offset < kMaskBlockEnd) offset = kMaskBlockEnd;
    }
    size_t tableEntries = header.biClrUsed;
    if (layout.bitCount <= 8) {
        size_t possible = size_t{1} << layout.bitCount;
        // A count of zero means the full table. An 8-bit picture with biClrUsed 0 has 256 entries,
        // or 1024 bytes, before its pixels; a count above the possible number is cut to it.
        if (tableEntries == 0 || tableEntries > possible) tableEntries = possible;
        layout.colourCount = static_cast<int>(tableEntries);
    }
    // Dividing the remaining bytes, rather than multiplying the count, keeps a huge biClrUsed from
    // overflowing. Pictures of 24 or 32 bits can carry a table too: it is skipped here, and
    // colourCount stays 0.
    if (tableEntries > (size - offset) / sizeof(RGBQUAD)) return false;
    layout.colours = reinterpret_cast<const RGBQUAD*>(data + offset);
    offset += tableEntries * sizeof(RGBQUAD);
    layout.bits = data + offset;
    layout.bitsSize = size - offset;
    // The length of run-length data does not follow from the picture's size, so DecodeRle8 checks
    // it while reading.
    if (layout.compression == BI_RLE8) return true;
    return RowStride(layout) * static_cast<size_t>(layout.height) <= layout.bitsSize;
}

// Indices beyond the colour table show as black rather than failing the picture.
DWORD TableColour(const DibLayout& layout, unsigned index) {
    if (index >= static_cast<unsigned>(layout.colourCount)) return 0;
    const RGBQUAD& colour = layout.colours[index];
    return PixelOf(colour.rgbRed, colour.rgbGreen, colour.rgbBlue);
}

// The caller keeps x within the width; row is the start of a stored row, padding included.
DWORD PixelAt(const DibLayout& layout, const BYTE* row, int x) {
    switch (layout.bitCount) {
    case 24: return PixelOf(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]);
    case 32: {
        DWORD value = ReadDword(row + x * 4);
        // The top byte has no defined meaning in this format and is cleared to keep pixels in the
        // form 0x00RRGGBB.
        if (layout.compression == BI_RGB) return value & 0x00FFFFFF;
        return PixelOf(static_cast<BYTE>(value >> layout.maskShifts[0]), static_cast<BYTE>(value >> layout.maskShifts[1]),
                       static_cast<BYTE>(value >> layout.maskShifts[2]));
    }
    default: {
        // 1, 4 and 8 bits: the leftmost pixel in the highest bits of its byte.
        size_t bit = static_cast<size_t>(x) * static_cast<size_t>(layout.bitCount);
        // With 4 bits, x = 3 starts at bit 12: byte 1, shift 8 - 4 - 4 = 0, the low half. With 1
        // bit, x = 10 is in byte 1 at shift 8 - 1 - 2 = 5.
        unsigned shift = 8 - static_cast<unsigned>(layout.bitCount) - static_cast<unsigned>(bit % 8);
        unsigned index = (row[bit / 8] >> shift) & ((1u << layout.bitCount) - 1);
        return TableColour(layout, index);
    }
    }
}

void DecodeUncompressed(const DibLayout& layout, std::vector<DWORD>& pixels) {
    size_t stride = RowStride(layout);
    for (int y = 0; y < layout.height; ++y) {
        const BYTE* row = layout.bits + stride * static_cast<size_t>(y);
        // Bottom-up pictures store their last row first: with height 3, stored row 0 goes to
        // target row 2.
        int targetRow = layout.topDown ? y : layout.height - 1 - y;
        DWORD* target = pixels.data() + static_cast<size_t>(targetRow) * static_cast<size_t>(layout.width);
        for (int x = 0; x < layout.width; ++x) target[x] = PixelAt(layout, row, x);
    }
}

// Writes run-length pixels; x and y count from the bottom-left corner as the encoding does.
class Rle8Cursor {
public:
    Rle8Cursor(const DibLayout& layout, std::vector<DWORD>& pixels) : layout_(layout), pixels_(pixels) {}
    // The position advances even when the pixel falls outside the picture, so overlong runs are
    // dropped at the right edge instead of wrapping into the next line.
    void Put(unsigned index) {
        if (x_ < layout_.width && y_ < layout_.height) {
            size_t row = static_cast<size_t>(layout_.height - 1 - y_);
            pixels_[row * static_cast<size_t>(layout_.width) + static_cast<size_t>(x_)] = TableColour(layout_, index);
        }
        ++x_;
    }
    void NextLine() {
        x_ = 0;
        ++y_;
    }
    // Deltas are unsigned bytes, so the cursor moves right and up only and Put needs no test for
    // negative positions.
    void Move(int dx, int dy) {
        x_ += dx;
        y_ += dy;
    }
    bool PastLastLine() const { return y_ >= layout_.height; }

private:
    const DibLayout& layout_;
    std::vector<DWORD>& pixels_;
    int x_ = 0;
    int y_ = 0;
};

// Pixels the encoding skips (line ends, deltas, data that stops early) stay black, as in a
// freshly made bitmap.
void DecodeRle8(const DibLayout& layout, std::vector<DWORD>& pixels) {
    Rle8Cursor cursor(layout, pixels);
    const BYTE* data = layout.bits;
    size_t size = layout.bitsSize;
    size_t at = 0;
    // Codes come in pairs of bytes. 03 05 puts index 5 three times; 00 03 07 08 09 00 puts 7, 8
    // and 9 and skips the padding byte. Zero followed by 0, 1 or 2 is a line end, the end of the
    // picture or a delta.
    while (at + 2 <= size && !cursor.PastLastLine()) {
        unsigned count = data[at];
        unsigned value = data[at + 1];
        at += 2;
        if (count > 0) {
            for (unsigned i = 0; i < count; ++i) cursor.Put(value);
        } else if (value == 0) {
            cursor.NextLine();
        } else if (value == 1) {
            return;
        } else if (value == 2) {
            if (at + 2 > size) return;
            cursor.Move(data[at], data[at + 1]);
            at += 2;
        } else {
            // A literal run, padded to a whole number of 16-bit words.
            if (at + value > size) return;
            for (unsigned i = 0; i < value; ++i) cursor.Put(data[at + i]);
            // An odd count has one padding byte. If it lies past the end of the data, the loop
            // condition stops the reading.
            at += value + (value & 1);
        }
    }
}

// Switches a palette device to the picture's colours for one drawing.
class PaletteForDrawing {
public:
    // On a device without a palette previous_ stays null, and the destructor then leaves the
    // device context alone.
    PaletteForDrawing(HDC dc, const CBmpPalette& palette) : dc_(dc) {
        if (!palette.IsValid() || !(GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE)) return;
        previous_ = SelectPalette(dc, palette.Get(), TRUE);
        RealizePalette(dc);
    }
    ~PaletteForDrawing() {
        if (previous_) SelectPalette(dc_, previous_, TRUE);
    }
    PaletteForDrawing(const PaletteForDrawing&) = delete;
    PaletteForDrawing& operator=(const PaletteForDrawing&) = delete;

private:
    HDC dc_;
    HPALETTE previous_ = nullptr;
};
}  // namespace

BOOL CDIBitmap::LoadResource(UINT bitmapId) { return LoadResource(bitmapId, CDisplayScale::SystemDpi()); }

BOOL CDIBitmap::LoadResource(UINT bitmapId, int dpi) {
    HINSTANCE module = AfxGetResourceHandle();
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(CDisplayScale::ScaledPictureId(bitmapId, dpi)), RT_BITMAP);
    if (!found) found = FindResourceW(module, MAKEINTRESOURCEW(bitmapId), RT_BITMAP);
    HGLOBAL loaded = found ? ::LoadResource(module, found) : nullptr;
    const auto* data = loaded ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
    DWORD size = found ? SizeofResource(module, found) : 0;
    if (!data || size == 0) return FALSE;

    DibLayout layout;
    if (!ReadLayout(data, size, layout)) {
        Clear();
        return FALSE;
    }
    std::vector<DWORD> pixels(static_cast<size_t>(layout.width) * static_cast<size_t>(layout.height), 0);
    if (layout.compression == BI_RLE8) {
        DecodeRle8(layout, pixels);
    } else {
        DecodeUncompressed(layout, pixels);
    }
    width_ = layout.width;
    height_ = layout.height;
    pixels_.swap(pixels);
    DropPrepared();
    palette_.Reset();
    if (layout.bitCount <= 8) palette_.CreateFromColourTable(layout.colours, layout.colourCount);
    return TRUE;
}

void CDIBitmap::Clear() {
    width_ = 0;
    height_ = 0;
    pixels_.clear();
    palette_.Reset();
    DropPrepared();
}

void CDIBitmap::DropPrepared() {
    prepared_.Reset();
    preparedSize_ = SIZE{0, 0};
}

// Drawn into a 32-bit device-independent bitmap of its own, so any thread can prepare it and
// every device gets the same pixels.
BOOL CDIBitmap::Prepare(SIZE size) {
    if (pixels_.empty() || size.cx <= 0 || size.cy <= 0) return FALSE;
    if (IsPreparedFor(size)) return TRUE;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = size.cx;
    info.bmiHeader.biHeight = -size.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    UniqueBitmap bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap) return FALSE;
    if (width_ == size.cx && size.cx >= kStripCount * kMinimumStripWidth) {
        if (!StretchInStrips(static_cast<DWORD*>(bits), size)) return FALSE;
    } else {
        UniqueMemoryDc memory(CreateCompatibleDC(nullptr));
        if (!memory) return FALSE;
        CSelectObject selection(memory.Get(), bitmap.Get());
        if (!selection.Succeeded()) return FALSE;
        DrawStretched(memory.Get(), RECT{0, 0, size.cx, size.cy});
    }
    GdiFlush();  // the pixels are complete before another thread copies them
    prepared_ = std::move(bitmap);
    preparedSize_ = size;
    return TRUE;
}

// A stretch that keeps the width maps every column onto itself, so the smoothed picture is
// the same when its columns are stretched in strips: each strip on a thread of its own, the
// last on this one. The smoothing is the slow part of a page's start.
struct CDIBitmap::Strip {
    const CDIBitmap* picture;
    int left;
    int width;
    SIZE size;
    DWORD* target;  // the whole prepared picture's pixels, rows of size.cx
    bool done;
};

DWORD WINAPI CDIBitmap::StretchStrip(void* context) {
    auto* strip = static_cast<Strip*>(context);
    strip->done = strip->picture->StretchColumns(*strip);
    return 0;
}

bool CDIBitmap::StretchColumns(const Strip& strip) const {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = strip.width;
    info.bmiHeader.biHeight = -strip.size.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    UniqueBitmap bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    UniqueMemoryDc memory(CreateCompatibleDC(nullptr));
    if (!bitmap || !memory) return false;
    {
        CSelectObject selection(memory.Get(), bitmap.Get());
        if (!selection.Succeeded()) return false;
        // As DrawStretched does it, with the brush origin where the whole picture would have it.
        SetStretchBltMode(memory.Get(), HALFTONE);
        SetBrushOrgEx(memory.Get(), -strip.left, 0, nullptr);
        BITMAPINFO source{};
        source.bmiHeader = info.bmiHeader;
        source.bmiHeader.biWidth = width_;
        source.bmiHeader.biHeight = -height_;
        PaletteForDrawing palette(memory.Get(), palette_);
        StretchDIBits(memory.Get(), 0, 0, strip.width, strip.size.cy, strip.left, 0, strip.width, height_, pixels_.data(),
                      &source, DIB_RGB_COLORS, SRCCOPY);
    }
    GdiFlush();
    const auto* rows = static_cast<const DWORD*>(bits);
    for (int y = 0; y < strip.size.cy; ++y) {
        std::memcpy(strip.target + static_cast<size_t>(y) * static_cast<size_t>(strip.size.cx) + strip.left,
                    rows + static_cast<size_t>(y) * static_cast<size_t>(strip.width), static_cast<size_t>(strip.width) * 4);
    }
    return true;
}

bool CDIBitmap::StretchInStrips(DWORD* target, SIZE size) const {
    Strip strips[kStripCount];
    UniqueHandle threads[kStripCount];
    for (int i = 0; i < kStripCount; ++i) {
        const int left = size.cx * i / kStripCount;
        strips[i] = Strip{this, left, size.cx * (i + 1) / kStripCount - left, size, target, false};
    }
    for (int i = 0; i + 1 < kStripCount; ++i) threads[i].Reset(CreateThread(nullptr, 0, StretchStrip, &strips[i], 0, nullptr));
    bool done = true;
    for (int i = kStripCount - 1; i >= 0; --i) {
        // A strip whose thread could not start is stretched here.
        if (threads[i]) WaitForSingleObject(threads[i].Get(), INFINITE);
        else StretchStrip(&strips[i]);
        done = done && strips[i].done;
    }
    return done;
}

bool CDIBitmap::IsPreparedFor(SIZE size) const {
    return prepared_ && preparedSize_.cx == size.cx && preparedSize_.cy == size.cy;
}

// Copies at the prepared size, whatever the window measures now; callers compare sizes with
// IsPreparedFor first.
BOOL CDIBitmap::DrawPrepared(HDC dc, int x, int y) const {
    if (!prepared_) return FALSE;
    UniqueMemoryDc memory(CreateCompatibleDC(dc));
    if (!memory) return FALSE;
    CSelectObject selection(memory.Get(), prepared_.Get());
    if (!selection.Succeeded()) return FALSE;
    return BitBlt(dc, x, y, preparedSize_.cx, preparedSize_.cy, memory.Get(), 0, 0, SRCCOPY);
}

void CDIBitmap::Draw(HDC dc, int x, int y) const { DrawScaled(dc, x, y, width_, height_); }

void CDIBitmap::DrawStretched(HDC dc, const RECT& target) const {
    // Halftone averages the source pixels instead of dropping rows and columns; it needs the
    // brush origin set after it.
    int previousMode = SetStretchBltMode(dc, HALFTONE);
    POINT previousOrigin{};
    SetBrushOrgEx(dc, 0, 0, &previousOrigin);
    DrawScaled(dc, target.left, target.top, target.right - target.left, target.bottom - target.top);
    SetBrushOrgEx(dc, previousOrigin.x, previousOrigin.y, nullptr);
    if (previousMode) SetStretchBltMode(dc, previousMode);
}

// The pointer refers to a member, so it lives as long as the picture, but a later load changes the
// colours behind it.
CBmpPalette* CDIBitmap::GetPalette() { return palette_.IsValid() ? &palette_ : nullptr; }

void CDIBitmap::DrawScaled(HDC dc, int x, int y, int width, int height) const {
    if (pixels_.empty()) return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width_;
    info.bmiHeader.biHeight = -height_;  // top-down, as the pixels are kept
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // A named object, so that the palette stays selected until StretchDIBits has returned.
    PaletteForDrawing palette(dc, palette_);
    StretchDIBits(dc, x, y, width, height, 0, 0, width_, height_, pixels_.data(), &info, DIB_RGB_COLORS, SRCCOPY);
}
