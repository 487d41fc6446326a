#pragma once
// COM on the calling thread for as long as the object lives, in the apartment the caller names.
// SingleThreadedWithOle adds OLE to the single-threaded apartment (in-place controls, drag and
// drop, the folder browser). A thread that already has COM in another apartment keeps it: the
// call then fails with RPC_E_CHANGED_MODE, COM stays usable, and nothing is released at the end.
#include <windows.h>

class ComInitialization {
public:
    enum Apartment { SingleThreaded, MultiThreaded, SingleThreadedWithOle };

    explicit ComInitialization(Apartment apartment);
    ~ComInitialization();
    ComInitialization(const ComInitialization&) = delete;
    ComInitialization& operator=(const ComInitialization&) = delete;

    bool Initialized() const { return initialized_; }

private:
    Apartment apartment_;
    bool initialized_;
};
