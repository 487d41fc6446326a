#include "LabelEx.h"

CLabelEx::CLabelEx() = default;

CLabelEx::~CLabelEx() = default;

void CLabelEx::SetTextColor(COLORREF colour) { core_.SetTextColor(colour); }

void CLabelEx::SetUnderline(BOOL on) { core_.SetUnderline(on); }

void CLabelEx::SetUnderlineColor(COLORREF colour) { core_.SetUnderlineColor(colour); }

void CLabelEx::SetHoverCursor(HCURSOR cursor) { core_.SetHoverCursor(cursor); }

void CLabelEx::LoadFallbackHandCursor() { core_.LoadFallbackHandCursor(); }

void CLabelEx::PreSubclassWindow() {
    CLabelCore::Attach(window_);
    CStatic::PreSubclassWindow();
}

LRESULT CLabelEx::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: core_.Paint(window_, nullptr); return 0;
    case WM_SETCURSOR: return core_.OnSetCursor();
    default: return CStatic::WindowProc(message, wParam, lParam);
    }
}
