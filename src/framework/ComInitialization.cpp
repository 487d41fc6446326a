/*
 * Starts COM or OLE on the calling thread and remembers whether that succeeded, so the destructor
 * undoes just its own start.
 */
#include "framework/ComInitialization.h"

#include <ole2.h>

namespace {
HRESULT Initialize(ComInitialization::Apartment apartment) {
    switch (apartment) {
    case ComInitialization::SingleThreaded: return ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    case ComInitialization::MultiThreaded: return ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    case ComInitialization::SingleThreadedWithOle: return ::OleInitialize(nullptr);
    }
    return E_INVALIDARG;
}
}  // namespace

ComInitialization::ComInitialization(Apartment apartment)
    : apartment_(apartment), initialized_(SUCCEEDED(Initialize(apartment))) {}

ComInitialization::~ComInitialization() {
    // S_FALSE, returned when the thread is already in the same apartment, counts as success and
    // needs its matching release; a failed start must not be balanced.
    if (!initialized_) return;
    if (apartment_ == SingleThreadedWithOle)
        ::OleUninitialize();
    else
        ::CoUninitialize();
}
