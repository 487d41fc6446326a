/*
 * Ties a C++ object to a window by a common-controls subclass whose reference data is the object's
 * address. Attach installs it, SubclassProc turns messages into calls of the virtual WindowProc,
 * and Default passes the message recorded in the object down the subclass chain. The link ends in
 * UnsubclassWindow or at WM_NCDESTROY, whichever comes first, and window_ is null from then on.
 */
#include "framework/Wnd.h"

#include <commctrl.h>

#include <vector>

namespace {
constexpr UINT_PTR kSubclassId = 0x746f6c76;  // one subclass of ours per window
}

CWnd::CWnd() = default;

CWnd::~CWnd() {
    // Detaching first keeps the messages of DestroyWindow away from an object that is being
    // destroyed. After WM_NCDESTROY the handle is already null, so nothing is destroyed twice.
    HWND window = UnsubclassWindow();
    if (window && ownsWindow_) DestroyWindow(window);
}

BOOL CWnd::Attach(HWND window) {
    if (window_ || !window || !IsWindow(window)) return FALSE;
    window_ = window;
    // window_ is already set, so an override can change the window's style; messages this causes
    // do not reach WindowProc yet.
    PreSubclassWindow();
    // Must run on the window's own thread, as the subclass functions do not work across threads.
    if (!SetWindowSubclass(window, SubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this))) {
        window_ = nullptr;
        return FALSE;
    }
    return TRUE;
}

BOOL CWnd::SubclassWindow(HWND window) {
    ownsWindow_ = false;
    return Attach(window);
}

BOOL CWnd::SubclassDlgItem(UINT controlId, HWND parent) { return SubclassWindow(GetDlgItem(parent, controlId)); }

BOOL CWnd::CreateChild(const wchar_t* className, const wchar_t* text, DWORD style, const RECT& rect, HWND parent,
                       UINT controlId, DWORD exStyle) {
    if (window_) return FALSE;
    HWND window = CreateWindowExW(exStyle, className, text, style, rect.left, rect.top, rect.right - rect.left,
                                  rect.bottom - rect.top, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(controlId)),
                                  reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)), nullptr);
    if (!window) return FALSE;
    // Ownership is taken only after this succeeds; on failure the window is destroyed here and the
    // object holds nothing.
    if (!Attach(window)) {
        DestroyWindow(window);
        return FALSE;
    }
    ownsWindow_ = true;
    return TRUE;
}

HWND CWnd::UnsubclassWindow() {
    HWND window = window_;
    if (window) RemoveWindowSubclass(window, SubclassProc, kSubclassId);
    window_ = nullptr;
    return window;
}

std::wstring CWnd::GetWindowText() const {
    int length = GetWindowTextLengthW(window_);
    std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1, L'\0');
    int copied = ::GetWindowTextW(window_, buffer.data(), length + 1);
    return std::wstring(buffer.data(), copied > 0 ? static_cast<size_t>(copied) : 0);
}

void CWnd::SetWindowText(const std::wstring& text) { ::SetWindowTextW(window_, text.c_str()); }

void CWnd::ModifyStyle(DWORD remove, DWORD add) {
    LONG_PTR style = GetWindowLongPtrW(window_, GWL_STYLE);
    // Bits given in both arguments end up set. CButtonST's call turns a button type of 0x3 into
    // 0xB: 0x3 & ~0xF is 0, then | 0xB.
    SetWindowLongPtrW(window_, GWL_STYLE, (style & ~static_cast<LONG_PTR>(remove)) | add);
}

void CWnd::Invalidate(BOOL erase) { InvalidateRect(window_, nullptr, erase); }

void CWnd::ShowWindow(int command) { ::ShowWindow(window_, command); }

void CWnd::EnableWindow(BOOL enable) { ::EnableWindow(window_, enable); }

LRESULT CWnd::Send(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendMessageW(window_, message, wParam, lParam);
}

CWnd* CWnd::FromHandlePermanent(HWND window) {
    DWORD_PTR refData = 0;
    if (!window || !GetWindowSubclass(window, SubclassProc, kSubclassId, &refData)) return nullptr;
    return reinterpret_cast<CWnd*>(refData);
}

void CWnd::PreSubclassWindow() {}

LRESULT CWnd::WindowProc(UINT, WPARAM, LPARAM) { return Default(); }

// Meaningful only while WindowProc runs, and arguments changed there do not reach it; CButtonST
// calls DefSubclassProc itself to pass a double click on as WM_LBUTTONDOWN.
LRESULT CWnd::Default() { return DefSubclassProc(window_, currentMessage_, currentWParam_, currentLParam_); }

LRESULT CALLBACK CWnd::SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                    DWORD_PTR refData) {
    auto* self = reinterpret_cast<CWnd*>(refData);
    if (message == WM_NCDESTROY) {
        // The window goes before its object: detach so the object never touches a dead handle.
        RemoveWindowSubclass(window, SubclassProc, kSubclassId);
        self->window_ = nullptr;
        return DefSubclassProc(window, message, wParam, lParam);
    }
    // Nested messages (a handler sending to its own window) keep the outer message intact.
    UINT savedMessage = self->currentMessage_;
    WPARAM savedWParam = self->currentWParam_;
    LPARAM savedLParam = self->currentLParam_;
    self->currentMessage_ = message;
    self->currentWParam_ = wParam;
    self->currentLParam_ = lParam;
    LRESULT result = self->WindowProc(message, wParam, lParam);
    // If a WM_PAINT handler sends WM_GETFONT to its own window, a later Default still passes on
    // WM_PAINT. Because of these writes a handler must not delete its own object.
    self->currentMessage_ = savedMessage;
    self->currentWParam_ = savedWParam;
    self->currentLParam_ = savedLParam;
    return result;
}
