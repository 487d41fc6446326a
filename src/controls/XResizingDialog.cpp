#include "controls/XResizingDialog.h"

#include <windowsx.h>

#include "framework/DeviceContexts.h"

namespace {
constexpr UINT kTemplateId = 110;
// The system's largest track height, less this, is the tallest the user can make the window.
constexpr LONG kMaximumHeightReduction = 35;

// The gripper's square at the bottom-right corner of a rectangle.
RECT CornerSquare(const RECT& outer) {
    return RECT{outer.right - GetSystemMetrics(SM_CXHSCROLL), outer.bottom - GetSystemMetrics(SM_CYVSCROLL),
                outer.right, outer.bottom};
}
}  // namespace

CXResizingDialog::CXResizingDialog() : CDialog(kTemplateId) {}

void CXResizingDialog::SetBackground(UINT bitmapId, int mode) { background_.Set(bitmapId, mode, window_); }

void CXResizingDialog::PrepareBackground(UINT bitmapId) { background_.PrepareNext(bitmapId, window_); }

bool CXResizingDialog::IsBackgroundPrepared(UINT bitmapId) const { return background_.IsPrepared(bitmapId, window_); }

HBRUSH CXResizingDialog::OnCtlColor(HDC dc, HWND control, UINT controlType) {
    HBRUSH brush = background_.ControlColour(dc, control, controlType);
    return brush ? brush : CDialog::OnCtlColor(dc, control, controlType);
}

// A dialog procedure first hears of its window at WM_INITDIALOG; the window still has the size
// it was created with.
void CXResizingDialog::RecordMinimumSize() {
    RECT window{};
    GetWindowRect(window_, &window);
    minimumSize_ = SIZE{window.right - window.left, window.bottom - window.top};
}

// The dialog's default handling of WM_SIZE draws nothing, so it may as well follow.
void CXResizingDialog::OnSize(WPARAM sizeType) {
    if (sizeType == SIZE_MINIMIZED) return;
    InvalidateRect(window_, &gripper_, TRUE);
    InvalidateRect(window_, nullptr, TRUE);
}

// The dialog's usual painting (which erases, drawing the picture), then the gripper over it.
void CXResizingDialog::OnPaint() {
    { CPaintDC paint(window_); }
    RECT client{};
    GetClientRect(window_, &client);
    gripper_ = CornerSquare(client);
    CClientDC dc(window_);
    DrawFrameControl(dc.Get(), &gripper_, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
}

// Default processing here is the plain window's: the dialog's own would call us again.
LRESULT CXResizingDialog::HitTest(WPARAM wParam, LPARAM lParam) {
    LRESULT result = DefWindowProcW(window_, WM_NCHITTEST, wParam, lParam);
    if (result != HTCLIENT) return result;
    RECT window{};
    GetWindowRect(window_, &window);
    RECT square = CornerSquare(window);
    POINT mouse{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    return PtInRect(&square, mouse) ? HTBOTTOMRIGHT : result;
}

bool CXResizingDialog::LimitTrackSize(MINMAXINFO* limits) const {
    if (minimumSize_.cx == 0 && minimumSize_.cy == 0) return false;
    limits->ptMinTrackSize = POINT{minimumSize_.cx, minimumSize_.cy};
    limits->ptMaxTrackSize.y -= kMaximumHeightReduction;
    return true;
}

INT_PTR CXResizingDialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    LRESULT result = 0;
    if (background_.HandleMessage(window_, message, wParam, result)) {
        handled = true;
        return SetMessageResult(result);
    }
    switch (message) {
    case WM_INITDIALOG: RecordMinimumSize(); break;  // then the dialog's own initialisation
    case WM_SIZE: OnSize(wParam); break;
    case WM_PAINT:
        OnPaint();
        handled = true;
        return SetMessageResult(0);
    case WM_NCHITTEST:
        handled = true;
        return SetMessageResult(HitTest(wParam, lParam));
    case WM_GETMINMAXINFO:
        if (!LimitTrackSize(reinterpret_cast<MINMAXINFO*>(lParam))) break;
        handled = true;
        return SetMessageResult(0);
    case WM_DESTROY: minimumSize_ = SIZE{0, 0}; break;
    default: break;
    }
    return CDialog::OnMessage(message, wParam, lParam, handled);
}
