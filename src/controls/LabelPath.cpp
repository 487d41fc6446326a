#include "controls/LabelPath.h"

// The path is edited with Enter or F2, as with a click, once Tab has brought the focus to it.
CLabelPath::CLabelPath() { core_.SetActivationKeys(VK_RETURN, VK_F2); }

CLabelPath::~CLabelPath() = default;

void CLabelPath::SetTextColor(COLORREF colour) { core_.SetTextColor(colour); }

void CLabelPath::SetUnderline(BOOL on) { core_.SetUnderline(on); }

void CLabelPath::SetUnderlineColor(COLORREF colour) { core_.SetUnderlineColor(colour); }

void CLabelPath::SetHoverCursor(HCURSOR cursor) { core_.SetHoverCursor(cursor); }

void CLabelPath::LoadFallbackHandCursor() { core_.LoadFallbackHandCursor(); }

size_t CLabelPath::VisibleLength(const std::wstring& text, int clientWidth, const TEXTMETRICW& metrics) {
    // A capital is taken as 1.5 average widths in a variable-pitch font (bit 0 set), one in a
    // fixed-pitch font.
    int capitalWidth = ((metrics.tmPitchAndFamily & 1) | 2) * metrics.tmAveCharWidth / 2;
    if (capitalWidth <= 0) return text.size();  // nothing to measure by: keep the text
    int fitting = clientWidth / capitalWidth;
    if (fitting <= 0) return 0;
    return static_cast<size_t>(fitting) < text.size() ? static_cast<size_t>(fitting) : text.size();
}

void CLabelPath::PreSubclassWindow() {
    CLabelCore::Attach(window_);
    CStatic::PreSubclassWindow();
}

LRESULT CLabelPath::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return core_.HandleMessage(window_, message, wParam, lParam, &CLabelPath::VisibleLength,
                                [&] { return CStatic::WindowProc(message, wParam, lParam); });
}
