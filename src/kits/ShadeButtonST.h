#pragma once
// The shaded icon button: as CButtonST, with a soft vertical shade of the state's colour as its
// face when it is not drawn over its page.
#include "kits/ButtonST.h"

class CShadeButtonST : public CButtonST {
public:
    CShadeButtonST();
    ~CShadeButtonST() override;

protected:
    void DrawFace(HDC dc, const RECT& face, COLORREF colour) override;
};
