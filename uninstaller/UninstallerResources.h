#pragma once
// COM for the uninstaller's own thread; the owning types it uses come from UniqueResource.h.
#include "framework/UniqueResource.h"

#include <objbase.h>

// COM on this thread for as long as the object lives. Multi-threaded: a single-threaded
// apartment makes a hidden window, and a quiet run is to touch no desktop at all.
class ComApartment {
public:
    ComApartment() : initialized_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {}
    ~ComApartment() {
        if (initialized_) CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    bool initialized_;
};
