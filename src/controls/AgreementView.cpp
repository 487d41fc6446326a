#include "controls/AgreementView.h"

void CAgreementView::ShowFromTheTop() {
    Send(EM_SETSEL, 0, 0);
    Send(WM_VSCROLL, SB_TOP, 0);
}

LRESULT CAgreementView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_GETDLGCODE) return Default() & ~DLGC_HASSETSEL;
    return CWnd::WindowProc(message, wParam, lParam);
}
