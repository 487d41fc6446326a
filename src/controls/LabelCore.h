#pragma once
// What the two page labels share: their attributes, attaching, painting the text alone over the
// page, and the hover cursor. Each label owns one of these and says how much of its text fits.
#include <windows.h>

#include <string>

#include "framework/UniqueResource.h"

class CLabelCore {
public:
    // The text as drawn into `width` pixels with the font selected into `dc`; the whole text
    // when null.
    using TextFit = std::wstring (*)(HDC dc, const std::wstring& text, int width);

    // Where the letters start: 4 pixels in at 96 dots per inch, as many more at each scale as
    // the template's texts move, so titles and the plain texts under them stay aligned.
    static int TextLeft();

    void SetTextColor(COLORREF colour) { textColour_ = colour; }
    void SetUnderline(BOOL on) { underline_ = on; }
    void SetUnderlineColor(COLORREF colour) { underlineColour_ = colour; }
    void SetHoverCursor(HCURSOR cursor) { hoverCursor_ = cursor; }
    void LoadFallbackHandCursor();
    // The label is the visible caption of the control before it (a tick whose own caption has
    // no room): the "&" letter of its text is underlined while the page shows mnemonics, and
    // the mnemonic stays the other control's (the dialog manager does not stop at the label).
    void SetCaptionOfPrevious(BOOL on) { captionOfPrevious_ = on; }

    // Makes the label clickable and gives it its parent's font.
    static void Attach(HWND label);
    void Paint(HWND label, TextFit fit) const;
    // WM_SETCURSOR: TRUE when the label set its cursor.
    BOOL OnSetCursor() const;

    // The two keys that act as a click when the label has the focus (0: none).
    void SetActivationKeys(UINT first, UINT second) { activationKeys_[0] = first; activationKeys_[1] = second; }
    // WM_GETDLGCODE: asks the dialog to hand Enter to the label when Enter is one of its keys,
    // instead of pressing the page's default button.
    LRESULT DialogCode(LPARAM message) const;
    // A caption of another control is no mnemonic stop of its own.
    LRESULT WithoutStaticCode(LRESULT code) const { return captionOfPrevious_ ? code & ~DLGC_STATIC : code; }
    // WM_KEYDOWN: an activation key clicks the label (STN_CLICKED to the page); true when it did.
    bool OnKeyDown(HWND label, WPARAM key, LPARAM flags) const;
    // The focus came or went: the page repaints beneath the label, so the mark comes or goes.
    static void RepaintOnPage(HWND label);

    // The messages both labels answer alike: painting (with the label's fit), the cursor, the
    // activation keys and the focus marks; everything else, and what those leave over, goes to
    // defaultProc (the label's own default procedure, called with no arguments).
    template <typename DefaultProc>
    LRESULT HandleMessage(HWND label, UINT message, WPARAM wParam, LPARAM lParam, TextFit fit, DefaultProc defaultProc) {
        switch (message) {
        case WM_PAINT: Paint(label, fit); return 0;
        case WM_SETCURSOR: return OnSetCursor();
        case WM_GETDLGCODE: return WithoutStaticCode(defaultProc()) | DialogCode(lParam);
        case WM_KEYDOWN:
            if (OnKeyDown(label, wParam, lParam)) return 0;
            return defaultProc();
        case WM_SETFOCUS:
        case WM_KILLFOCUS: RepaintOnPage(label); return defaultProc();
        default: return defaultProc();
        }
    }

    // A private copy of a cursor resource of a file opened only for its resources (none of its
    // code runs), or null when the file or the cursor is missing.
    static HCURSOR CopyCursorFromFile(const std::wstring& file, UINT cursorId);

private:
    COLORREF textColour_ = RGB(0, 0, 0);
    BOOL underline_ = FALSE;
    COLORREF underlineColour_ = RGB(0, 0, 255);
    HCURSOR hoverCursor_ = nullptr;  // not ours unless it is ownedCursor_
    UniqueIcon ownedCursor_;  // CopyIcon's copy, kept for the label's lifetime
    UINT activationKeys_[2] = {0, 0};
    BOOL captionOfPrevious_ = FALSE;
};
