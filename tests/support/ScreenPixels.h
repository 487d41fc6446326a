#pragma once
// What the display shows: a rectangle of the screen read back as pixels.
#include <windows.h>

#include <vector>

// Pixels of a screen rectangle, 0x00RRGGBB, row by row from the top.
std::vector<DWORD> ScreenPixels(const RECT& area);
