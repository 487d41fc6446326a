#include "BitmapDialog.h"

CBitmapDialog::CBitmapDialog(UINT templateId, HWND parent) : CDialog(templateId, parent) {}

void CBitmapDialog::SetBackground(UINT bitmapId, int mode) { background_.Set(bitmapId, mode); }

HBRUSH CBitmapDialog::OnCtlColor(HDC dc, HWND control, UINT controlType) {
    HBRUSH brush = background_.ControlColour(dc, control, controlType);
    return brush ? brush : CDialog::OnCtlColor(dc, control, controlType);
}

INT_PTR CBitmapDialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    LRESULT result = 0;
    if (background_.HandleMessage(window_, message, wParam, result)) {
        handled = true;
        return SetMessageResult(result);
    }
    return CDialog::OnMessage(message, wParam, lParam, handled);
}
