#include "controls/PathEdit.h"

namespace {
bool IsEscapeKey(LPARAM message) {
    const auto* key = reinterpret_cast<const MSG*>(message);
    return key && key->message == WM_KEYDOWN && key->wParam == VK_ESCAPE;
}
}  // namespace

LRESULT CPathEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_GETDLGCODE:
        // The dialog would turn Escape into the page's Cancel: the field takes it itself.
        if (onLeave_ && IsEscapeKey(lParam)) return CEdit::WindowProc(message, wParam, lParam) | DLGC_WANTMESSAGE;
        break;
    case WM_KEYDOWN:
        if (onLeave_ && wParam == VK_ESCAPE) {
            onLeave_();
            return 0;
        }
        break;
    case WM_CHAR:
        if (onLeave_ && wParam == VK_ESCAPE) return 0;  // no beep for the key already handled
        break;
    default: break;
    }
    return CEdit::WindowProc(message, wParam, lParam);
}
