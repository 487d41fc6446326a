// BareDialog.exe: the floor of the start-up benchmark. A modal dialog from a template built in
// memory (caption "Bare Dialog", one button), with the setup program's manifest and runtime but
// nothing else: what any Win32 program pays before its first window is visible. Cancel or
// Close ends it with exit code 2.
#include <windows.h>

#include <cstring>

namespace {
constexpr wchar_t kCaption[] = L"Bare Dialog";
constexpr wchar_t kFont[] = L"MS Shell Dlg";
constexpr wchar_t kButtonText[] = L"Cancel";
constexpr WORD kButtonClass = 0x0080;

// Appends raw words to the template; returns the next free word.
WORD* Put(WORD* at, const wchar_t* text) {
    const size_t length = wcslen(text) + 1;
    std::memcpy(at, text, length * sizeof(wchar_t));
    return at + length;
}

WORD* AlignToDword(WORD* at) { return reinterpret_cast<WORD*>((reinterpret_cast<ULONG_PTR>(at) + 3) & ~ULONG_PTR{3}); }

INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) return TRUE;
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
        EndDialog(window, IDCANCEL);
        return TRUE;
    }
    if (message == WM_CLOSE) {
        EndDialog(window, IDCANCEL);
        return TRUE;
    }
    return FALSE;
}
}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    alignas(4) WORD buffer[256] = {};
    auto* dialog = reinterpret_cast<DLGTEMPLATE*>(buffer);
    dialog->style = DS_SETFONT | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
    dialog->cdit = 1;
    dialog->cx = 200;
    dialog->cy = 80;
    WORD* at = reinterpret_cast<WORD*>(dialog + 1);
    *at++ = 0;  // no menu
    *at++ = 0;  // the standard dialog class
    at = Put(at, kCaption);
    *at++ = 8;  // point size
    at = Put(at, kFont);

    at = AlignToDword(at);
    auto* button = reinterpret_cast<DLGITEMTEMPLATE*>(at);
    button->style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
    button->x = 140;
    button->y = 58;
    button->cx = 50;
    button->cy = 14;
    button->id = IDCANCEL;
    at = reinterpret_cast<WORD*>(button + 1);
    *at++ = 0xFFFF;
    *at++ = kButtonClass;
    at = Put(at, kButtonText);
    *at++ = 0;  // no creation data

    INT_PTR result = DialogBoxIndirectParamW(instance, dialog, nullptr, DialogProc, 0);
    return result == IDCANCEL ? 2 : 1;
}
