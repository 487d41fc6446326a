#pragma once
// A page text that draws only its letters over the page's picture, optionally underlined and
// with a hand cursor, so it can serve as a link. Clicks reach the page as STN_CLICKED.
#include "controls/LabelCore.h"
#include "framework/Static.h"

class CLabelEx : public CStatic {
public:
    CLabelEx();
    ~CLabelEx() override;

    void SetTextColor(COLORREF colour);
    void SetUnderline(BOOL on);
    void SetUnderlineColor(COLORREF colour);
    void SetHoverCursor(HCURSOR cursor);
    // A hand cursor for systems without one; does nothing when the label has a cursor.
    void LoadFallbackHandCursor();
    // The label is the visible caption of the control before it (see CLabelCore).
    void SetCaptionOfPrevious(BOOL on);

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    CLabelCore core_;
};
