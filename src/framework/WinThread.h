#pragma once
// A thread with a message loop of its own, and the call that starts one. The thread's message
// queue exists before AfxBeginThread returns, so a message posted to it right away is never lost.
#include <windows.h>

class CWinThread {
public:
    CWinThread() = default;
    virtual ~CWinThread();
    CWinThread(const CWinThread&) = delete;
    CWinThread& operator=(const CWinThread&) = delete;

    // TRUE: run the message loop until WM_QUIT; FALSE: end the thread at once.
    virtual BOOL InitInstance();
    // Runs on the thread after the loop; its result is the thread's exit code.
    virtual int ExitInstance();
    // A message posted to the thread (no window). True when handled.
    virtual bool OnThreadMessage(const MSG& message);

    DWORD ThreadId() const { return threadId_; }
    HANDLE ThreadHandle() const { return thread_; }
    // With auto-delete (the default) the object deletes itself when its thread ends; otherwise
    // the starter waits for ThreadHandle() and deletes it.
    void SetAutoDelete(bool autoDelete) { autoDelete_ = autoDelete; }

    bool Start(int priority);

private:
    static DWORD WINAPI ThreadMain(void* self);
    int Run();

    HANDLE thread_ = nullptr;
    HANDLE ready_ = nullptr;
    DWORD threadId_ = 0;
    bool autoDelete_ = true;
};

// A thread that runs one routine (for example a modal dialog) and ends with its result.
using AFX_THREADPROC = UINT(__cdecl*)(void* parameter);

class CWorkerThread : public CWinThread {
public:
    CWorkerThread(AFX_THREADPROC routine, void* parameter) : routine_(routine), parameter_(parameter) {}
    BOOL InitInstance() override {
        result_ = routine_(parameter_);
        return FALSE;
    }
    int ExitInstance() override { return static_cast<int>(result_); }

private:
    AFX_THREADPROC routine_;
    void* parameter_;
    UINT result_ = 0;
};

// Starts the routine on a thread of its own. Not auto-deleting: the caller waits for
// ThreadHandle() and then deletes the object. Null when the thread cannot be created.
CWinThread* AfxBeginThread(AFX_THREADPROC routine, void* parameter, int priority = THREAD_PRIORITY_NORMAL);

// Starts a thread of the given class: the object is made here and, with auto-delete, owned by
// its thread. Returns null when the thread cannot be created (the object is then deleted).
template <typename ThreadClass>
ThreadClass* AfxBeginThread(int priority = THREAD_PRIORITY_NORMAL) {
    auto* thread = new ThreadClass();
    if (!thread->Start(priority)) {
        delete thread;
        return nullptr;
    }
    return thread;
}
