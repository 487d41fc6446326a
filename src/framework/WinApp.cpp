/*
 * Keeps one application pointer and one resource module in globals that the free Afx functions
 * read. The CWinApp constructor registers the object; Run then sets the module and the title,
 * calls InitInstance and returns what ExitInstance gives.
 */
#include "framework/WinApp.h"

#include "framework/DiagnosticLog.h"
#include "framework/MessageBoxLog.h"
#include "framework/ModulePath.h"

namespace {
CWinApp* g_app = nullptr;
HINSTANCE g_resourceHandle = nullptr;
}  // namespace

CWinApp::CWinApp() { g_app = this; }

CWinApp::~CWinApp() {
    if (g_app == this) g_app = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return exitCode_; }

int CWinApp::Run(HINSTANCE instance) {
    g_resourceHandle = instance;
    appName_ = ModuleBaseName();
    // The result is ignored: ExitInstance follows directly, whether it is TRUE or FALSE.
    InitInstance();
    return ExitInstance();
}

CWinApp* AfxGetApp() { return g_app; }

HINSTANCE AfxGetResourceHandle() { return g_resourceHandle; }

// Run overwrites the handle, so a call made before Run has no lasting effect.
void AfxSetResourceHandle(HINSTANCE module) { g_resourceHandle = module; }

int AfxMessageBox(const wchar_t* text, UINT type) { return AfxMessageBox(GetActiveWindow(), text, type); }

int AfxMessageBox(HWND owner, const wchar_t* text, UINT type) {
    // As the class library does: a box without an icon of its own gets the usual one.
    if ((type & MB_ICONMASK) == 0) {
        UINT buttons = type & MB_TYPEMASK;
        // MB_YESNO (0x4) becomes 0x24; MB_RETRYCANCEL matches neither branch and stays without an
        // icon.
        if (buttons == MB_OK || buttons == MB_OKCANCEL) type |= MB_ICONEXCLAMATION;
        else if (buttons == MB_YESNO || buttons == MB_YESNOCANCEL) type |= MB_ICONQUESTION;
    }
    std::wstring caption = g_app ? g_app->AppName() : ModuleBaseName();
    return ShowLoggedMessageBox(owner, text, caption.c_str(), type);
}

BOOL AfxInitRichEdit2() {
    static HMODULE richEdit = nullptr;  // kept loaded for the whole run, as the framework does
    if (!richEdit) {
        std::wstring path = SystemFolder() + L"\\riched20.dll";
        // After a failed load the handle stays null and the next call tries again.
        richEdit = LoadLibraryW(path.c_str());
    }
    return richEdit != nullptr;
}
