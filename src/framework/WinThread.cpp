#include "framework/WinThread.h"

CWinThread::~CWinThread() {
    if (thread_) CloseHandle(thread_);
}

BOOL CWinThread::InitInstance() { return TRUE; }

int CWinThread::ExitInstance() { return 0; }

bool CWinThread::OnThreadMessage(const MSG&) { return false; }

bool CWinThread::Start(int priority) {
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!ready) return false;
    ready_ = ready;
    // Created suspended so the handle and identifier are stored before the thread can end.
    thread_ = CreateThread(nullptr, 0, ThreadMain, this, CREATE_SUSPENDED, &threadId_);
    if (!thread_) {
        CloseHandle(ready);
        return false;
    }
    SetThreadPriority(thread_, priority);
    ResumeThread(thread_);
    // The thread signals first thing, once its message queue exists. An auto-deleting object
    // may be gone soon after, so only the local event handle is used from here on.
    WaitForSingleObject(ready, INFINITE);
    CloseHandle(ready);
    return true;
}

DWORD WINAPI CWinThread::ThreadMain(void* self) {
    auto* thread = static_cast<CWinThread*>(self);
    MSG message;
    PeekMessageW(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);  // creates the queue
    SetEvent(thread->ready_);
    if (thread->InitInstance()) thread->Run();
    int code = thread->ExitInstance();
    if (thread->autoDelete_) delete thread;
    return static_cast<DWORD>(code);
}

int CWinThread::Run() {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!message.hwnd && OnThreadMessage(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

CWinThread* AfxBeginThread(AFX_THREADPROC routine, void* parameter, int priority) {
    auto* thread = new CWorkerThread(routine, parameter);
    thread->SetAutoDelete(false);
    if (!thread->Start(priority)) {
        delete thread;
        return nullptr;
    }
    return thread;
}
