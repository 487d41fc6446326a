// The HTML information window, opened modally over a page as the pages open it. Wine here has
// no HTML engine: the browser control is created and navigates, but never gets a document, so
// the page's buttons are reached through the dialog's own event sink with stand-ins for the
// document's event and element objects.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <mshtmdid.h>
#include <olectl.h>
#include <string>
#include <thread>

#include "controls/HtmlDlg.h"
#include "ControlTestSupport.h"
#include "framework/ComInitialization.h"
#include "framework/WinApp.h"
#include "RealInput.h"
#include "TestSupport.h"

namespace {
constexpr INT_PTR kTimedOut = -100;
constexpr INT_PTR kStillOpen = -101;
constexpr UINT_PTR kStepTimer = 1;
constexpr UINT_PTR kWatchdogTimer = 2;

// A CHtmlDlg that runs a test's step from its own modal loop, every tick until the step returns
// true, and ends itself with kTimedOut when nothing else ends it.
class ObservedHtmlDlg : public CHtmlDlg {
public:
    std::function<bool(ObservedHtmlDlg&)> step;

    HWND Window() const { return GetSafeHwnd(); }
    // The system's sizing loop runs (a drag with the mouse is under way).
    bool IsSizing() const { return sizing_; }
    // Ends a sizing loop that lost its mouse release, as Esc does.
    void CancelSizing() const { PostMessageW(window_, WM_KEYDOWN, VK_ESCAPE, 0); }
    using CDHtmlDialog::GetEventSink;
    using CDialog::EndDialog;

protected:
    BOOL OnInitDialog() override {
        BOOL result = CHtmlDlg::OnInitDialog();
        SetTimer(window_, kStepTimer, 50, nullptr);
        SetTimer(window_, kWatchdogTimer, 15000, nullptr);
        return result;
    }
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override {
        if (message == WM_ENTERSIZEMOVE || message == WM_EXITSIZEMOVE) sizing_ = message == WM_ENTERSIZEMOVE;
        if (message != WM_TIMER) return CHtmlDlg::OnMessage(message, wParam, lParam, handled);
        handled = true;
        if (wParam == kWatchdogTimer) {
            if (sizing_) CancelSizing();  // the modal loop ends only after the sizing loop
            EndDialog(kTimedOut);
        } else if (wParam == kStepTimer && (!step || step(*this))) {
            KillTimer(window_, kStepTimer);
        }
        return TRUE;
    }

private:
    bool sizing_ = false;
};

// The resource library loaded as the setup program loads it, so it has a file name for the
// res: address; the window's template and icon come from it.
class HtmlDlgTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        library_ = LoadLibraryW(LibraryPath().c_str());
        ASSERT_NE(library_, nullptr) << "cannot load " << ToUtf8(LibraryPath());
        AfxSetResourceHandle(library_);
    }
    static void TearDownTestSuite() {
        AfxSetResourceHandle(nullptr);
        if (library_) FreeLibrary(library_);
        library_ = nullptr;
    }
    static std::wstring LibraryPath() { return MediumFolder() + L"\\IntallerRes.dll"; }

    // The page is the window in front when its link is clicked.
    static void BringToFront(HWND window) {
        SetActiveWindow(window);
        ASSERT_EQ(GetActiveWindow(), window);
    }

    static HMODULE library_;
};
HMODULE HtmlDlgTest::library_ = nullptr;

RECT WindowRect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}
SIZE SizeOf(const RECT& rect) { return SIZE{rect.right - rect.left, rect.bottom - rect.top}; }
std::wstring WindowText(HWND window) {
    wchar_t text[256] = L"";
    GetWindowTextW(window, text, 256);
    return text;
}

// Where a window of this size stands when centred over the other (both on the screen here).
POINT CentredOver(const RECT& owner, SIZE size) {
    return POINT{(owner.left + owner.right) / 2 - size.cx / 2, (owner.top + owner.bottom) / 2 - size.cy / 2};
}

void ExpectCentredOver(HWND window, HWND owner) {
    RECT rect = WindowRect(window);
    POINT expected = CentredOver(WindowRect(owner), SizeOf(rect));
    EXPECT_EQ(rect.left, expected.x);
    EXPECT_EQ(rect.top, expected.y);
}

// The window as the pages open it: the link's text as caption, the page's client rectangle.
void PrepareAsPageDoes(CHtmlDlg& dialog, HWND page, const wchar_t* linkText) {
    dialog.m_strPage = L"REQUIREMENT";
    dialog.m_strCaption = linkText;
    GetClientRect(page, &dialog.m_rcWindow);
}

