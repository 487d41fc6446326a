// The worker thread's COM: apartment-threaded from its start to the end of its message loop,
// then released. Read on the worker itself, by asking COM for another apartment there.
#include "engine/InstallThread.h"
#include "framework/UniqueResource.h"

#include <gtest/gtest.h>

#include <objbase.h>

namespace {
constexpr UINT kProbe = WM_APP + 7;

// What COM says on the calling thread when asked for a multi-threaded apartment: RPC_E_CHANGED_MODE
// while the thread is in a single-threaded one, S_OK when it has none.
HRESULT ProbeApartment() {
    HRESULT result = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    if (SUCCEEDED(result)) CoUninitialize();
    return result;
}

HRESULT duringLoop = E_FAIL;
HRESULT afterExit = E_FAIL;
HANDLE probed = nullptr;
HANDLE exited = nullptr;

// The worker as the progress page starts it, with two probes added: one from its message loop,
// one after its own ExitInstance has run.
class ProbedInstallThread : public CInstallThread {
public:
    bool OnThreadMessage(const MSG& message) override {
        if (message.message != kProbe) return CInstallThread::OnThreadMessage(message);
        duringLoop = ProbeApartment();
        SetEvent(probed);
        return true;
    }
    int ExitInstance() override {
        int code = CInstallThread::ExitInstance();
        afterExit = ProbeApartment();
        SetEvent(exited);
        return code;
    }
};

TEST(InstallThreadTest, ComIsApartmentThreadedWhileTheLoopRunsAndReleasedAfter) {
    UniqueHandle probedEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    UniqueHandle exitedEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    probed = probedEvent.Get();
    exited = exitedEvent.Get();
    ProbedInstallThread* worker = AfxBeginThread<ProbedInstallThread>();
    ASSERT_NE(worker, nullptr);
    const DWORD id = worker->ThreadId();  // auto-deleting: not touched once it may have ended
    ASSERT_TRUE(PostThreadMessageW(id, kProbe, 0, 0));
    ASSERT_EQ(WaitForSingleObject(probed, 10000), WAIT_OBJECT_0);
    EXPECT_EQ(duringLoop, RPC_E_CHANGED_MODE) << "the worker has no single-threaded apartment";
    ASSERT_TRUE(PostThreadMessageW(id, WM_QUIT, 0, 0));
    ASSERT_EQ(WaitForSingleObject(exited, 10000), WAIT_OBJECT_0);
    EXPECT_EQ(afterExit, S_OK) << "COM was not released at the worker's end";
}
}  // namespace
