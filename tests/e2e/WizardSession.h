#pragma once
// Setup.exe's wizard driven from the test through its real windows: which page is showing,
// clicks on its controls, typing, and the message boxes it shows.
#include <windows.h>

#include <string>

#include "SetupRun.h"
#include "TestSupport.h"

enum class WizardPage { Welcome, Licence, Components, Maintenance, Progress, Finish, Failure };
const char* PageName(WizardPage page);

class WizardSession {
public:
    // Starts the program with the given arguments (and its diagnostic log switch).
    bool Start(const std::wstring& programPath, const std::wstring& arguments, const std::wstring& logPath);
    // The same, through a launcher program that starts the command line after its own path.
    bool StartThrough(const std::wstring& launcherPath, const std::wstring& programPath, const std::wstring& arguments,
                      const std::wstring& logPath);
    // From now on pages and boxes are looked for in that process (a copy the started one ran).
    void FollowPagesOf(DWORD processId) { pagesProcessId_ = processId; }

    // Waits until the page is the one on screen; its window, or null.
    HWND WaitFor(WizardPage page, DWORD timeoutMs = 60000);
    // The page on screen now (any page of the wizard), or null.
    HWND CurrentPage() const;
    // On the welcome page: the destination typed, the licence ticked, Install now pressed; the
    // welcome page, or null when it did not come.
    HWND InstallNow(const std::wstring& destination);
    // The same, then the progress page; null when either did not come.
    HWND ExpressInstall(const std::wstring& destination);
    // The control's command, as from a click (posted to the page).
    void Click(HWND page, int controlId);
    // A click on the button itself: nothing happens when it is disabled.
    void Press(HWND page, int controlId);
    void SetText(HWND page, int controlId, const std::wstring& text);
    std::wstring ReadText(HWND page, int controlId);
    // Real keyboard input to the page (brought to the front first): a key with modifiers
    // (RealInput.h), and characters typed into the focused control.
    bool Key(HWND page, WORD virtualKey, unsigned modifiers = 0);
    bool Type(HWND page, const std::wstring& text);
    // The control ID that has the keyboard focus in the page, or 0.
    int FocusedId(HWND page) const;
    bool IsEnabled(HWND page, int controlId) const;
    bool IsVisible(HWND page, int controlId) const;

    // Waits for a message box of the program, records it, presses the button.
    DriverResult AnswerBox(const wchar_t* button, DWORD timeoutMs = 30000);
    // True when no message box of the program appears within the time.
    bool NoBoxWithin(DWORD timeoutMs);

    DWORD WaitForExit(DWORD timeoutMs = 120000);
    // Cancels every page that shows (the failure page that follows too) until the run ends.
    DWORD CancelAll(DWORD timeoutMs = 30000) { return CancelWizardPages(process_, timeoutMs); }
    DWORD ProcessId() const { return process_.Id(); }

private:
    DWORD PagesProcessId() const { return pagesProcessId_ ? pagesProcessId_ : process_.Id(); }

    ChildProcess process_;
    DWORD pagesProcessId_ = 0;
};
