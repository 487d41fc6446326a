// Stretched pictures are prepared once for the size they are shown at and copied 1:1: the
// prepared copy holds exactly the stretched pixels, a dialog erases with it after every size
// change, and the picture that comes next is prepared before its turn.
#include <gtest/gtest.h>

#include <memory>

#include "controls/XResizingDialog.h"
#include "ControlTestSupport.h"
#include "kits/BitmapDialog.h"
#include "kits/DIBitmap.h"
#include "KitTestSupport.h"
#include "TestSupport.h"

namespace {
// Checks the prepared copy of a stretched picture on two levels: directly on CDIBitmap, then
// through both dialog bases. The measure is the same throughout: StretchedReference draws the
// picture with DrawStretched on one canvas, the prepared copy or the dialog's erase fills another,
// and Mismatches must find no difference. A copy belongs to one picture at one size, so the tests
// also change each of these after preparing. Canvases start in a marker colour, which exposes
// pixels that were never painted.
constexpr COLORREF kMarker = RGB(1, 2, 3);

// Walks over the size of the expected canvas only, so the actual one must be at least as large;
// the callers here pass equal sizes.
int Mismatches(const PixelCanvas& expected, const PixelCanvas& actual) {
    int mismatches = 0;
    for (int y = 0; y < expected.Height(); ++y) {
        for (int x = 0; x < expected.Width(); ++x) mismatches += expected.Pixel(x, y) != actual.Pixel(x, y);
    }
    return mismatches;
}

// The picture as DrawStretched puts it on a canvas of the size.
std::unique_ptr<PixelCanvas> StretchedReference(UINT bitmapId, int width, int height) {
    auto canvas = std::make_unique<PixelCanvas>(width, height);
    canvas->Fill(kMarker);
    // A newly loaded picture on which Prepare was never called, so the reference does not depend
    // on the copy being tested.
    CDIBitmap picture;
    EXPECT_TRUE(picture.LoadResource(bitmapId));
    picture.DrawStretched(canvas->Dc(), RECT{0, 0, width, height});
    return canvas;
}

// The dialog at the client size erases its background onto a canvas of that size.
std::unique_ptr<PixelCanvas> Erased(HWND dialog, int width, int height) {
    // The resize has to come before the erase, because the dialog paints for its current client
    // size. The answer to the message is dropped; callers judge by the pixels.
    SetClientSize(dialog, width, height);
    auto canvas = std::make_unique<PixelCanvas>(width, height);
    canvas->Fill(kMarker);
    SendMessageW(dialog, WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas->Dc()), 0);
    return canvas;
}
}  // namespace

class PreparedPictureTest : public KitPicturesTest {};

TEST_F(PreparedPictureTest, PreparedCopyHoldsExactlyThePixelsOfTheStretchedDrawing) {
    struct Case {
        UINT bitmapId;
        int width, height;
    };
    const Case cases[] = {
        {KitPictures::Quadrants, 300, 200},  // enlarged
        {KitPictures::Quadrants, 25, 17},    // reduced
        {KitPictures::Pattern24, 61, 37},    // its own size
        {KitPictures::PatternRle8, 301, 97}, // wider than tall, an indexed picture
        {KitPictures::Wide600, 600, 420},    // a page's size
        // The width kept: the columns are stretched in strips, each on a thread of its own.
        {KitPictures::Wide600, 600, 419},    // a page's client one row lower than its picture
        {KitPictures::Wide600, 600, 525},    // taller
        {KitPictures::Wide600, 600, 12},     // lower
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "picture " << c.bitmapId << " at " << c.width << " x " << c.height);
        std::unique_ptr<PixelCanvas> expected = StretchedReference(c.bitmapId, c.width, c.height);
        CDIBitmap picture;
        ASSERT_TRUE(picture.LoadResource(c.bitmapId));
        EXPECT_FALSE(picture.IsPreparedFor(SIZE{c.width, c.height}));
        ASSERT_TRUE(picture.Prepare(SIZE{c.width, c.height}));
        EXPECT_TRUE(picture.IsPreparedFor(SIZE{c.width, c.height}));
        EXPECT_FALSE(picture.IsPreparedFor(SIZE{c.width + 1, c.height}));
        PixelCanvas prepared(c.width, c.height);
        prepared.Fill(kMarker);
        ASSERT_TRUE(picture.DrawPrepared(prepared.Dc(), 0, 0));
        EXPECT_EQ(Mismatches(*expected, prepared), 0);
    }
}