bool CloseWithCloseBox(ObservedHtmlDlg& dialog) {
    PostMessageW(dialog.Window(), WM_SYSCOMMAND, SC_CLOSE, 0);
    return true;
}

// A document object as the event sink reads it: properties by dispatch ID. Lives on the test's
// stack, so counting references is not needed.
class FakePageObject : public IDispatch {
public:
    void SetText(DISPID id, const std::wstring& text) { texts_[id] = text; }
    void SetObject(DISPID id, IDispatch* object) { objects_[id] = object; }

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override {
        if (iid != IID_IUnknown && iid != IID_IDispatch) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = static_cast<IDispatch*>(this);
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP GetTypeInfoCount(UINT* count) override {
        *count = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                        UINT*) override {
        if (!(flags & DISPATCH_PROPERTYGET) || !result) return DISP_E_MEMBERNOTFOUND;
        if (auto text = texts_.find(id); text != texts_.end()) {
            V_VT(result) = VT_BSTR;
            V_BSTR(result) = SysAllocString(text->second.c_str());
            return S_OK;
        }
        if (auto object = objects_.find(id); object != objects_.end()) {
            V_VT(result) = VT_DISPATCH;
            V_DISPATCH(result) = object->second;
            if (object->second) object->second->AddRef();
            return S_OK;
        }
        return DISP_E_MEMBERNOTFOUND;
    }

private:
    std::map<DISPID, std::wstring> texts_;
    std::map<DISPID, IDispatch*> objects_;
};

// Fires the document's onclick at the sink for a click on `clicked`.
void FireDocumentClick(IDispatch* sink, FakePageObject& clicked) {
    FakePageObject event;
    event.SetObject(DISPID_IHTMLEVENTOBJ_SRCELEMENT, &clicked);
    VARIANT argument;
    V_VT(&argument) = VT_DISPATCH;
    V_DISPATCH(&argument) = &event;
    DISPPARAMS params{&argument, nullptr, 1, 0};
    UniqueVariant result;
    sink->Invoke(DISPID_HTMLDOCUMENTEVENTS2_ONCLICK, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, result.Get(),
                 nullptr, nullptr);
}

// Real mouse input on the window: press at `from`, move in steps to `to`, release. The window
// comes above the other test programs' windows first.
void DragWithMouse(HWND window, POINT from, POINT to) {
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    RealInput::Drag(from, to);
}
}  // namespace

TEST_F(HtmlDlgTest, OpensWithTheLinksTextAtThePagesSizeCentredOverThePage) {
    HostWindow page(800, 600);
    BringToFront(page.Get());
    ObservedHtmlDlg dialog;
    PrepareAsPageDoes(dialog, page.Get(), L"System requirements");
    std::wstring caption;
    SIZE size{};
    HWND owner = nullptr;
    BOOL pageEnabled = TRUE;
    dialog.step = [&](ObservedHtmlDlg& d) {
        caption = WindowText(d.Window());
        size = SizeOf(WindowRect(d.Window()));
        owner = GetWindow(d.Window(), GW_OWNER);
        pageEnabled = IsWindowEnabled(page.Get());
        ExpectCentredOver(d.Window(), page.Get());
        return CloseWithCloseBox(d);
    };

    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(caption, L"System requirements");
    EXPECT_EQ(size.cx, 800);
    EXPECT_EQ(size.cy, 600);
    EXPECT_EQ(owner, page.Get()) << "the page in front owns the window";
    EXPECT_FALSE(pageEnabled) << "the page waits while the window is open";
    EXPECT_TRUE(IsWindowEnabled(page.Get()));
}

TEST_F(HtmlDlgTest, TheWindowInFrontOwnsIt) {
    HostWindow page(800, 600);
    // A popup of the page stands in front of it, as a box over the page would.
    UniqueWindow popup(CreateWindowExW(0, L"STATIC", L"in front", WS_POPUP | WS_CAPTION | WS_VISIBLE, 60, 60, 820, 640,
                                       page.Get(), nullptr, nullptr, nullptr));
    ASSERT_TRUE(popup);
    BringToFront(popup.Get());
    ObservedHtmlDlg dialog;
    PrepareAsPageDoes(dialog, page.Get(), L"System requirements");
    HWND owner = nullptr;
    dialog.step = [&](ObservedHtmlDlg& d) {
        owner = GetWindow(d.Window(), GW_OWNER);
        ExpectCentredOver(d.Window(), popup.Get());
        return CloseWithCloseBox(d);
    };

    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(owner, popup.Get());
}

