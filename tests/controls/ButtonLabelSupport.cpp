/*
 * Gives the button and label tests a page to sit on and ways to look at the result. PatternHost is
 * a parent window with a checkerboard behind its children; since the pattern is computed from
 * coordinates, PageUnder can draw what should show through a child, and SamePixels compares that
 * with a Snapshot of the real window. MovePointerOnto works with the real pointer, and MiniPage
 * runs a test step inside a live dialog. The picture library is loaded once for the suite and held
 * in g_pictures.
 */
#include "ButtonLabelSupport.h"

#include <string>

#include "ButtonLabelPictures.h"
#include "framework/WinApp.h"
#include "framework/Wnd.h"
#include "TestSupport.h"

namespace {
HMODULE g_pictures = nullptr;
constexpr wchar_t kHostClass[] = L"TolvButtonLabelHost";
constexpr POINT kHostPosition{560, 400};
constexpr POINT kPointerArea{560, 150};   // where the pointer tests move their window
// Posted by MiniPage to itself; the WM_APP range keeps it apart from system messages.
constexpr UINT kRunTest = WM_APP + 0x51;
constexpr POINT kFarAway{1010, 300};  // inside the 1280 x 1024 display, outside every test window

void RegisterHostClass(WNDPROC procedure) {
    WNDCLASSW wc{};
    // Without CS_DBLCLKS the host would get a second plain button-down message instead of a double
    // click.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = procedure;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kHostClass;
    RegisterClassW(&wc);  // a second registration fails harmlessly
}

// Rounds down, where C++ division rounds towards zero and would make the cells on both sides of 0
// share one index. With a divisor of 8, -1 and -8 give -1, and -9 gives -2. The divisor must be
// positive.
int FloorDiv(int value, int divisor) { return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor); }
}  // namespace

void ButtonLabelPicturesTest::SetUpTestSuite() {
    g_pictures = LoadAsResourceHandle(BinFolder() + L"\\ButtonLabelPictures.dll");
}

void ButtonLabelPicturesTest::TearDownTestSuite() { ReleaseResourceHandle(g_pictures); }

// Adjacent cells differ because the parity of column plus row flips at each step. With 8-pixel
// cells, (0, 0) gives first and (-1, 0) gives second, as the index sum -1 is odd.
COLORREF Checker::At(int x, int y) const {
    return ((FloorDiv(x, cell) + FloorDiv(y, cell)) & 1) ? second : first;
}

void Checker::Paint(HDC dc, const RECT& area) const {
    UniqueBrush brushes[2] = {UniqueBrush(CreateSolidBrush(first)), UniqueBrush(CreateSolidBrush(second))};
    // Starts at the cell that contains the area's corner, so whole cells are filled and may reach
    // past the area. For 8-pixel cells and an area from y = 10 to 20, rows 1 and 2 are painted,
    // covering 8 to 24.
    for (int row = FloorDiv(area.top, cell); row * cell < area.bottom; ++row) {
        for (int column = FloorDiv(area.left, cell); column * cell < area.right; ++column) {
            RECT square{column * cell, row * cell, (column + 1) * cell, (row + 1) * cell};
            FillRect(dc, &square, brushes[(row + column) & 1].Get());
        }
    }
}

PatternHost::PatternHost(int clientWidth, int clientHeight, bool clipChildren) : checker_(kGreenChecker) {
    RegisterHostClass(WindowProc);
    RECT r{0, 0, clientWidth, clientHeight};
    DWORD style = WS_OVERLAPPED | WS_CAPTION | (clipChildren ? WS_CLIPCHILDREN : 0);
    // Grows the rectangle so that the client area gets the requested size; left and top become
    // negative, hence the differences used as width and height below.
    AdjustWindowRect(&r, style, FALSE);
    // The last argument hands this object to WindowProc, which picks it up in WM_NCCREATE and sets
    // window_ before the call returns.
    window_ = CreateWindowExW(0, kHostClass, L"page stand-in", style, kHostPosition.x, kHostPosition.y,
                              r.right - r.left, r.bottom - r.top, nullptr, nullptr, GetModuleHandleW(nullptr), this);
    ShowWindow(window_, SW_SHOW);
    UpdateWindow(window_);
    PumpMessages();
}

PatternHost::~PatternHost() {
    // WindowProc clears window_ on WM_NCDESTROY, so a host whose window is already gone is not
    // destroyed twice.
    if (window_) DestroyWindow(window_);
    PumpMessages();
}

