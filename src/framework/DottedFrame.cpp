/*
 * Draws with a null brush and transparent background, so the inside and the gaps between dots stay
 * untouched.
 */
#include "framework/DottedFrame.h"

#include "framework/DeviceContexts.h"
#include "framework/UniqueResource.h"

void DrawDottedFrame(HDC dc, const RECT& frame, COLORREF colour) {
    // Declared before its selection, so it is destroyed after it.
    UniquePen pen(CreatePen(PS_DOT, 1, colour));
    CSelectObject selectedPen(dc, pen.Get());
    CSelectObject noFill(dc, GetStockObject(NULL_BRUSH));
    int previousMode = SetBkMode(dc, TRANSPARENT);
    Rectangle(dc, frame.left, frame.top, frame.right, frame.bottom);
    if (previousMode) SetBkMode(dc, previousMode);
}