TEST_F(HtmlDlgTest, StandsInFrontOfATopmostPage) {
    // The pages keep themselves above other programs' windows.
    HostWindow page(800, 600);
    SetWindowPos(page.Get(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    BringToFront(page.Get());
    ObservedHtmlDlg dialog;
    PrepareAsPageDoes(dialog, page.Get(), L"System requirements");
    HWND atCentre = nullptr;
    dialog.step = [&](ObservedHtmlDlg& d) {
        RECT rect = WindowRect(d.Window());
        atCentre = GetAncestor(WindowFromPoint(POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}), GA_ROOT);
        return CloseWithCloseBox(d);
    };

    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_NE(atCentre, nullptr);
    EXPECT_NE(atCentre, page.Get());
}

TEST_F(HtmlDlgTest, ShowsTheProductIconAsBigAndSmallIcon) {
    HostWindow page(800, 600);
    BringToFront(page.Get());
    ObservedHtmlDlg dialog;
    PrepareAsPageDoes(dialog, page.Get(), L"System requirements");
    HICON big = nullptr;
    HICON small = nullptr;
    bool isIcon = false;
    dialog.step = [&](ObservedHtmlDlg& d) {
        big = reinterpret_cast<HICON>(SendMessageW(d.Window(), WM_GETICON, ICON_BIG, 0));
        small = reinterpret_cast<HICON>(SendMessageW(d.Window(), WM_GETICON, ICON_SMALL, 0));
        ICONINFO info{};
        isIcon = big && GetIconInfo(big, &info) && info.fIcon;
        if (info.hbmColor) DeleteObject(info.hbmColor);
        if (info.hbmMask) DeleteObject(info.hbmMask);
        return CloseWithCloseBox(d);
    };

    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(isIcon) << "icon 128 of the resource library";
    EXPECT_EQ(small, big) << "one icon for both sizes";
}

TEST_F(HtmlDlgTest, NavigatesToTheNamedPageOfTheResourceLibrary) {
    HostWindow page(800, 600);
    BringToFront(page.Get());
    ObservedHtmlDlg dialog;
    PrepareAsPageDoes(dialog, page.Get(), L"System requirements");
    const std::wstring expected = L"res://" + LibraryPath() + L"/REQUIREMENT";
    std::wstring shown;
    DWORD flags = 0;
    bool browserFillsClientArea = false;
    dialog.step = [&](ObservedHtmlDlg& d) {
        // The browser reports the address once its navigation has run, after the default page's.
        shown = d.GetCurrentUrl();
        if (shown != expected) return false;
        flags = d.GetHostFlags();
        RECT client{};
        GetClientRect(d.Window(), &client);
        HWND browser = d.GetBrowserWindow();
        browserFillsClientArea = browser && SizeOf(WindowRect(browser)).cx == client.right &&
                                 SizeOf(WindowRect(browser)).cy == client.bottom;
        return CloseWithCloseBox(d);
    };

    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(ToUtf8(shown), ToUtf8(expected));
    EXPECT_EQ(flags, static_cast<DWORD>(DOCHOSTUIFLAG_FLAT_SCROLLBAR));
    EXPECT_TRUE(browserFillsClientArea);
}

TEST_F(HtmlDlgTest, ResourceAddressNeedsTheLibrarysFileName) {
    EXPECT_EQ(ToUtf8(CDHtmlDialog::ResourceUrl(library_, L"REQUIREMENT")), ToUtf8(L"res://" + LibraryPath() + L"/REQUIREMENT"));
    // Loaded as data only, a library has no file name: there is no address to show. (A copy:
    // the loaded library itself would be handed out again.)
    TempFolder folder(L"HtmlDlgTest");
    std::wstring copy = folder.File(L"IntallerRes.dll");
    ASSERT_TRUE(CopyFileW(LibraryPath().c_str(), copy.c_str(), FALSE));
    HMODULE data = LoadLibraryExW(copy.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(ToUtf8(CDHtmlDialog::ResourceUrl(data, L"REQUIREMENT")), "");
    FreeLibrary(data);
}

TEST_F(HtmlDlgTest, ASmallerPageStillGivesTheMinimumSizeCentredOverIt) {
    HostWindow page(760, 560);
    SetWindowPos(page.Get(), nullptr, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    BringToFront(page.Get());
    ObservedHtmlDlg dialog;
    PrepareAsPageDoes(dialog, page.Get(), L"System requirements");
    SIZE size{};
    dialog.step = [&](ObservedHtmlDlg& d) {
        size = SizeOf(WindowRect(d.Window()));
        ExpectCentredOver(d.Window(), page.Get());
        return CloseWithCloseBox(d);
    };

    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // MoveWindow of a sizable window is held to the minimum tracking size as well.
    EXPECT_EQ(size.cx, CHtmlDlg::kMinTrackWidth);
    EXPECT_EQ(size.cy, CHtmlDlg::kMinTrackHeight);
}

TEST_F(HtmlDlgTest, CentringKeepsTheWindowOnTheWorkArea) {
    // Centred over this small page near the corner, the window would reach past the screen.
    HostWindow page(400, 300);
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    SetWindowPos(page.Get(), nullptr, work.right - 450, work.bottom - 350, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    BringToFront(page.Get());
    ObservedHtmlDlg dialog;
    PrepareAsPageDoes(dialog, page.Get(), L"System requirements");
    RECT rect{};
    dialog.step = [&](ObservedHtmlDlg& d) {
        rect = WindowRect(d.Window());
        return CloseWithCloseBox(d);
    };

    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(rect.right, work.right);
    EXPECT_EQ(rect.bottom, work.bottom);
}

TEST_F(HtmlDlgTest, SetsOnlyTheMinimumTrackingSizeAfterTheSystemsValues) {
    HostWindow page(800, 600);
    BringToFront(page.Get());
    ObservedHtmlDlg dialog;
    PrepareAsPageDoes(dialog, page.Get(), L"System requirements");
    MINMAXINFO limits{};
    SIZE afterShrink{};
    dialog.step = [&](ObservedHtmlDlg& d) {
        limits.ptMaxSize = POINT{1111, 2222};
        limits.ptMaxPosition = POINT{-3, -4};
        limits.ptMaxTrackSize = POINT{3333, 4444};
        limits.ptMinTrackSize = POINT{5, 6};
        SendMessageW(d.Window(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
        SetWindowPos(d.Window(), nullptr, 0, 0, 100, 100, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        afterShrink = SizeOf(WindowRect(d.Window()));
        return CloseWithCloseBox(d);
    };

    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(limits.ptMinTrackSize.x, 793);
    EXPECT_EQ(limits.ptMinTrackSize.y, 586);
    EXPECT_EQ(limits.ptMaxSize.x, 1111);
    EXPECT_EQ(limits.ptMaxSize.y, 2222);
    EXPECT_EQ(limits.ptMaxPosition.x, -3);
    EXPECT_EQ(limits.ptMaxPosition.y, -4);
    EXPECT_EQ(limits.ptMaxTrackSize.x, 3333);
    EXPECT_EQ(limits.ptMaxTrackSize.y, 4444);
    EXPECT_EQ(afterShrink.cx, 793);
    EXPECT_EQ(afterShrink.cy, 586);
}

TEST_F(HtmlDlgTest, ResizingByTheUserStopsAtTheMinimumSize) {
    HostWindow page(800, 600);
    BringToFront(page.Get());
    ObservedHtmlDlg dialog;
    PrepareAsPageDoes(dialog, page.Get(), L"System requirements");
    std::thread user;
    std::atomic<bool> dragged{false};
    LRESULT grip = HTNOWHERE;
    SIZE size{};
    SIZE browserSize{};
    RECT client{};
    dialog.step = [&](ObservedHtmlDlg& d) {
        if (!user.joinable()) {
            RECT rect = WindowRect(d.Window());
            POINT corner{rect.right - 3, rect.bottom - 3};
            grip = SendMessageW(d.Window(), WM_NCHITTEST, 0, MAKELPARAM(corner.x, corner.y));
            // Far enough to make the window 500 x 350 if nothing held it.
            user = std::thread([window = d.Window(), corner, &dragged] {
                DragWithMouse(window, corner, POINT{corner.x - 300, corner.y - 250});
                dragged = true;
            });
            return false;
        }
        if (!dragged) return false;
        if (d.IsSizing()) {
            // Another program's mouse input took the release: end the drag, the sizes then tell.
            d.CancelSizing();
            return false;
        }
        size = SizeOf(WindowRect(d.Window()));
        GetClientRect(d.Window(), &client);
        browserSize = SizeOf(WindowRect(d.GetBrowserWindow()));
        return CloseWithCloseBox(d);
    };

    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    if (user.joinable()) user.join();
    EXPECT_EQ(grip, HTBOTTOMRIGHT);
    EXPECT_EQ(size.cx, 793);
    EXPECT_EQ(size.cy, 586);
    EXPECT_EQ(browserSize.cx, client.right) << "the browser follows the client area";
    EXPECT_EQ(browserSize.cy, client.bottom);
}

TEST_F(HtmlDlgTest, CloseBoxEndsTheWindowWithCancel) {
    HostWindow page(800, 600);
    BringToFront(page.Get());
    ObservedHtmlDlg dialog;
    PrepareAsPageDoes(dialog, page.Get(), L"System requirements");
    HWND window = nullptr;
    dialog.step = [&](ObservedHtmlDlg& d) {
        window = d.Window();
        return CloseWithCloseBox(d);
    };

    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(dialog.GetBrowserWindow(), nullptr) << "the browser goes with the window";
}

TEST_F(HtmlDlgTest, ThePagesButtonsEndTheWindow) {
    struct Case {
        const wchar_t* clickedId;  // empty: text without an ID inside its parent
        const wchar_t* parentId;
        INT_PTR result;
    };
    const Case cases[] = {
        {L"ButtonOK", L"", IDOK},
        {L"", L"ButtonOK", IDOK},
        {L"ButtonCancel", L"", IDCANCEL},
        {L"", L"ButtonCancel", IDCANCEL},
        {L"Logo", L"", kStillOpen},
    };
    HostWindow page(800, 600);
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(std::wstring(c.clickedId) + L" in " + c.parentId));
        BringToFront(page.Get());
        ObservedHtmlDlg dialog;
        PrepareAsPageDoes(dialog, page.Get(), L"System requirements");
        FakePageObject body;
        FakePageObject parent;
        parent.SetText(DISPID_IHTMLELEMENT_ID, c.parentId);
        parent.SetObject(DISPID_IHTMLELEMENT_PARENTELEMENT, &body);
        FakePageObject clicked;
        clicked.SetText(DISPID_IHTMLELEMENT_ID, c.clickedId);
        clicked.SetObject(DISPID_IHTMLELEMENT_PARENTELEMENT, &parent);
        bool clickedOnce = false;
        dialog.step = [&](ObservedHtmlDlg& d) {
            if (clickedOnce) {
                d.EndDialog(kStillOpen);
                return true;
            }
            clickedOnce = true;
            IDispatch* sink = d.GetEventSink();
            EXPECT_NE(sink, nullptr);
            if (sink) FireDocumentClick(sink, clicked);
            return false;
        };

        EXPECT_EQ(dialog.DoModal(), c.result);
    }
}

TEST_F(HtmlDlgTest, OpensSizesAndClosesWithoutABrowser) {
    // A thread in the multithreaded apartment cannot host the browser control.
    SIZE size{};
    HWND owner = nullptr;
    HWND pageWindow = nullptr;
    bool hadBrowser = true;
    std::wstring caption;
    INT_PTR result = 0;
    std::thread other([&] {
        ComInitialization com(ComInitialization::MultiThreaded);
        {
            HostWindow page(800, 600);
            pageWindow = page.Get();
            SetActiveWindow(page.Get());
            ObservedHtmlDlg dialog;
            PrepareAsPageDoes(dialog, page.Get(), L"Systemvoraussetzungen");
            dialog.step = [&](ObservedHtmlDlg& d) {
                hadBrowser = d.GetBrowserWindow() != nullptr || d.GetEventSink() != nullptr;
                size = SizeOf(WindowRect(d.Window()));
                owner = GetWindow(d.Window(), GW_OWNER);
                caption = WindowText(d.Window());
                ExpectCentredOver(d.Window(), page.Get());
                return CloseWithCloseBox(d);
            };
            result = dialog.DoModal();
        }
    });
    other.join();

    EXPECT_EQ(result, IDCANCEL);
    EXPECT_FALSE(hadBrowser);
    EXPECT_EQ(size.cx, 800);
    EXPECT_EQ(size.cy, 600);
    EXPECT_EQ(owner, pageWindow);
    EXPECT_EQ(caption, L"Systemvoraussetzungen");
}