void PatternHost::SetPattern(const Checker& checker) {
    checker_ = checker;
    // RDW_UPDATENOW repaints before the call returns, so a test can look at the new pattern
    // straight away.
    RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

LRESULT CALLBACK PatternHost::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<PatternHost*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->window_ = window;
    }
    auto* self = reinterpret_cast<PatternHost*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // An overlapped window gets WM_GETMINMAXINFO before WM_NCCREATE, when no object is stored yet;
    // such messages take the default path.
    if (!self) return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->window_ = nullptr;
    }
    return self->Handle(message, wParam, lParam);
}

LRESULT PatternHost::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND: {
        // Whatever context we are given, moved or not: paint what lies in its visible part.
        auto dc = reinterpret_cast<HDC>(wParam);
        RECT area{};
        // The clip box comes in logical coordinates, so the pattern stays aligned with the host.
        // If a child passes its own context with the origin moved by (-20, -10), the box starts at
        // (20, 10) and the child's corner shows the host's pattern at that point.
        GetClipBox(dc, &area);
        checker_.Paint(dc, area);
        return 1;
    }
    case WM_GETFONT: return reinterpret_cast<LRESULT>(font_);
    // Kept as pairs of control ID and notification code, in order of arrival, for tests to
    // examine.
    case WM_COMMAND: commands_.emplace_back(LOWORD(wParam), HIWORD(wParam)); return 0;
    case WM_DRAWITEM: {
        // As a dialog of ours does: our owner-drawn controls draw themselves.
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        // Only controls with an attached CWnd object get the message back; others fall through to
        // the default handling.
        if (item && CWnd::FromHandlePermanent(item->hwndItem)) {
            SendMessageW(item->hwndItem, kReflectedDrawItem, wParam, lParam);
            return TRUE;
        }
        break;
    }
    default: break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

// Without antialiasing, glyph pixels have the plain text colour with no blended edges, which lets
// tests count exact colours. A positive height means the cell height, including internal leading.
UniqueFont MakeFont(int height, const wchar_t* face, bool fixedPitch) {
    return UniqueFont(CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                  CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY,
                                  fixedPitch ? FIXED_PITCH | FF_MODERN : VARIABLE_PITCH | FF_SWISS, face));
}

TEXTMETRICW MetricsOf(HFONT font) {
    TEXTMETRICW metrics{};
    UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
    HGDIOBJ previous = SelectObject(dc.Get(), font);
    GetTextMetricsW(dc.Get(), &metrics);
    // The old font goes back in before the context is released, so the caller's font is not left
    // selected in it.
    SelectObject(dc.Get(), previous);
    return metrics;
}

HWND MakeChild(const wchar_t* className, const wchar_t* text, DWORD style, const RECT& rect, HWND parent,
               UINT controlId) {
    // For a child window the menu parameter carries the control ID, which is why the number is
    // cast to HMENU.
    return CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, rect.left, rect.top,
                           rect.right - rect.left, rect.bottom - rect.top, parent,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(controlId)), GetModuleHandleW(nullptr),
                           nullptr);
}

std::unique_ptr<PixelCanvas> Snapshot(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    auto canvas = std::make_unique<PixelCanvas>(client.right, client.bottom);
    canvas->CopyFromWindow(window);
    return canvas;
}

std::unique_ptr<PixelCanvas> PageUnder(HWND child, const Checker& checker) {
    RECT client{};
    GetClientRect(child, &client);
    POINT origin{0, 0};
    MapWindowPoints(child, GetParent(child), &origin, 1);
    auto canvas = std::make_unique<PixelCanvas>(client.right, client.bottom);
    // Shifts the drawing so that the child's corner in its parent lands on the canvas corner. For
    // a child at (40, 24), the pattern's point (40, 24) is drawn at canvas pixel (0, 0).
    SetViewportOrgEx(canvas->Dc(), -origin.x, -origin.y, nullptr);
    checker.Paint(canvas->Dc(), RECT{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom});
    // Back to zero, so later drawing or reading through this context uses plain canvas
    // coordinates.
    SetViewportOrgEx(canvas->Dc(), 0, 0, nullptr);
    return canvas;
}

