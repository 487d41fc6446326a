#include "app/UninstallWaitWindow.h"

#include "framework/DiagnosticLog.h"
#include "framework/StringTools.h"
#include "framework/WinApp.h"

UninstallWaitWindow::UninstallWaitWindow() : UninstallWaitWindow(UniqueHandle(CreateEventW(nullptr, TRUE, FALSE, nullptr))) {}

UninstallWaitWindow::UninstallWaitWindow(UniqueHandle openedEvent) : opened_(std::move(openedEvent)) {
    if (!opened_) {
        // The removal goes on without the window rather than wait for one it cannot close.
        DiagnosticLog::Write(L"the wait window's event could not be created, " + ErrorText(GetLastError()) + L": no wait window");
        return;
    }
    dialog_.m_hIcon = LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_MAINFRAME));
    dialog_.openedEvent = opened_.Get();
    thread_ = AfxBeginThread(ThreadMain, &dialog_, THREAD_PRIORITY_IDLE);
    if (!thread_) DiagnosticLog::Write(L"the wait window's thread could not be started");
}

UninstallWaitWindow::~UninstallWaitWindow() { Close(); }

UINT __cdecl UninstallWaitWindow::ThreadMain(void* window) {
    auto* dialog = static_cast<CTolvInitUninstallDlg*>(window);
    INT_PTR result = dialog->DoModal();
    // Without a display (or a template) the window never opens: let the closer go on.
    if (result == -1 && dialog->openedEvent) SetEvent(dialog->openedEvent);
    return 0;
}

void UninstallWaitWindow::Close() {
    if (!thread_) return;
    // Either the window exists (the event) or the thread has ended without one.
    HANDLE waitFor[] = {opened_.Get(), thread_->ThreadHandle()};
    WaitForMultipleObjects(2, waitFor, FALSE, INFINITE);
    if (HWND window = dialog_.GetSafeHwnd()) SendMessageW(window, WM_CLOSE, 0, 0);
    WaitForSingleObject(thread_->ThreadHandle(), INFINITE);
    delete thread_;
    thread_ = nullptr;
}
