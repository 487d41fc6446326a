#pragma once
// One advise of an event sink to a COM object's connection point, undone when it goes.
#include <windows.h>
#include <ocidl.h>

#include "framework/UniqueResource.h"

class EventConnection {
public:
    EventConnection() = default;
    ~EventConnection() { Disconnect(); }
    EventConnection(const EventConnection&) = delete;
    EventConnection& operator=(const EventConnection&) = delete;

    // Advises sink to source's connection point for events, after ending any earlier advise.
    bool Connect(IUnknown* source, REFIID events, IUnknown* sink);
    void Disconnect();

private:
    UniqueComPointer<IConnectionPoint> point_;
    DWORD cookie_ = 0;
};
