#pragma once
// Real keyboard input for the end-to-end tests: keys go through SendInput to the window in
// front, as a person's keys do, so the program's dialog loop, accelerators and controls see
// exactly what they would see from a keyboard.
#include <windows.h>

#include <string>

enum KeyModifiers : unsigned { kNoModifier = 0, kShift = 1, kAlt = 2, kControl = 4 };

class KeyboardInput {
public:
    // Brings the window to the front (waiting until it is) and presses the key with the
    // modifiers held; then waits until the window's thread has handled it. False when the
    // window could not be brought to the front or the input was refused.
    static bool Press(HWND window, WORD virtualKey, unsigned modifiers = kNoModifier);
    // Types the characters as keystrokes into the focused control of the window.
    static bool Type(HWND window, const std::wstring& text);
    // The control that has the keyboard focus in the window's thread, or null.
    static HWND FocusedControl(HWND window);
    // The key for a name: "Tab", "Enter", "Escape", "Space", "F2", "Home", "End", "Left",
    // "Right", "Up", "Down" or a single letter or digit; 0 when unknown.
    static WORD KeyNamed(const std::wstring& name);
};
