/*
 * Links a sink to one connection point and keeps that point together with its cookie, the pair
 * Unadvise needs later. Both are stored only once Advise has succeeded, so a failed Connect leaves
 * the object disconnected, its earlier link included.
 */
#include "framework/EventConnection.h"

bool EventConnection::Connect(IUnknown* source, REFIID events, IUnknown* sink) {
    Disconnect();
    if (!source || !sink) return false;
    UniqueComPointer<IConnectionPointContainer> container;
    if (FAILED(source->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(container.Put()))) ||
        !container) {
        return false;
    }
    UniqueComPointer<IConnectionPoint> point;
    if (FAILED(container->FindConnectionPoint(events, point.Put())) || !point) return false;
    DWORD cookie = 0;
    if (FAILED(point->Advise(sink, &cookie))) return false;
    point_ = std::move(point);
    cookie_ = cookie;
    return true;
}

void EventConnection::Disconnect() {
    if (point_) point_->Unadvise(cookie_);
    point_.Reset();
    cookie_ = 0;
}
