#pragma once
// What the dialog-kit and skinned-control tests share: their own resource library
// (KitTestPictures.dll: pictures of known content and the picture dialogs' template 110) as the
// framework resource handle, the content of those pictures, a way to run checks inside a modal
// picture dialog, and pixels of a bitmap resource as the system reads it.
#include <windows.h>

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

// The pictures of KitTestPictures.rc.
namespace KitPictures {
constexpr UINT BarTile = 186;          // 7 x 5, 24 bits
constexpr UINT PatternRle8 = 201;      // the pattern picture, 61 x 37, in every format read
constexpr UINT Pattern8 = 202;
constexpr UINT Pattern4TopDown = 203;
constexpr UINT Pattern24 = 204;
constexpr UINT Pattern32 = 205;
constexpr UINT Pattern32Masks = 206;
constexpr UINT Tile64 = 210;           // the pattern at 64 x 64, run-length encoded
constexpr UINT Wide600 = 211;          // 600 x 20, 24 bits
constexpr UINT Quadrants = 212;        // 40 x 30, four colours, 24 bits
constexpr UINT Unconvertible = 220;    // a header no converter accepts
constexpr UINT Missing = 299;
constexpr int PatternWidth = 61;
constexpr int PatternHeight = 37;

COLORREF PatternColour(int x, int y);
COLORREF WideColour(int x, int y);
COLORREF QuadrantColour(int x, int y);  // of the 40 x 30 picture
}  // namespace KitPictures

// Loads KitTestPictures.dll beside the tests as the framework resource handle for one suite,
// and the common controls the dialog template uses.
class KitPicturesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    static HMODULE Library();
};

// A bitmap resource as the system itself converts it (LoadImage, GetDIBits), 32 bits top-down.
class SystemBitmap {
public:
    SystemBitmap(HMODULE module, UINT bitmapId);
    bool IsValid() const { return width_ > 0; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    COLORREF Pixel(int x, int y) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<DWORD> pixels_;
};

// Sets the window size that gives the wanted client size.
void SetClientSize(HWND window, int width, int height);

// A picture dialog that runs a test body inside its own modal loop once it is on screen, then
// ends itself. Counts the background erasures it sees.
constexpr UINT kRunProbeMessage = WM_APP + 77;
constexpr UINT kKitDialogTemplate = 110;

template <typename Base>
class ProbeDialog : public Base {
public:
    template <typename... Arguments>
    explicit ProbeDialog(Arguments... arguments) : Base(arguments...) {}

    // The dialog's DoModal result: 0 when the body ran, -1 when the dialog did not come up.
    INT_PTR Run(std::function<void(HWND dialog)> body) {
        body_ = std::move(body);
        return this->DoModal();
    }
    int Erasures() const { return erasures_; }

protected:
    BOOL OnInitDialog() override {
        BOOL result = Base::OnInitDialog();
        PostMessageW(this->GetSafeHwnd(), kRunProbeMessage, 0, 0);
        return result;
    }
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override {
        if (message == kRunProbeMessage) {
            if (body_) body_(this->GetSafeHwnd());
            this->EndDialog(0);
            handled = true;
            return TRUE;
        }
        if (message == WM_ERASEBKGND) ++erasures_;
        return Base::OnMessage(message, wParam, lParam, handled);
    }

private:
    std::function<void(HWND)> body_;
    int erasures_ = 0;
};

// A probe of a picture dialog base: the finish page's base (CXResizingDialog) brings its own
// template, the pages' base (CBitmapDialog) takes the kit test template.
class CXResizingDialog;
template <typename Base>
std::unique_ptr<ProbeDialog<Base>> MakeProbe() {
    if constexpr (std::is_same_v<Base, CXResizingDialog>) return std::make_unique<ProbeDialog<Base>>();
    else return std::make_unique<ProbeDialog<Base>>(kKitDialogTemplate);
}
