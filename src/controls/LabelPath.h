#pragma once
// The one-line display of a folder path: like CLabelEx, but a path wider than the label is
// shortened in its middle with an ellipsis by its measured width (the system's path-ellipsis
// drawing): the last folder always shows, and the beginning as far as it fits. The whole path stays the window
// text (the name a screen reader reads) and is the label's tool tip.
#include "controls/LabelCore.h"
#include "framework/Static.h"
#include "framework/UniqueResource.h"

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

    // The path as drawn into `width` pixels with the font selected into `dc`: whole when it
    // fits, else shortened in the middle with an ellipsis.
    static std::wstring FittedPath(HDC dc, const std::wstring& path, int width);

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void AddToolTip();
    LRESULT OnNotify(LPARAM lParam);

    CLabelCore core_;
    UniqueWindow toolTip_;
    std::wstring toolTipText_;  // the text the tool tip shows, kept while it shows it
};
