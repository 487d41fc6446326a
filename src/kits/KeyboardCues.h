#pragma once
// Focus marks and mnemonic underlines of the pages' own controls are hidden until the user
// presses a key in the page, as Windows does for its controls (a mouse user sees the pages as
// they were drawn). The state is kept on the page itself, so every control of one page agrees;
// a key pressed in a page shows the marks there and repaints the page once, and every page
// opened after it shows them from the start.
#include <windows.h>

class CKeyboardCues {
public:
    // Called by each control when it is attached: from then on the keys of its thread are
    // watched (one watch per thread, for the life of the thread).
    static void Watch();
    // Whether the page of the control shows focus marks and mnemonic underlines now.
    static bool FocusMarksShown(HWND control);
    static bool MnemonicsShown(HWND control);
    // A key went to a window: shows the marks in its page (Alt also the underlines).
    static void KeyPressed(HWND target, bool withAlt);
};