::testing::AssertionResult SamePixels(const PixelCanvas& actual, const PixelCanvas& expected) {
    // Compared first, because the loops below use the size of actual to read both canvases.
    if (actual.Width() != expected.Width() || actual.Height() != expected.Height()) {
        return ::testing::AssertionFailure() << "sizes differ";
    }
    int differing = 0;
    std::string first;
    for (int y = 0; y < actual.Height(); ++y) {
        for (int x = 0; x < actual.Width(); ++x) {
            COLORREF a = actual.Pixel(x, y);
            COLORREF e = expected.Pixel(x, y);
            if (a == e) continue;
            if (differing++ == 0) {
                char text[96];
                // A COLORREF holds blue in its high byte and red in its low one, so the hex text
                // reads blue, green, red: RGB(200, 30, 30) prints as 1e1ec8.
                snprintf(text, sizeof(text), "first at (%d, %d): %06lx instead of %06lx", x, y,
                         static_cast<unsigned long>(a), static_cast<unsigned long>(e));
                first = text;
            }
        }
    }
    if (differing == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differing << " pixels differ, " << first;
}

// Right and bottom are exclusive, as usual for a RECT: {0, 0, 2, 2} covers four pixels. An empty
// area gives 0.
int CountColour(const PixelCanvas& canvas, const RECT& area, COLORREF colour) {
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) count += canvas.Pixel(x, y) == colour ? 1 : 0;
    }
    return count;
}

bool MovePointerOnto(HWND window) {
    // Moved where no other test window is and above every window: the pointer tests take turns,
    // and a pointer left behind never lights up a window of a test running meanwhile.
    SetWindowPos(GetAncestor(window, GA_ROOT), HWND_TOPMOST, kPointerArea.x, kPointerArea.y, 0, 0,
                 SWP_NOSIZE | SWP_NOACTIVATE);
    // Read only after the move above, since the pointer is placed in screen coordinates.
    RECT r{};
    GetWindowRect(window, &r);
    POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    SetCursorPos(centre.x, centre.y);
    HWND under = WindowFromPoint(centre);
    // Another window over the centre would receive the mouse messages instead, so the test is
    // marked as failed and the message names that window's class and process.
    if (under != window) {
        wchar_t className[64] = L"";
        GetClassNameW(under, className, 64);
        DWORD process = 0;
        GetWindowThreadProcessId(under, &process);
        ADD_FAILURE() << "under the pointer: a window of class " << ToUtf8(className) << " of process " << process
                      << (process == GetCurrentProcessId() ? " (this one)" : "");
        return false;
    }
    // Only mouse messages: paints stay pending, for the tests to watch.
    bool moved = false;
    // The unsigned difference from this start stays right even when the tick count wraps: from
    // 0xFFFFFFF0 to 0x10 it is 32.
    DWORD start = GetTickCount();
    MSG msg;
    while (!moved && GetTickCount() - start < 300) {
        while (PeekMessageW(&msg, window, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE)) {
            DispatchMessageW(&msg);
            moved = true;
        }
        Sleep(10);
    }
    // If no mouse message came within about 300 ms, one is sent directly, so the window has
    // handled a move whenever the result is true. Its position must be in client coordinates.
    if (!moved) {
        POINT inside = centre;
        ScreenToClient(window, &inside);
        SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(inside.x, inside.y));
    }
    return true;
}

// Dispatches nothing itself; a control reacts to the pointer's leaving only once the caller lets
// messages run.
void MovePointerAway() { SetCursorPos(kFarAway.x, kFarAway.y); }

MiniPage::MiniPage(Step attach, Step run) : CDialog(IDD_MINI_PAGE), attach_(std::move(attach)), run_(std::move(run)) {}

// Offers each stroke to IsDialogMessageW first, as a modal dialog's loop does, so that Tab, Enter
// and the like get their dialog meaning. Only a stroke it declines is translated and dispatched
// here. The key-up value has the two top bits set, marking the release of a key that was down.
void MiniPage::TypeKey(HWND control, UINT key) const {
    SetFocus(control);
    const std::pair<UINT, LPARAM> strokes[] = {{WM_KEYDOWN, 1}, {WM_KEYUP, static_cast<LPARAM>(0xC0000001)}};
    for (const auto& stroke : strokes) {
        MSG msg{control, stroke.first, key, stroke.second, GetTickCount(), {}};
        if (!IsDialogMessageW(window_, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}

BOOL MiniPage::OnInitDialog() {
    CDialog::OnInitDialog();
    if (attach_) attach_(*this);
    // Posted rather than called, because the dialog is not yet shown during initialisation; the
    // test step starts once the message loop runs.
    PostMessageW(window_, kRunTest, 0, 0);
    return TRUE;
}

INT_PTR MiniPage::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    // Recorded and still passed on to the base below, so noting a command does not change how it
    // is handled.
    if (message == WM_COMMAND) commands_.emplace_back(LOWORD(wParam), HIWORD(wParam));
    if (message != kRunTest) return CDialog::OnMessage(message, wParam, lParam, handled);
    handled = true;
    // Finishes pending painting of the dialog before the test step looks at it. Once the step
    // returns, EndDialog closes the page without any user action.
    UpdateWindow(window_);
    if (run_) run_(*this);
    EndDialog(IDOK);
    return TRUE;
}
