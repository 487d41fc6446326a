#pragma once
// Real input through SendInput, as a person's hand gives it: keys (with Shift, Alt or Ctrl held)
// and typed characters to the window in front, clicks, double clicks and drags at points on the
// screen, so the program's dialog loop, accelerators and controls see exactly what they would
// see from a keyboard and a mouse. The display has one pointer and one keyboard focus: every
// test program that sends input takes turns through one mutex.
#include <windows.h>

#include <string>

enum KeyModifiers : unsigned { kNoModifier = 0, kShift = 1, kAlt = 2, kControl = 4 };

class RealInput {
public:
    // Brings the window's top-level window to the front (it then receives the keys); false when
    // it did not come.
    static bool BringToFront(HWND window);
    // Brings the window to the front and presses the key with the modifiers held; then waits
    // until the window's thread has handled it. False when the window could not be brought to
    // the front or the input was refused.
    static bool Press(HWND window, WORD virtualKey, unsigned modifiers = kNoModifier);
    // Types the characters as keystrokes into the focused control of the window.
    static bool Type(HWND window, const std::wstring& text);
    // The control that has the keyboard focus in the window's thread, or null.
    static HWND FocusedControl(HWND window);
    // The key for a name: "Tab", "Enter", "Escape", "Space", "F2", "Home", "End", "Left",
    // "Right", "Up", "Down" or a single letter or digit; 0 when unknown.
    static WORD KeyNamed(const std::wstring& name);

    // One click, or two within the double-click time, with the left button at a screen point.
    static void Click(POINT at, int clicks = 1);
    // Presses the left button at `from`, moves in steps to `to` and releases it there.
    static void Drag(POINT from, POINT to);
    // The centre of a dialog's control on the screen.
    static POINT CentreOf(HWND dialog, int controlId);
    // Moves the pointer off the pages, so nothing stays lit.
    static void MovePointerAway();
    // Returns once the window's thread has taken the input sent so far from its queue and come
    // back to its message loop (or after a few seconds of no answer).
    static void WaitUntilHandled(HWND window);
};
