#include "framework/AccessibleControl.h"

#include <commctrl.h>

#include <string>

#include "framework/ModulePath.h"
#include "framework/StringTools.h"

namespace {
using CreateStdAccessibleObjectFn = HRESULT(WINAPI*)(HWND, LONG, REFIID, void**);
using LresultFromObjectFn = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);

// The accessibility library from the system folder, loaded once when a screen reader first
// asks. It is never freed: a screen reader may release the objects handed out (and with them
// the standard objects, whose code is the library's) as late as COM's own ending.
struct AccessibilityLibrary {
    HMODULE module = nullptr;
    CreateStdAccessibleObjectFn createStandard = nullptr;
    LresultFromObjectFn resultFromObject = nullptr;

    AccessibilityLibrary() : module(LoadLibraryW((SystemFolder() + L"\\oleacc.dll").c_str())) {
        if (!module) return;
        createStandard = reinterpret_cast<CreateStdAccessibleObjectFn>(
            reinterpret_cast<void*>(GetProcAddress(module, "CreateStdAccessibleObject")));
        resultFromObject = reinterpret_cast<LresultFromObjectFn>(
            reinterpret_cast<void*>(GetProcAddress(module, "LresultFromObject")));
    }
    bool Usable() const { return createStandard && resultFromObject; }
};

const AccessibilityLibrary& Library() {
    static AccessibilityLibrary library;
    return library;
}

bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

std::wstring WindowText(HWND window) {
    if (!window) return std::wstring();
    int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, &text[0], length + 1)));
    return text;
}

// The letter after a single "&", or 0.
wchar_t MnemonicLetter(const std::wstring& text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != L'&') continue;
        if (text[i + 1] != L'&') return text[i + 1];
        ++i;
    }
    return 0;
}

// S_FALSE with no string for an empty text, as the standard objects answer.
HRESULT ReturnText(const std::wstring& text, BSTR* result) {
    if (!result) return E_POINTER;
    *result = nullptr;
    if (text.empty()) return S_FALSE;
    *result = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *result ? S_OK : E_OUTOFMEMORY;
}
}  // namespace

LRESULT CAccessibleControl::AnswerGetObject(HWND window, Kind kind, HWND description, WPARAM wParam, LPARAM lParam) {
    if (kind == Standard || static_cast<LONG>(lParam) != OBJID_CLIENT) return 0;
    const AccessibilityLibrary& library = Library();
    if (!library.Usable()) return 0;
    UniqueComPointer<IAccessible> standard;
    if (FAILED(library.createStandard(window, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(standard.Put()))))
        return 0;
    auto* object = new CAccessibleControl(window, kind, description, std::move(standard));
    // The result holds its own reference to the object (or none when it failed).
    LRESULT result = library.resultFromObject(IID_IAccessible, wParam, static_cast<IAccessible*>(object));
    object->Release();
    return result > 0 ? result : 0;
}

CAccessibleControl::CAccessibleControl(HWND window, Kind kind, HWND description, UniqueComPointer<IAccessible> standard)
    : window_(window), kind_(kind), description_(description), standard_(std::move(standard)) {}

CAccessibleControl::~CAccessibleControl() = default;

bool CAccessibleControl::IsChecked() const { return SendMessageW(window_, BM_GETCHECK, 0, 0) == BST_CHECKED; }

STDMETHODIMP CAccessibleControl::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IAccessible)
        *object = static_cast<IAccessible*>(this);
    else if (iid == IID_IOleWindow)
        *object = static_cast<IOleWindow*>(this);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) CAccessibleControl::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&references_)); }

STDMETHODIMP_(ULONG) CAccessibleControl::Release() {
    LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

STDMETHODIMP CAccessibleControl::GetTypeInfoCount(UINT* count) { return standard_->GetTypeInfoCount(count); }

STDMETHODIMP CAccessibleControl::GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) {
    return standard_->GetTypeInfo(index, locale, info);
}

STDMETHODIMP CAccessibleControl::GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) {
    return standard_->GetIDsOfNames(iid, names, count, locale, ids);
}

