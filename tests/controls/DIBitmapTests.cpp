// The picture class: every format it reads gives the same pixels, a palette comes only with
// indexed pictures, and a failed load keeps or clears the picture as the load failed.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "ControlTestSupport.h"
#include "framework/WinApp.h"
#include "kits/DIBitmap.h"
#include "KitTestSupport.h"

namespace {
// Fills a canvas before the picture is drawn, so a changed pixel outside the picture shows that
// the draw spilled over its edge.
constexpr COLORREF kMarker = RGB(1, 2, 3);
// The left and top offsets differ, so a draw that swapped them would be counted as mismatches.
constexpr int kLeft = 3;
constexpr int kTop = 2;

// Pixels of the canvas that differ from the pattern drawn at (kLeft, kTop), the rest unmarked.
int PatternMismatches(const PixelCanvas& canvas) {
    // One count covers both kinds of error: a wrong colour inside the pattern's rectangle and a
    // changed marker outside it.
    int mismatches = 0;
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            bool inside = x >= kLeft && x < kLeft + KitPictures::PatternWidth && y >= kTop &&
                          y < kTop + KitPictures::PatternHeight;
            COLORREF expected = inside ? KitPictures::PatternColour(x - kLeft, y - kTop) : kMarker;
            if (canvas.Pixel(x, y) != expected) ++mismatches;
        }
    }
    return mismatches;
}

struct FormatCase {
    const char* name;
    UINT bitmapId;
    int paletteEntries;  // 0: no palette
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FormatCase; without it a failing case would print as raw bytes.
void PrintTo(const FormatCase& format, std::ostream* out) { *out << format.name; }

const FormatCase kFormats[] = {
    {"RunLength8", KitPictures::PatternRle8, 16},  {"Indexed8", KitPictures::Pattern8, 16},
    {"Indexed4TopDown", KitPictures::Pattern4TopDown, 16}, {"TrueColour24", KitPictures::Pattern24, 0},
    {"TrueColour32", KitPictures::Pattern32, 0},   {"TrueColour32Masks", KitPictures::Pattern32Masks, 0},
};
}  // namespace

class DIBitmapFormatTest : public KitPicturesTest, public ::testing::WithParamInterface<FormatCase> {};

// Each format stores the same pattern, so one expected colour function serves them all, whatever
// the compression, row order or colour depth.
TEST_P(DIBitmapFormatTest, DecodesEveryPixelAndOffersAPaletteOnlyForIndexedPictures) {
    CDIBitmap picture;
    ASSERT_TRUE(picture.LoadResource(GetParam().bitmapId));
    ASSERT_FALSE(picture.IsEmpty());
    EXPECT_EQ(picture.GetWidth(), KitPictures::PatternWidth);
    EXPECT_EQ(picture.GetHeight(), KitPictures::PatternHeight);

    // The canvas leaves a margin on all four sides, 3 pixels left and right and 2 above and below,
    // so spilling is seen in every direction.
    PixelCanvas canvas(KitPictures::PatternWidth + 2 * kLeft, KitPictures::PatternHeight + 2 * kTop);
    canvas.Fill(kMarker);
    picture.Draw(canvas.Dc(), kLeft, kTop);
    EXPECT_EQ(PatternMismatches(canvas), 0);

    CBmpPalette* palette = picture.GetPalette();
    ASSERT_EQ(palette != nullptr, GetParam().paletteEntries > 0);
    // True-colour formats end here, as the assertion above has already settled that no palette is
    // right for them.
    if (!palette) return;
    PALETTEENTRY entries[256]{};
    // Asking for 256 entries rather than the expected number also catches a palette that is too
    // long, since the call returns how many it copied.
    ASSERT_EQ(GetPaletteEntries(palette->Get(), 0, 256, entries), static_cast<UINT>(GetParam().paletteEntries));
    for (int i = 0; i < GetParam().paletteEntries; ++i) {
        // Column 0 of the pattern runs through the colour table in order.
        EXPECT_EQ(RGB(entries[i].peRed, entries[i].peGreen, entries[i].peBlue), KitPictures::PatternColour(0, i));
    }
}

