#pragma once
// The small window of a run without /quiet: the product's name as title, a status line that
// names what is being removed, and a progress bar. It cannot be closed while the run goes on;
// messages are handled between the actions.
#include "framework/UniqueResource.h"
#include "uninstaller/ProgressSink.h"

#include <windows.h>
#include <string>

class ProgressWindow : public ProgressSink {
public:
    static const wchar_t kClassName[];
    static constexpr int kStatusId = 101;
    static constexpr int kProgressId = 102;

    // statusFormat: text 2102, "%s" is what is being removed. iconModule: where icon 128 is.
    bool Create(const std::wstring& title, const std::wstring& statusFormat, const std::wstring& firstSubject,
                HMODULE iconModule);
    HWND Handle() const { return window_.Get(); }

    void BeginAction(const std::wstring& subject, size_t index, size_t total) override;
    void Finish() override;

    static void PumpMessages();

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    bool RegisterWindowClass() const;
    bool LoadCommonControls();
    void CreateControls(int dpi);
    void SetIcons(HMODULE iconModule);
    void ShowStatus(const std::wstring& subject);

    std::wstring statusFormat_;
    UniqueModule commonControls_;  // loaded only for the window: a quiet run never needs it
    UniqueFont font_;
    UniqueIcon bigIcon_;
    UniqueIcon smallIcon_;
    UniqueWindow window_;  // last: destroyed before the font and icons it uses
    HWND status_ = nullptr;
    HWND progress_ = nullptr;
};
