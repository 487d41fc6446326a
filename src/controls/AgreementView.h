#pragma once
// The licence page's rich-edit view of the agreement: it opens at the top with the caret at the
// start and nothing selected, and keeps it so when Tab brings the focus to it (the dialog
// manager would select the whole text of an edit control it gives the focus to).
#include "framework/Wnd.h"

class CAgreementView : public CWnd {
public:
    // After the text is loaded: the caret at the start, the first line at the top.
    void ShowFromTheTop();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
