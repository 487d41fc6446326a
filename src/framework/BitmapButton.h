#pragma once
// An owner-drawn push button whose face is one of four bitmaps of the resource library:
// normal, selected (pressed), focus, disabled. The button owns them.
#include "framework/Button.h"
#include "framework/UniqueResource.h"

class CBitmapButton : public CButton {
public:
    // Loads the pictures by resource ID; an ID of 0 leaves that picture empty. TRUE when the
    // normal picture was loaded. Above 96 dots per inch they are the pictures drawn for the
    // system's scale, fitted to the button's size where the page's dialog units grew less.
    BOOL LoadBitmaps(UINT normal, UINT selected = 0, UINT focus = 0, UINT disabled = 0);
    // Sizes the button to its normal picture, so the picture covers the face exactly.
    void SizeToContent();

protected:
    void PreSubclassWindow() override;
    void FitPicturesToButton();
    void DrawItem(const DRAWITEMSTRUCT& item) override;

    UniqueBitmap bitmap_;
    UniqueBitmap bitmapSel_;
    UniqueBitmap bitmapFocus_;
    UniqueBitmap bitmapDisabled_;
};
