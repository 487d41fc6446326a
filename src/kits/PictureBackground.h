#pragma once
// The picture behind a dialog, as both picture dialogs (the pages' base and the resizable
// finish-page base) keep it: the picture and its mode, the transparent control colours, and
// the messages that draw it and keep its palette realized.
#include <windows.h>

#include "BackgroundMode.h"
#include "DIBitmap.h"

class CPictureBackground {
public:
    // Mode, then the picture (bitmap resource of the framework resource handle). Nothing is
    // invalidated.
    void Set(UINT bitmapId, int mode);

    // For a control that lets the picture show through: TRANSPARENT on dc and the hollow brush.
    // Null when the dialog's usual colours apply (no picture, or a control that keeps its own).
    HBRUSH ControlColour(HDC dc, HWND control, UINT controlType) const;
    // WM_ERASEBKGND, WM_QUERYNEWPALETTE and WM_PALETTECHANGED of the dialog: true when handled,
    // with the message's result.
    bool HandleMessage(HWND dialog, UINT message, WPARAM wParam, LRESULT& result);
    // The stock NULL_BRUSH, for pages that colour static texts themselves.
    static HBRUSH HollowBrush() { return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)); }

private:
    CDIBitmap picture_;
    int mode_ = Tile;
};
