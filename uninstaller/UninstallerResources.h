#pragma once
// Owning types for the resources the uninstaller uses beyond the framework's handles, keys and
// modules: windows, GDI objects, icons, COM pointers and COM-allocated memory.
#include "UniqueResource.h"

#include <objbase.h>

struct WindowTraits {
    using Type = HWND;
    static Type None() { return nullptr; }
    static void Close(Type w) { ::DestroyWindow(w); }
};
struct FontTraits {
    using Type = HFONT;
    static Type None() { return nullptr; }
    static void Close(Type f) { ::DeleteObject(f); }
};
struct IconTraits {
    using Type = HICON;
    static Type None() { return nullptr; }
    static void Close(Type i) { ::DestroyIcon(i); }
};
template <typename Interface>
struct ComTraits {
    using Type = Interface*;
    static Type None() { return nullptr; }
    static void Close(Type p) { p->Release(); }
};
template <typename Element>
struct CoTaskMemoryTraits {
    using Type = Element*;
    static Type None() { return nullptr; }
    static void Close(Type p) { ::CoTaskMemFree(p); }
};

using UniqueWindow = UniqueResource<WindowTraits>;
using UniqueFont = UniqueResource<FontTraits>;
using UniqueIcon = UniqueResource<IconTraits>;
template <typename Interface>
using UniqueComPointer = UniqueResource<ComTraits<Interface>>;
template <typename Element>
using UniqueCoTaskMemory = UniqueResource<CoTaskMemoryTraits<Element>>;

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
