#pragma once
// Real input through SendInput, as a person's hand gives it: keys to the window in front, clicks
// and double clicks at a point on the screen. The display has one pointer and one keyboard
// focus: every test program that sends input takes turns through one mutex.
#include <windows.h>

#include <string>

class RealInput {
public:
    // Brings the window to the front (it then receives the keys); false when it did not come.
    static bool BringToFront(HWND window);
    // Presses and releases one key, optionally with Alt held.
    static void PressKey(WORD virtualKey, bool withAlt = false);
    // Types the text character by character.
    static void Type(const std::wstring& text);
    // One click, or two within the double-click time, with the left button at a screen point.
    static void Click(POINT at, int clicks = 1);
    // The centre of a dialog's control on the screen.
    static POINT CentreOf(HWND dialog, int controlId);
    // Moves the pointer off the pages, so nothing stays lit.
    static void MovePointerAway();
};
