/*
 * Offers control colours and messages to background_, which also holds the picture, and falls back
 * on CDialog for those it does not take.
 */
#include "kits/BitmapDialog.h"

CBitmapDialog::CBitmapDialog(UINT templateId, HWND parent) : CDialog(templateId, parent) {}

void CBitmapDialog::SetBackground(UINT bitmapId, int mode) { background_.Set(bitmapId, mode, window_); }

void CBitmapDialog::PrepareBackground(UINT bitmapId) { background_.PrepareNext(bitmapId, window_); }

bool CBitmapDialog::IsBackgroundPrepared(UINT bitmapId) const { return background_.IsPrepared(bitmapId, window_); }

HBRUSH CBitmapDialog::OnCtlColor(HDC dc, HWND control, UINT controlType) {
    HBRUSH brush = background_.ControlColour(dc, control, controlType);
    return brush ? brush : CDialog::OnCtlColor(dc, control, controlType);
}

INT_PTR CBitmapDialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    LRESULT result = 0;
    // A message taken here never reaches CDialog. Its result goes out through SetMessageResult,
    // and handled tells the caller that it is done.
    if (background_.HandleMessage(window_, message, wParam, result)) {
        handled = true;
        return SetMessageResult(result);
    }
    return CDialog::OnMessage(message, wParam, lParam, handled);
}