STDMETHODIMP CAccessibleControl::Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters,
                                        VARIANT* result, EXCEPINFO* exception, UINT* argumentError) {
    return standard_->Invoke(id, iid, locale, flags, parameters, result, exception, argumentError);
}

STDMETHODIMP CAccessibleControl::get_accName(VARIANT child, BSTR* name) {
    if (!IsWindow(window_)) return CO_E_OBJNOTCONNECTED;
    if (!IsSelf(child)) return standard_->get_accName(child, name);
    return ReturnText(WithoutMnemonicMarks(WindowText(window_)), name);
}

STDMETHODIMP CAccessibleControl::get_accValue(VARIANT child, BSTR* value) {
    if (!IsWindow(window_)) return CO_E_OBJNOTCONNECTED;
    if (!IsSelf(child) || kind_ != ProgressBar) return standard_->get_accValue(child, value);
    // The share done, in whole percent, as the system's progress bars tell it.
    PBRANGE range{};
    SendMessageW(window_, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
    int position = static_cast<int>(SendMessageW(window_, PBM_GETPOS, 0, 0));
    int span = range.iHigh - range.iLow;
    int percent = span > 0 ? MulDiv(position - range.iLow, 100, span) : 0;
    if (percent < 0) percent = 0;
    if (percent > 100) percent = 100;
    return ReturnText(DecimalText(percent) + L"%", value);
}

STDMETHODIMP CAccessibleControl::get_accDescription(VARIANT child, BSTR* description) {
    if (!IsWindow(window_)) return CO_E_OBJNOTCONNECTED;
    if (!IsSelf(child) || !description_) return standard_->get_accDescription(child, description);
    return ReturnText(WithoutMnemonicMarks(WindowText(description_)), description);
}

STDMETHODIMP CAccessibleControl::get_accRole(VARIANT child, VARIANT* role) {
    if (!IsWindow(window_)) return CO_E_OBJNOTCONNECTED;
    if (!IsSelf(child)) return standard_->get_accRole(child, role);
    if (!role) return E_POINTER;
    static const LONG roles[] = {ROLE_SYSTEM_CLIENT, ROLE_SYSTEM_CHECKBUTTON, ROLE_SYSTEM_RADIOBUTTON, ROLE_SYSTEM_LINK,
                                 ROLE_SYSTEM_PROGRESSBAR};
    VariantInit(role);
    role->vt = VT_I4;
    role->lVal = roles[kind_];
    return S_OK;
}

// The window's own states (focusable, focused, unavailable, invisible) as the standard object
// reads them, with what only the control knows.
STDMETHODIMP CAccessibleControl::get_accState(VARIANT child, VARIANT* state) {
    if (!IsWindow(window_)) return CO_E_OBJNOTCONNECTED;
    if (!IsSelf(child)) return standard_->get_accState(child, state);
    if (!state) return E_POINTER;
    VariantInit(state);
    LONG bits = 0;
    VARIANT standardState;
    VariantInit(&standardState);
    if (SUCCEEDED(standard_->get_accState(child, &standardState)) && standardState.vt == VT_I4)
        bits = standardState.lVal;
    if (!IsWindowVisible(window_)) bits |= STATE_SYSTEM_INVISIBLE;
    if (!IsWindowEnabled(window_)) bits = (bits | STATE_SYSTEM_UNAVAILABLE) & ~STATE_SYSTEM_FOCUSABLE;
    if (GetFocus() == window_) bits |= STATE_SYSTEM_FOCUSED;
    switch (kind_) {
    case CheckBox:
    case OptionButton:
        if (IsChecked()) bits |= STATE_SYSTEM_CHECKED;
        break;
    case Link: bits |= STATE_SYSTEM_LINKED; break;
    case ProgressBar: bits = (bits | STATE_SYSTEM_READONLY) & ~STATE_SYSTEM_FOCUSABLE; break;
    default: break;
    }
    state->vt = VT_I4;
    state->lVal = bits;
    return S_OK;
}

STDMETHODIMP CAccessibleControl::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) {
    if (!IsWindow(window_)) return CO_E_OBJNOTCONNECTED;
    if (!IsSelf(child)) return standard_->get_accKeyboardShortcut(child, shortcut);
    wchar_t letter = MnemonicLetter(WindowText(window_));
    if (!letter) return ReturnText(std::wstring(), shortcut);
    CharUpperBuffW(&letter, 1);
    return ReturnText(std::wstring(L"Alt+") + letter, shortcut);
}

