#pragma once
// The icon-button kit: an owner-drawn push button showing an icon at the left and its text
// after it. The pages use it for ticks and option rows drawn over their picture: after
// RedrawTransparent the button draws over a copy of the page's pixels beneath it, without a
// face, and marks the focus with a dotted rectangle once the keyboard is used; before that it
// fills its face with the colour of its state.
#include "framework/Button.h"
#include "framework/UniqueResource.h"

class CButtonST : public CButton {
public:
    enum {
        BTNST_COLOR_BK_IN = 0,  // face while the mouse is over the button
        BTNST_COLOR_FG_IN,      // text while the mouse is over the button
        BTNST_COLOR_BK_OUT,     // face otherwise
        BTNST_COLOR_FG_OUT,     // text otherwise
        BTNST_COLOR_BK_FOCUS,   // face of the focused button (not over a page)
        BTNST_COLOR_FG_FOCUS,   // text of the focused button (not over a page)
        BTNST_MAX_COLORS
    };

    CButtonST();
    ~CButtonST() override;

    // Takes ownership of the icon (the previous one is freed); shown in every state.
    void SetButtonIcon(HICON icon);
    void SetColor(int colorIndex, COLORREF colour, BOOL repaint = TRUE);
    // From now on draws over a fresh copy of the parent's pixels beneath the button.
    void RedrawTransparent();
    // An option of a choice. With enterChooses, Enter on the focused option chooses it as Space
    // and a click do, instead of pressing the page's default button. With arrowsChoose, the
    // arrow keys move to the next or previous option of its group (the controls from one with
    // WS_GROUP to the next) and choose it, as option buttons do.
    void SetOptionKeys(bool enterChooses, bool arrowsChoose);

protected:
    void PreSubclassWindow() override;
    void DrawItem(const DRAWITEMSTRUCT& item) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The face of a button that is not drawn over its page.
    virtual void DrawFace(HDC dc, const RECT& face, COLORREF colour);

private:
    LRESULT DialogCode(LPARAM message);
    bool OnOptionKey(WPARAM key);
    void OnMouseMove();
    void OnMouseLeave();
    void Repaint();
    void DrawBackground(HDC dc, const RECT& face, UINT itemState);
    void DrawIcon(HDC dc, const RECT& face) const;
    void DrawPageFocusMark(HDC dc, const RECT& face, UINT itemState) const;
    void DrawCaption(HDC dc, const RECT& face, UINT itemState) const;
    COLORREF CaptionColour(UINT itemState) const;
    HFONT CaptionFont() const;
    void CaptureParentPixels(HDC compatible, const RECT& face);
    void PrintSiblingsBeneath(HDC memory) const;

    COLORREF colours_[BTNST_MAX_COLORS];
    UniqueIcon icon_;
    SIZE iconSize_{0, 0};
    bool hover_ = false;
    bool transparent_ = false;
    bool enterChooses_ = false;
    bool arrowsChoose_ = false;
    UniqueBitmap parentPixels_;  // what the parent paints beneath the button, in transparent mode
};