TEST_F(PreparedPictureTest, ANewLoadDropsThePreparedCopyAndAnEmptyPictureHasNone) {
    CDIBitmap picture;
    EXPECT_FALSE(picture.Prepare(SIZE{10, 10})) << "nothing to prepare";
    ASSERT_TRUE(picture.LoadResource(KitPictures::Quadrants));
    ASSERT_TRUE(picture.Prepare(SIZE{80, 60}));
    // Without dropping the copy, the object would go on drawing the first picture at 80 x 60
    // although it now holds another. DrawPrepared has to report failure then, so that a caller can
    // tell that nothing was drawn.
    ASSERT_TRUE(picture.LoadResource(KitPictures::Pattern24));
    EXPECT_FALSE(picture.IsPreparedFor(SIZE{80, 60}));
    PixelCanvas canvas(4, 4);
    EXPECT_FALSE(picture.DrawPrepared(canvas.Dc(), 0, 0));
}

template <typename Base>
class PreparedBackgroundTest : public KitPicturesTest {};
using PictureDialogBases = ::testing::Types<CBitmapDialog, CXResizingDialog>;
TYPED_TEST_SUITE(PreparedBackgroundTest, PictureDialogBases);

TYPED_TEST(PreparedBackgroundTest, AfterEverySizeChangeTheDialogErasesWithThePictureStretchedToIt) {
    auto dialog = MakeProbe<TypeParam>();
    dialog->SetBackground(KitPictures::Quadrants, Stretch);
    ASSERT_EQ(dialog->Run([&](HWND window) {
        // Both sizes pass through the same open dialog, from wide to tall, so a copy kept from 300
        // x 200 would show up as mismatches at 211 x 333.
        for (SIZE size : {SIZE{300, 200}, SIZE{211, 333}}) {
            SCOPED_TRACE(testing::Message() << size.cx << " x " << size.cy);
            std::unique_ptr<PixelCanvas> erased = Erased(window, size.cx, size.cy);
            EXPECT_TRUE(dialog->IsBackgroundPrepared(KitPictures::Quadrants)) << "prepared when the size changed";
            EXPECT_EQ(Mismatches(*StretchedReference(KitPictures::Quadrants, size.cx, size.cy), *erased), 0);
        }
    }), 0);
}

TYPED_TEST(PreparedBackgroundTest, TheNextPictureIsPreparedBeforeItsTurnWhileTheCurrentOneShows) {
    auto dialog = MakeProbe<TypeParam>();
    dialog->SetBackground(KitPictures::Quadrants, Stretch);
    ASSERT_EQ(dialog->Run([&](HWND window) {
        SetClientSize(window, 240, 180);
        EXPECT_FALSE(dialog->IsBackgroundPrepared(KitPictures::Pattern24));
        dialog->PrepareBackground(KitPictures::Pattern24);
        // The preparation runs beside the dialog: wait for it to finish (not a time limit).
        EXPECT_TRUE(WaitUntil([&] { return dialog->IsBackgroundPrepared(KitPictures::Pattern24); }, 5000, 10))
            << "prepared before its turn";
        std::unique_ptr<PixelCanvas> current = Erased(window, 240, 180);
        EXPECT_EQ(Mismatches(*StretchedReference(KitPictures::Quadrants, 240, 180), *current), 0)
            << "the current picture shows until the next one is set";

        dialog->SetBackground(KitPictures::Pattern24, Stretch);
        EXPECT_TRUE(dialog->IsBackgroundPrepared(KitPictures::Pattern24));
        std::unique_ptr<PixelCanvas> next = Erased(window, 240, 180);
        EXPECT_EQ(Mismatches(*StretchedReference(KitPictures::Pattern24, 240, 180), *next), 0);
    }), 0);
}

TYPED_TEST(PreparedBackgroundTest, APicturePreparedForAnotherSizeIsNotTakenForThisOne) {
    auto dialog = MakeProbe<TypeParam>();
    dialog->SetBackground(KitPictures::Quadrants, Stretch);
    ASSERT_EQ(dialog->Run([&](HWND window) {
        SetClientSize(window, 240, 180);
        dialog->PrepareBackground(KitPictures::Pattern24);
        // Resizes at once, without waiting for the preparation, which may be finished or still
        // running. In either case its 240 x 180 result must not be taken for 260 x 190; the erase
        // below has to show the picture stretched to the new size.
        SetClientSize(window, 260, 190);
        EXPECT_FALSE(dialog->IsBackgroundPrepared(KitPictures::Pattern24));
        dialog->SetBackground(KitPictures::Pattern24, Stretch);
        std::unique_ptr<PixelCanvas> erased = Erased(window, 260, 190);
        EXPECT_EQ(Mismatches(*StretchedReference(KitPictures::Pattern24, 260, 190), *erased), 0);
    }), 0);
}
