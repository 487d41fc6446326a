// Pictures for the system's dots per inch: the set drawn for a scale is used as it is, between
// two scales (or from a library without the larger sets) the nearest picture is stretched to
// the size the scale gives it. The real resource library of the medium and the kits' test
// library, which holds no scaled sets.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "framework/DisplayScale.h"
#include "framework/UniqueResource.h"
#include "TestSupport.h"

namespace {
UniqueModule LoadPictures(const std::wstring& path) {
    return UniqueModule(LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
}

SIZE SizeOf(HBITMAP bitmap) {
    BITMAP info{};
    if (!bitmap || !GetObjectW(bitmap, sizeof(info), &info)) return SIZE{0, 0};
    return SIZE{info.bmWidth, info.bmHeight};
}

// The picture's pixels as 32-bit values, row by row.
std::vector<DWORD> PixelsOf(HBITMAP bitmap) {
    SIZE size = SizeOf(bitmap);
    std::vector<DWORD> pixels(static_cast<size_t>(size.cx) * static_cast<size_t>(size.cy));
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), size.cx, -size.cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    HDC screen = GetDC(nullptr);
    GetDIBits(screen, bitmap, 0, static_cast<UINT>(size.cy), pixels.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    return pixels;
}

HBITMAP LoadPlain(HMODULE library, UINT id) {
    return static_cast<HBITMAP>(LoadImageW(library, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
}

TEST(DisplayScale, EachScaleGetsThePictureDrawnForItOrTheNearestStretched) {
    UniqueModule library = LoadPictures(BuildFolder() + L"\\medium\\IntallerRes.dll");
    ASSERT_TRUE(library);
    struct Case {
        int dpi;
        SIZE size;
        UINT drawnId;  // the picture shown as it is, or 0 when stretched
    };
    // The Install button, 90 x 26 at 96 dots per inch.
    const Case cases[] = {{96, {90, 26}, 153},     {120, {113, 33}, 1153}, {144, {135, 39}, 2153},
                          {192, {180, 52}, 3153},  {168, {158, 46}, 0},    {240, {225, 65}, 0},
                          {108, {101, 29}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        UniqueBitmap picture(CDisplayScale::LoadBitmapForDpi(library.Get(), 153, c.dpi));
        ASSERT_TRUE(picture);
        SIZE size = SizeOf(picture.Get());
        EXPECT_EQ(size.cx, c.size.cx);
        EXPECT_EQ(size.cy, c.size.cy);
        if (c.drawnId) {
            UniqueBitmap drawn(LoadPlain(library.Get(), c.drawnId));
            EXPECT_EQ(PixelsOf(picture.Get()), PixelsOf(drawn.Get())) << "not the set drawn for the scale";
        }
    }
    EXPECT_FALSE(UniqueBitmap(CDisplayScale::LoadBitmapForDpi(library.Get(), 999, 144))) << "no such picture";
}

TEST(DisplayScale, ALibraryWithoutTheLargerSetsHasItsPictureStretched) {
    UniqueModule library = LoadPictures(BinFolder() + L"\\KitTestPictures.dll");
    ASSERT_TRUE(library);
    UniqueBitmap plain(LoadPlain(library.Get(), 212));  // quadrants of four colours
    ASSERT_TRUE(plain);
    SIZE base = SizeOf(plain.Get());
    UniqueBitmap scaled(CDisplayScale::LoadBitmapForDpi(library.Get(), 212, 144));
    ASSERT_TRUE(scaled);
    SIZE size = SizeOf(scaled.Get());
    EXPECT_EQ(size.cx, MulDiv(base.cx, 144, 96));
    EXPECT_EQ(size.cy, MulDiv(base.cy, 144, 96));
    // Each corner keeps its quadrant's colour.
    std::vector<DWORD> from = PixelsOf(plain.Get()), to = PixelsOf(scaled.Get());
    auto at = [](const std::vector<DWORD>& pixels, SIZE s, int x, int y) { return pixels[static_cast<size_t>(y) * s.cx + x] & 0xFFFFFF; };
    for (auto [x, y] : {std::pair<int, int>{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
        EXPECT_EQ(at(to, size, x * (size.cx - 1), y * (size.cy - 1)), at(from, base, x * (base.cx - 1), y * (base.cy - 1)))
            << "corner " << x << "," << y;
    }
}

TEST(DisplayScale, LengthsAreRoundedToTheNearestPixel) {
    struct Case {
        int pixels, dpi, scaled;
    };
    for (const Case& c : {Case{15, 96, 15}, Case{15, 120, 19}, Case{15, 144, 23}, Case{15, 192, 30}, Case{16, 144, 24},
                          Case{30, 120, 38}}) {
        EXPECT_EQ(CDisplayScale::Scale(c.pixels, c.dpi), c.scaled) << c.pixels << " at " << c.dpi;
    }
    EXPECT_EQ(CDisplayScale::SystemDpi(), 96) << "the test prefix keeps 96 dots per inch";
}
}  // namespace
