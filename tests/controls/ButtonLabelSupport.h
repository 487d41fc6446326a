#pragma once
// What the image-button, icon-button and label tests share: their own resource library as the
// framework resource handle, a page stand-in that paints a known checkerboard, records its
// controls' commands and reflects owner drawing as a dialog does, fonts that Wine has, the
// mouse pointer, and pixels compared with expected ones.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "ControlTestSupport.h"
#include "framework/Dialog.h"
#include "framework/UniqueResource.h"

// Loads ButtonLabelPictures.dll (beside the test program) as the framework resource handle.
class ButtonLabelPicturesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
};

// Square cells of two colours, in the page's client coordinates.
struct Checker {
    COLORREF first;
    COLORREF second;
    int cell;

    COLORREF At(int x, int y) const;
    // Paints the cells that meet `area` (logical coordinates = page coordinates).
    void Paint(HDC dc, const RECT& area) const;
};

// A visible top-level window that stands in for a page: it paints the checker as its
// background (also under its children, unless it clips them), answers WM_GETFONT with the font
// it is given, records WM_COMMAND and reflects WM_DRAWITEM to our controls.
class PatternHost {
public:
    PatternHost(int clientWidth, int clientHeight, bool clipChildren = false);
    ~PatternHost();
    PatternHost(const PatternHost&) = delete;
    PatternHost& operator=(const PatternHost&) = delete;

    HWND Get() const { return window_; }
    const Checker& Pattern() const { return checker_; }
    // Repaints the page with another checker.
    void SetPattern(const Checker& checker);
    void SetFont(HFONT font) { font_ = font; }
    // (control ID, notification code) of every WM_COMMAND, oldest first.
    const std::vector<std::pair<UINT, UINT>>& Commands() const { return commands_; }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

    HWND window_ = nullptr;
    Checker checker_;
    HFONT font_ = nullptr;
    std::vector<std::pair<UINT, UINT>> commands_;
};

constexpr Checker kGreenChecker{RGB(60, 150, 90), RGB(170, 220, 160), 6};
constexpr Checker kVioletChecker{RGB(120, 70, 160), RGB(210, 180, 240), 5};

// A font of Wine's font set with this cell height, drawn without smoothing so that every text
// pixel has the text colour.
UniqueFont MakeFont(int height, const wchar_t* face = L"DejaVu Sans", bool fixedPitch = false);
TEXTMETRICW MetricsOf(HFONT font);

// A child window of `parent` at `rect` (parent client coordinates).
HWND MakeChild(const wchar_t* className, const wchar_t* text, DWORD style, const RECT& rect, HWND parent,
               UINT controlId);

// The client area of a window as it is on the screen.
std::unique_ptr<PixelCanvas> Snapshot(HWND window);
// What the page paints under a child window: the checker seen from the child's origin.
std::unique_ptr<PixelCanvas> PageUnder(HWND child, const Checker& checker);
// Reports the first pixel that differs.
::testing::AssertionResult SamePixels(const PixelCanvas& actual, const PixelCanvas& expected);
int CountColour(const PixelCanvas& canvas, const RECT& area, COLORREF colour);

// Raises the window's top-level window above all others and puts the mouse pointer on the
// window's centre; false when the window is still not what lies under it. The window then has
// had the mouse move the system makes of it (one is sent when the system makes none); paints
// stay pending.
bool MovePointerOnto(HWND window);
// Puts the pointer far from every test window.
void MovePointerAway();
// Pumps messages until the predicate holds or the time runs out.
template <typename Predicate>
bool PumpUntil(Predicate done, DWORD timeoutMs = 3000) {
    DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > timeoutMs) return false;
        PumpMessages();
        Sleep(10);
    }
    return true;
}

// The test library's small dialog (IDD_MINI_PAGE), run modally as a page is: `attach` runs in
// OnInitDialog, where pages attach their controls, and `run` from the dialog's own modal loop,
// which ends after it.
class MiniPage : public CDialog {
public:
    using Step = std::function<void(MiniPage&)>;
    MiniPage(Step attach, Step run);
    // (control ID, notification code) of every WM_COMMAND, oldest first.
    const std::vector<std::pair<UINT, UINT>>& Commands() const { return commands_; }
    // Gives `control` the focus and passes a press and release of `key` through the dialog
    // manager, as the modal loop does; nothing else is dispatched in between, so no other
    // program's window can take the focus meanwhile.
    void TypeKey(HWND control, UINT key) const;

protected:
    BOOL OnInitDialog() override;
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

private:
    Step attach_;
    Step run_;
    std::vector<std::pair<UINT, UINT>> commands_;
};
