#pragma once
// The base of the wizard pages: a dialog whose background is a picture from the resource
// library (tiled, stretched or centred), with static texts and buttons drawn transparently over
// it and the picture's palette realized on palette displays.
#include <windows.h>

#include "framework/Dialog.h"
#include "kits/BackgroundMode.h"
#include "kits/PictureBackground.h"

class CBitmapDialog : public CDialog {
public:
    explicit CBitmapDialog(UINT templateId, HWND parent = nullptr);

    // Mode, then the picture (bitmap resource of the framework resource handle). Does not
    // invalidate: call before the first paint or invalidate afterwards.
    void SetBackground(UINT bitmapId, int mode);
    // Prepares a picture that a later SetBackground(bitmapId, Stretch) will show, on a thread
    // of its own, for the present client size; that SetBackground then only swaps it in.
    void PrepareBackground(UINT bitmapId);
    // True when the picture is ready to be shown 1:1 at the present client size.
    bool IsBackgroundPrepared(UINT bitmapId) const;

protected:
    // Pages call this for the control types they do not colour themselves.
    HBRUSH OnCtlColor(HDC dc, HWND control, UINT controlType) override;
    // Pages pass every message they do not handle here.
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    // The stock NULL_BRUSH, for pages that colour static texts themselves.
    HBRUSH HollowBrush() const { return CPictureBackground::HollowBrush(); }

private:
    CPictureBackground background_;
};