// GoogleTest accepts only letters, digits and underscores in these names and wants each one
// unique, which holds for the names in kFormats.
INSTANTIATE_TEST_SUITE_P(Formats, DIBitmapFormatTest, ::testing::ValuesIn(kFormats),
                         [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

class DIBitmapTest : public KitPicturesTest {};

// The second load finds no resource and must fail before it touches the first picture. The far
// corner pixel (599, 19) shows that the pixels survived along with the size.
TEST_F(DIBitmapTest, MissingResourceKeepsThePreviousPicture) {
    CDIBitmap picture;
    ASSERT_TRUE(picture.LoadResource(KitPictures::Wide600));
    EXPECT_FALSE(picture.LoadResource(KitPictures::Missing));
    ASSERT_FALSE(picture.IsEmpty());
    EXPECT_EQ(picture.GetWidth(), 600);
    EXPECT_EQ(picture.GetHeight(), 20);
    PixelCanvas canvas(600, 20);
    picture.Draw(canvas.Dc(), 0, 0);
    EXPECT_EQ(canvas.Pixel(599, 19), KitPictures::WideColour(599, 19));
}

// Here the resource exists but cannot be converted, so the old picture is gone by the time the
// load fails. Starting from an indexed picture makes the loss of its palette visible too.
TEST_F(DIBitmapTest, UnconvertibleResourceLeavesThePictureEmpty) {
    CDIBitmap picture;
    ASSERT_TRUE(picture.LoadResource(KitPictures::PatternRle8));
    EXPECT_FALSE(picture.LoadResource(KitPictures::Unconvertible));
    EXPECT_TRUE(picture.IsEmpty());
    EXPECT_EQ(picture.GetWidth(), 0);
    EXPECT_EQ(picture.GetHeight(), 0);
    EXPECT_EQ(picture.GetPalette(), nullptr);
    PixelCanvas canvas(8, 8);
    canvas.Fill(kMarker);
    // Drawing an empty picture by either method must leave the canvas as it was.
    picture.Draw(canvas.Dc(), 0, 0);
    picture.DrawStretched(canvas.Dc(), RECT{0, 0, 8, 8});
    EXPECT_EQ(canvas.Pixel(0, 0), kMarker);
}

// Loading over an indexed picture must drop its palette, or the new true-colour pixels would be
// offered with colours that are not theirs.
TEST_F(DIBitmapTest, ATrueColourPictureReplacesAnIndexedOneWithoutItsPalette) {
    CDIBitmap picture;
    ASSERT_TRUE(picture.LoadResource(KitPictures::Pattern8));
    ASSERT_NE(picture.GetPalette(), nullptr);
    ASSERT_TRUE(picture.LoadResource(KitPictures::Quadrants));
    EXPECT_EQ(picture.GetPalette(), nullptr);
    EXPECT_EQ(picture.GetWidth(), 40);
    EXPECT_EQ(picture.GetHeight(), 30);
}

class DIBitmapOfTheResourceLibraryTest : public ResourceLibraryTest {};

namespace {
// Pixels where the picture drawn at natural size differs from the system's reading of the bitmap.
int Mismatches(const CDIBitmap& picture, SystemBitmap& expected) {
    PixelCanvas canvas(expected.Width(), expected.Height());
    picture.Draw(canvas.Dc(), 0, 0);
    int mismatches = 0;
    for (int y = 0; y < expected.Height(); ++y) {
        for (int x = 0; x < expected.Width(); ++x) mismatches += canvas.Pixel(x, y) != expected.Pixel(x, y);
    }
    return mismatches;
}

// The pictures stretched to the pages: backgrounds, slides, workspace previews.
constexpr UINT kPagePictures[] = {129, 130, 139, 140, 141, 142, 143, 144, 145, 185, 187, 188};
}  // namespace

TEST_F(DIBitmapOfTheResourceLibraryTest, EveryPageBackgroundReadsAsTheSystemReadsIt) {
    HINSTANCE library = AfxGetResourceHandle();
    std::vector<UINT> pictures(std::begin(kPagePictures), std::end(kPagePictures));
    pictures.push_back(186);  // the progress bar's tile
    for (UINT id : pictures) {
        SCOPED_TRACE(id);
        SystemBitmap expected(library, id);
        ASSERT_TRUE(expected.IsValid());
        CDIBitmap picture;
        ASSERT_TRUE(picture.LoadResource(id));
        ASSERT_EQ(picture.GetWidth(), expected.Width());
        ASSERT_EQ(picture.GetHeight(), expected.Height());
        EXPECT_NE(picture.GetPalette(), nullptr) << "the backgrounds are 8-bit pictures";
        EXPECT_EQ(Mismatches(picture, expected), 0);
    }
}

// At 192 dots per inch a page picture is the one drawn for it, twice the size; at a scale the
// library has no drawing for, the picture drawn for 96 (which the page stretches).
TEST_F(DIBitmapOfTheResourceLibraryTest, APagePictureIsTheDrawingForTheScaleWhereTheLibraryHasOne) {
    const struct {
        int dpi;
        UINT idOffset;
        int width, height;
    } scales[] = {{96, 0, 600, 420}, {120, 0, 600, 420}, {144, 0, 600, 420}, {192, 3000, 1200, 840}};
    HINSTANCE library = AfxGetResourceHandle();
    for (const auto& scale : scales) {
        for (UINT id : kPagePictures) {
            SCOPED_TRACE(testing::Message() << id << " at " << scale.dpi);
            CDIBitmap picture;
            ASSERT_TRUE(picture.LoadResource(id, scale.dpi));
            EXPECT_EQ(picture.GetWidth(), scale.width);
            EXPECT_EQ(picture.GetHeight(), scale.height);
            SystemBitmap expected(library, id + scale.idOffset);
            ASSERT_TRUE(expected.IsValid());
            EXPECT_EQ(Mismatches(picture, expected), 0);
        }
    }
}
