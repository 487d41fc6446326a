#pragma once
// The keyboard focus mark of the controls that draw themselves over a page's picture: a dotted
// rectangle in the colour of their caption, its gaps showing what lies beneath.
#include <windows.h>

// Outlines the rectangle (right and bottom exclusive) with a one-pixel dotted line.
void DrawDottedFrame(HDC dc, const RECT& frame, COLORREF colour);
