#include "controls/LabelEx.h"

// A link opens with Enter or Space, as with a click, once Tab has brought the focus to it.
CLabelEx::CLabelEx() { core_.SetActivationKeys(VK_RETURN, VK_SPACE); }

CLabelEx::~CLabelEx() = default;

void CLabelEx::SetTextColor(COLORREF colour) { core_.SetTextColor(colour); }

void CLabelEx::SetUnderline(BOOL on) { core_.SetUnderline(on); }

void CLabelEx::SetUnderlineColor(COLORREF colour) { core_.SetUnderlineColor(colour); }

void CLabelEx::SetHoverCursor(HCURSOR cursor) { core_.SetHoverCursor(cursor); }

void CLabelEx::LoadFallbackHandCursor() { core_.LoadFallbackHandCursor(); }

void CLabelEx::SetCaptionOfPrevious(BOOL on) { core_.SetCaptionOfPrevious(on); }

void CLabelEx::PreSubclassWindow() {
    CLabelCore::Attach(window_);
    CStatic::PreSubclassWindow();
}

LRESULT CLabelEx::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return core_.HandleMessage(window_, message, wParam, lParam, nullptr,
                                [&] { return CStatic::WindowProc(message, wParam, lParam); });
}
