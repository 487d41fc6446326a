#pragma once
// The pages' picture buttons (Next, Back, Install, Cancel, ...): the class library's bitmap
// button, except that the picture it keeps for keyboard focus is shown while the mouse is over
// the button, and focus itself changes nothing.
#include "BitmapButton.h"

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

    BOOL hover_ = FALSE;
};
