#include "controls/GradientProgressCtrl.h"

#include <algorithm>
#include <cstdlib>
#include <cwchar>

#include "controls/MemDC3.h"
#include "framework/DeviceContexts.h"
#include "framework/DisplayScale.h"
#include "framework/UniqueResource.h"
#include "framework/WinApp.h"
#include "texts/LocalizedText.h"

namespace {
constexpr UINT kRestPictureId = 186;
constexpr int kCaptionLeft = 30;  // at 96 dots per inch
constexpr LONG kCaptionWeight = 400;
constexpr COLORREF kCaptionOverRest = RGB(32, 48, 80);  // the navy of the light picture buttons' captions

// The bar's arithmetic is single precision. The x87 unit keeps intermediates wider than float,
// and a store through a volatile float rounds each step as single precision arithmetic does.
float ToSingle(double value) {
    volatile float rounded = static_cast<float>(value);
    return rounded;
}

// One colour channel of band i: start + i * step, truncated toward zero.
int BandChannel(int start, int band, float step) {
    return static_cast<int>(ToSingle(static_cast<float>(start) + ToSingle(static_cast<float>(band) * step)));
}

void FillWithBrush(HDC dc, const RECT& area, UniqueBrush brush) {
    if (brush) FillRect(dc, &area, brush.Get());
}
}  // namespace

void CGradientProgressCtrl::SetRange(int lower, int upper) {
    lower_ = lower;
    upper_ = upper;
    position_ = lower;
    CProgressCtrl::SetRange(lower, upper);
}

void CGradientProgressCtrl::SetPos(int position) {
    position_ = position;
    CProgressCtrl::SetPos(position);
}

LRESULT CGradientProgressCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        CPaintDC dc(window_);
        RECT client{};
        GetClientRect(window_, &client);
        Paint(dc.Get(), client);
        return 0;
    }
    case WM_ERASEBKGND: return TRUE;  // every pixel is painted by WM_PAINT
    default: return CProgressCtrl::WindowProc(message, wParam, lParam);
    }
}

// Only positions strictly inside the range draw a bar; at either bound the face is empty.
void CGradientProgressCtrl::Paint(HDC dc, const RECT& client) const {
    if (position_ <= lower_ || position_ >= upper_) {
        FillWithBrush(dc, client, UniqueBrush(CreateSolidBrush(GetSysColor(COLOR_BTNFACE))));
        return;
    }
    int restLeft = DrawBar(dc, client, DoneWidth(client));
    if (showCaption_) DrawCaption(dc, client, restLeft);
}

// position / upper * width: the lower bound is not subtracted.
int CGradientProgressCtrl::DoneWidth(const RECT& client) const {
    double done = static_cast<double>(position_) / upper_ * (client.right - client.left);
    return static_cast<int>(ToSingle(done));
}

int CGradientProgressCtrl::DrawBar(HDC dc, const RECT& client, int doneWidth) const {
    CMemDC3 memory(dc);
    int restLeft = DrawBands(memory.Get(), client, doneWidth);
    RECT rest{restLeft, 0, client.right, client.bottom};
    // Without the picture nothing is drawn here and the off-screen grey shows.
    // The tile drawn for the system's scale, so its stripes keep their width beside the bands.
    UniqueBitmap picture(CDisplayScale::LoadBitmapForDpi(AfxGetResourceHandle(), kRestPictureId));
    if (picture) FillWithBrush(memory.Get(), rest, UniqueBrush(CreatePatternBrush(picture.Get())));
    return restLeft;
}

// One band per step of the channel that changes most; the last band stops one step short of
// the end colour. Returns the right edge of the last band.
int CGradientProgressCtrl::DrawBands(HDC dc, const RECT& client, int doneWidth) const {
    const int start[3] = {GetRValue(startColour_), GetGValue(startColour_), GetBValue(startColour_)};
    const int delta[3] = {GetRValue(endColour_) - start[0], GetGValue(endColour_) - start[1],
                          GetBValue(endColour_) - start[2]};
    int bands = std::max({std::abs(delta[0]), std::abs(delta[1]), std::abs(delta[2])});
    if (bands < 1) return 0;
    float bandWidth = ToSingle(static_cast<float>(doneWidth) / static_cast<float>(bands));
    float step[3];
    for (int c = 0; c < 3; ++c) step[c] = ToSingle(static_cast<float>(delta[c]) / static_cast<float>(bands));
    int right = 0;
    for (int i = 0; i < bands; ++i) {
        int left = static_cast<int>(ToSingle(static_cast<float>(i) * bandWidth));
        right = static_cast<int>(ToSingle(static_cast<float>(i + 1) * bandWidth));
        RECT band{left, 0, right, client.bottom + 1};
        COLORREF colour = RGB(BandChannel(start[0], i, step[0]), BandChannel(start[1], i, step[1]),
                              BandChannel(start[2], i, step[2]));
        FillWithBrush(dc, band, UniqueBrush(CreateSolidBrush(colour)));
    }
    return right;
}

// The caption keeps the context's current font but for weight, face and width: the width
// follows the height (a font's fixed width would stay narrow as the height grows with the
// scale). It is written in the caption colour over the done part and in the dark ink of the
// pages' light faces over the light tile of the rest, each clipped to its part, so every
// letter stands out whichever part lies under it.
void CGradientProgressCtrl::DrawCaption(HDC dc, const RECT& client, int restLeft) const {
    std::wstring text = ResolveText(Texts::OverallProgress);
    std::wstring face = ResolveText(Texts::ProgressFontFace);
    LOGFONTW description{};
    GetObjectW(GetCurrentObject(dc, OBJ_FONT), sizeof(description), &description);
    description.lfWeight = kCaptionWeight;
    description.lfWidth = 0;
    wcsncpy(description.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    description.lfFaceName[LF_FACESIZE - 1] = L'\0';
    UniqueFont font(CreateFontIndirectW(&description));
    CSelectObject selected(dc, font.Get());
    SetBkMode(dc, TRANSPARENT);
    RECT area = client;
    area.left = CDisplayScale::Scale(kCaptionLeft);
    const struct {
        RECT part;
        COLORREF colour;
    } parts[] = {{{client.left, client.top, restLeft, client.bottom}, captionColour_},
                 {{restLeft, client.top, client.right, client.bottom}, kCaptionOverRest}};
    for (const auto& part : parts) {
        if (part.part.right <= part.part.left) continue;
        int saved = SaveDC(dc);
        IntersectClipRect(dc, part.part.left, part.part.top, part.part.right, part.part.bottom);
        SetTextColor(dc, part.colour);
        DrawTextW(dc, text.c_str(), -1, &area, DT_SINGLELINE | DT_VCENTER);
        RestoreDC(dc, saved);
    }
}
