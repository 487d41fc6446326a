#pragma once
// The progress page's bar: a common-control progress bar that keeps its own range and position
// and paints itself completely. The done part is a band of greens from dark to light, the rest
// the tiled bitmap 186 of the resource library, and over both the localized caption 2035.
#include <windows.h>

#include "framework/ProgressCtrl.h"

class CGradientProgressCtrl : public CProgressCtrl {
public:
    CGradientProgressCtrl() = default;

    // The position goes back to the lower bound; the common control is told as well.
    void SetRange(int lower, int upper) override;
    void SetPos(int position) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Paint(HDC dc, const RECT& client) const;
    int DoneWidth(const RECT& client) const;
    int DrawBar(HDC dc, const RECT& client, int doneWidth) const;
    int DrawBands(HDC dc, const RECT& client, int doneWidth) const;
    void DrawCaption(HDC dc, const RECT& client, int restLeft) const;

    int lower_ = 0;
    int upper_ = 100;
    int position_ = 0;
    COLORREF startColour_ = RGB(7, 85, 49);
    COLORREF endColour_ = RGB(72, 211, 29);
    COLORREF captionColour_ = RGB(255, 255, 255);
    BOOL showCaption_ = TRUE;
};
