#pragma once
// What a screen reader learns about one of our owner-drawn controls. The system's standard
// object for a window knows only "a client area" of it; this object answers for itself the
// control's role, state, value, default action, name, keyboard shortcut and description, and
// leaves everything else (position, navigation, focus, hit testing) to the standard object.
// Every answer is read from the window when it is asked, so it always tells what is so; once the
// window is gone (its page has closed) the object answers that it is no longer connected.
#include <windows.h>
#include <oleacc.h>

#include "framework/UniqueResource.h"

class CAccessibleControl final : public IAccessible, public IOleWindow {
public:
    enum Kind {
        Standard,      // the system's own object: a control that draws what it is
        CheckBox,      // checked as its window answers BM_GETCHECK
        OptionButton,  // chosen as its window answers BM_GETCHECK
        Link,          // a label that opens something when clicked
        ProgressBar,   // its value from PBM_GETPOS within PBM_GETRANGE
    };

    // The answer to WM_GETOBJECT: for the client area of a control of a kind other than
    // Standard, an object of that kind (described by the text of `description` when given);
    // otherwise 0, so the system answers.
    static LRESULT AnswerGetObject(HWND window, Kind kind, HWND description, WPARAM wParam, LPARAM lParam);

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    // IDispatch: the standard object's
    STDMETHODIMP GetTypeInfoCount(UINT* count) override;
    STDMETHODIMP GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
    STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters, VARIANT* result,
                        EXCEPINFO* exception, UINT* argumentError) override;
    // IAccessible: ours
    STDMETHODIMP get_accName(VARIANT child, BSTR* name) override;
    STDMETHODIMP get_accValue(VARIANT child, BSTR* value) override;
    STDMETHODIMP get_accDescription(VARIANT child, BSTR* description) override;
    STDMETHODIMP get_accRole(VARIANT child, VARIANT* role) override;
    STDMETHODIMP get_accState(VARIANT child, VARIANT* state) override;
    STDMETHODIMP get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
    STDMETHODIMP get_accDefaultAction(VARIANT child, BSTR* action) override;
    STDMETHODIMP accDoDefaultAction(VARIANT child) override;
    // IAccessible: the standard object's
    STDMETHODIMP get_accParent(IDispatch** parent) override;
    STDMETHODIMP get_accChildCount(LONG* count) override;
    STDMETHODIMP get_accChild(VARIANT child, IDispatch** object) override;
    STDMETHODIMP get_accHelp(VARIANT child, BSTR* help) override;
    STDMETHODIMP get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override;
    STDMETHODIMP get_accFocus(VARIANT* child) override;
    STDMETHODIMP get_accSelection(VARIANT* children) override;
    STDMETHODIMP accSelect(LONG flags, VARIANT child) override;
    STDMETHODIMP accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override;
    STDMETHODIMP accNavigate(LONG direction, VARIANT start, VARIANT* end) override;
    STDMETHODIMP accHitTest(LONG left, LONG top, VARIANT* child) override;
    STDMETHODIMP put_accName(VARIANT child, BSTR name) override;
    STDMETHODIMP put_accValue(VARIANT child, BSTR value) override;
    // IOleWindow: the control's window
    STDMETHODIMP GetWindow(HWND* window) override;
    STDMETHODIMP ContextSensitiveHelp(BOOL enter) override;

private:
    CAccessibleControl(HWND window, Kind kind, HWND description, UniqueComPointer<IAccessible> standard);
    ~CAccessibleControl();

    bool IsChecked() const;

    LONG references_ = 1;
    HWND window_;
    Kind kind_;
    HWND description_;
    UniqueComPointer<IAccessible> standard_;
};
