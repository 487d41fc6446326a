#pragma once
// The pages' picture buttons (Next, Back, Install, Cancel, ...): the class library's bitmap
// button, except that the picture it keeps for keyboard focus is shown while the mouse is over
// the button. Focus does not change the picture: once the keyboard is used, a thin rectangle
// inside the face marks the focused button and a line marks the caption's mnemonic letter (the
// "&" of the window text, which carries the caption for screen readers).
#include "framework/BitmapButton.h"

class CSoftBitmapButton : public CBitmapButton {
public:
    CSoftBitmapButton();
    ~CSoftBitmapButton() override;

protected:
    void PreSubclassWindow() override;
    void DrawItem(const DRAWITEMSTRUCT& item) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    HBITMAP ChoosePicture(UINT itemState) const;
    bool IsDefaultButton() const;
    void DrawDefaultMark(HDC dc, const RECT& face) const;
    LRESULT OnMouseMove();
    void OnMouseLeave();
    static COLORREF CaptionInk(HDC picture, const RECT& face);
    static void DrawFocusMark(HDC dc, const RECT& face, COLORREF ink);
    void DrawMnemonicUnderline(HDC dc, HDC picture, const RECT& face, COLORREF ink) const;
    static bool FindCaptionInk(HDC picture, int width, int height, COLORREF ink, RECT& inked);

    BOOL hover_ = FALSE;
};
