/*
 * Fills a button face with a vertical gradient from a lighter tint down to the given colour, and
 * falls back to the base class's face when GradientFill fails.
 */
#include "kits/ShadeButtonST.h"

namespace {
// Halfway between the colour and white.
COLORREF Lighter(COLORREF colour) {
    // Each channel moves half the way to 255: 100 becomes 177, and 255 stays 255.
    return RGB((GetRValue(colour) + 255) / 2, (GetGValue(colour) + 255) / 2, (GetBValue(colour) + 255) / 2);
}

TRIVERTEX Vertex(LONG x, LONG y, COLORREF colour) {
    TRIVERTEX vertex{};
    vertex.x = x;
    vertex.y = y;
    // TRIVERTEX channels are 16 bits wide, so the 8-bit value goes into the high byte: 0x80
    // becomes 0x8000.
    vertex.Red = static_cast<COLOR16>(GetRValue(colour) << 8);
    vertex.Green = static_cast<COLOR16>(GetGValue(colour) << 8);
    vertex.Blue = static_cast<COLOR16>(GetBValue(colour) << 8);
    return vertex;
}
}  // namespace

CShadeButtonST::CShadeButtonST() = default;

CShadeButtonST::~CShadeButtonST() = default;

void CShadeButtonST::DrawFace(HDC dc, const RECT& face, COLORREF colour) {
    // Light at the top, the state's colour at the bottom.
    TRIVERTEX corners[2] = {Vertex(face.left, face.top, Lighter(colour)), Vertex(face.right, face.bottom, colour)};
    GRADIENT_RECT rect{0, 1};
    if (!GradientFill(dc, corners, 2, &rect, 1, GRADIENT_FILL_RECT_V)) CButtonST::DrawFace(dc, face, colour);
}