// The words the system's own controls of each kind use.
STDMETHODIMP CAccessibleControl::get_accDefaultAction(VARIANT child, BSTR* action) {
    if (!IsWindow(window_)) return CO_E_OBJNOTCONNECTED;
    if (!IsSelf(child)) return standard_->get_accDefaultAction(child, action);
    switch (kind_) {
    case CheckBox: return ReturnText(IsChecked() ? L"Uncheck" : L"Check", action);
    case OptionButton: return ReturnText(L"Check", action);
    case Link: return ReturnText(L"Jump", action);
    default: return ReturnText(std::wstring(), action);
    }
}

// As a click: the page hears of it after this call has returned, so a page that opens another
// page or a box does not hold the screen reader waiting.
STDMETHODIMP CAccessibleControl::accDoDefaultAction(VARIANT child) {
    if (!IsWindow(window_)) return CO_E_OBJNOTCONNECTED;
    if (!IsSelf(child)) return standard_->accDoDefaultAction(child);
    if (kind_ == ProgressBar) return DISP_E_MEMBERNOTFOUND;
    if (!IsWindowEnabled(window_) || !IsWindowVisible(window_)) return E_FAIL;
    WORD code = kind_ == Link ? STN_CLICKED : BN_CLICKED;
    WPARAM command = MAKEWPARAM(GetDlgCtrlID(window_), code);
    return PostMessageW(::GetParent(window_), WM_COMMAND, command, reinterpret_cast<LPARAM>(window_)) ? S_OK : E_FAIL;
}

STDMETHODIMP CAccessibleControl::get_accParent(IDispatch** parent) { return standard_->get_accParent(parent); }

STDMETHODIMP CAccessibleControl::get_accChildCount(LONG* count) { return standard_->get_accChildCount(count); }

STDMETHODIMP CAccessibleControl::get_accChild(VARIANT child, IDispatch** object) {
    return standard_->get_accChild(child, object);
}

STDMETHODIMP CAccessibleControl::get_accHelp(VARIANT child, BSTR* help) { return standard_->get_accHelp(child, help); }

STDMETHODIMP CAccessibleControl::get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) {
    return standard_->get_accHelpTopic(file, child, topic);
}

STDMETHODIMP CAccessibleControl::get_accFocus(VARIANT* child) { return standard_->get_accFocus(child); }

STDMETHODIMP CAccessibleControl::get_accSelection(VARIANT* children) { return standard_->get_accSelection(children); }

STDMETHODIMP CAccessibleControl::accSelect(LONG flags, VARIANT child) { return standard_->accSelect(flags, child); }

STDMETHODIMP CAccessibleControl::accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) {
    return standard_->accLocation(left, top, width, height, child);
}

STDMETHODIMP CAccessibleControl::accNavigate(LONG direction, VARIANT start, VARIANT* end) {
    return standard_->accNavigate(direction, start, end);
}

STDMETHODIMP CAccessibleControl::accHitTest(LONG left, LONG top, VARIANT* child) {
    return standard_->accHitTest(left, top, child);
}

STDMETHODIMP CAccessibleControl::put_accName(VARIANT child, BSTR name) { return standard_->put_accName(child, name); }

STDMETHODIMP CAccessibleControl::put_accValue(VARIANT child, BSTR value) {
    return standard_->put_accValue(child, value);
}

STDMETHODIMP CAccessibleControl::GetWindow(HWND* window) {
    if (!window) return E_POINTER;
    *window = window_;
    return S_OK;
}

STDMETHODIMP CAccessibleControl::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }
