#pragma once
// The picture behind a dialog, as both picture dialogs (the pages' base and the resizable
// finish-page base) keep it: the picture and its mode, the transparent control colours, and
// the messages that draw it and keep its palette realized.
//
// A stretched picture is prepared for the dialog's client size before it is shown (when it is
// set, when the size changes, or on a thread of its own for the picture that comes next), so
// that erasing copies it 1:1 and the dialog answers at once.
#include <windows.h>

#include "kits/BackgroundMode.h"
#include "kits/DIBitmap.h"
#include "kits/PicturePreparer.h"

class CPictureBackground {
public:
    // Mode, then the picture (bitmap resource of the framework resource handle), prepared for
    // the dialog's client size when the dialog exists. Nothing is invalidated.
    void Set(UINT bitmapId, int mode, HWND dialog);
    // Starts preparing the picture a later Set will ask for, on a thread of its own, for the
    // dialog's present client size.
    void PrepareNext(UINT bitmapId, HWND dialog);
    // Starts preparing, on a thread of its own, the picture of the first dialog a run shows, for
    // the size that dialog will have (worked out from its template), so the work is done
    // while the dialog is made. The Set that asks for that picture at that size takes it;
    // any other Set prepares its picture itself.
    static void PrepareAhead(UINT bitmapId, SIZE size);
    // True when the picture is ready to be shown 1:1 at the dialog's client size: the one
    // shown, or the one prepared for the next Set.
    bool IsPrepared(UINT bitmapId, HWND dialog) const;

    // For a control that lets the picture show through: TRANSPARENT on dc and the hollow brush.
    // Null when the dialog's usual colours apply (no picture, or a control that keeps its own).
    HBRUSH ControlColour(HDC dc, HWND control, UINT controlType) const;
    // WM_ERASEBKGND, WM_SIZE, WM_QUERYNEWPALETTE and WM_PALETTECHANGED of the dialog: true when
    // handled (WM_SIZE never is: the dialog goes on with it), with the message's result.
    bool HandleMessage(HWND dialog, UINT message, WPARAM wParam, LRESULT& result);
    // The stock NULL_BRUSH, for pages that colour static texts themselves.
    static HBRUSH HollowBrush() { return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)); }

private:
    void PrepareForClient(HWND dialog);

    CDIBitmap picture_;
    UINT bitmapId_ = 0;  // the resource picture_ came from
    int mode_ = Tile;
    CPicturePreparer next_;
};
