#pragma once
// The application object: the program's entry point creates nothing but runs the one global
// CWinApp through InitInstance and ExitInstance. There is no main window and no message loop
// of the application's own; the process exit code is what ExitInstance returns.
#include <windows.h>
#include <string>

class CWinApp {
public:
    CWinApp();
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // Returns TRUE to keep running (a message loop would follow); this program always returns FALSE.
    virtual BOOL InitInstance();
    virtual int ExitInstance();

    // The title of boxes without their own caption: the program file's name without extension.
    const std::wstring& AppName() const { return appName_; }

    void SetExitCode(int code) { exitCode_ = code; }
    int ExitCode() const { return exitCode_; }

    // Called by the entry point.
    int Run(HINSTANCE instance);

private:
    std::wstring appName_;
    int exitCode_ = 0;
};

CWinApp* AfxGetApp();

// The module dialogs, pictures and icons are loaded from.
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE module);

// The framework's application box, caption = the application's title. Every box and its answer
// are written to the diagnostic log; in quiet mode the box is answered unseen.
// Without an owner the box belongs to the calling thread's active window, as the class
// library's box does: a page that shows a box takes no input until it is answered. With no
// window of the thread active (start-up, between pages, a worker thread) it has no owner.
int AfxMessageBox(const wchar_t* text, UINT type = MB_OK);
int AfxMessageBox(HWND owner, const wchar_t* text, UINT type = MB_OK);

// Loads the rich-edit library (version 2 and later) from the system folder; kept for the run.
BOOL AfxInitRichEdit2();
