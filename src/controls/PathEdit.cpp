#include "controls/PathEdit.h"

namespace {
// Escape and Enter end the edit: Escape would cancel the page, and Enter would start what the
// default button starts before the user has seen the path as typed.
bool IsLeavingKey(WPARAM key) { return key == VK_ESCAPE || key == VK_RETURN; }

bool IsLeavingKeyMessage(LPARAM message) {
    const auto* key = reinterpret_cast<const MSG*>(message);
    return key && key->message == WM_KEYDOWN && IsLeavingKey(key->wParam);
}
}  // namespace

LRESULT CPathEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_GETDLGCODE:
        // The dialog would turn these keys into the page's Cancel or default button: the field
        // takes them itself.
        if (onLeave_ && IsLeavingKeyMessage(lParam)) return CEdit::WindowProc(message, wParam, lParam) | DLGC_WANTMESSAGE;
        break;
    case WM_KEYDOWN:
        if (onLeave_ && IsLeavingKey(wParam)) {
            onLeave_(wParam == VK_RETURN);
            return 0;
        }
        break;
    case WM_CHAR:
        if (onLeave_ && (wParam == VK_ESCAPE || wParam == L'\r')) return 0;  // no beep for the key already handled
        break;
    default: break;
    }
    return CEdit::WindowProc(message, wParam, lParam);
}
