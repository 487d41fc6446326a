#pragma once
// The one-line display of a folder path: like CLabelEx, but the text is cut to as many
// characters as capital letters fit into the label, so a long path shows its beginning.
#include "controls/LabelCore.h"
#include "framework/Static.h"

class CLabelPath : public CStatic {
public:
    CLabelPath();
    ~CLabelPath() override;

    void SetTextColor(COLORREF colour);
    void SetUnderline(BOOL on);
    void SetUnderlineColor(COLORREF colour);
    void SetHoverCursor(HCURSOR cursor);
    // A hand cursor for systems without one; does nothing when the label has a cursor.
    void LoadFallbackHandCursor();

    // The characters of the text that are drawn in a label of this width and font.
    static size_t VisibleLength(const std::wstring& text, int clientWidth, const TEXTMETRICW& metrics);

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    CLabelCore core_;
};
