#pragma once
// One owning wrapper for every kind of Win32 resource: a traits type names the raw type,
// the value that means "none" and how to release it.
#include <windows.h>
#include <objbase.h>
#include <oleauto.h>
#include <bcrypt.h>
#include <utility>

template <typename Traits>
class UniqueResource {
public:
    using Type = typename Traits::Type;

    UniqueResource() : value_(Traits::None()) {}
    // Takes ownership without duplicating the value or adding a reference; the caller must not
    // close it afterwards.
    explicit UniqueResource(Type value) : value_(value) {}
    ~UniqueResource() { Reset(); }

    UniqueResource(const UniqueResource&) = delete;
    UniqueResource& operator=(const UniqueResource&) = delete;
    UniqueResource(UniqueResource&& other) noexcept : value_(other.Release()) {}
    UniqueResource& operator=(UniqueResource&& other) noexcept {
        if (this != &other) Reset(other.Release());
        return *this;
    }

    Type Get() const { return value_; }
    // Compares with None() alone: a failed CreateFileW result in a HandleTraits holder would count
    // as valid, since INVALID_HANDLE_VALUE is not null.
    bool IsValid() const { return value_ != Traits::None(); }
    explicit operator bool() const { return IsValid(); }

    // For out-parameters of creating calls: releases what is held first.
    Type* Put() {
        Reset();
        return &value_;
    }
    // Gives the value up unclosed; the caller now has to free it.
    Type Release() {
        Type value = value_;
        value_ = Traits::None();
        return value;
    }
    void Reset(Type value = Traits::None()) {
        // The new value must differ from the one held, which would otherwise be closed and then
        // stored; CButtonST::SetButtonIcon compares first.
        if (value_ != Traits::None()) Traits::Close(value_);
        value_ = value;
    }

private:
    Type value_;
};

// Closing a kernel handle or a search keeps the thread's last error: a caller that reads
// GetLastError after the owner went out of scope (or was reset) still reads the error of the
// call that failed, not the close's.
void CloseHandleKeepingLastError(HANDLE handle);
void FindCloseKeepingLastError(HANDLE search);

struct HandleTraits {
    using Type = HANDLE;
    static Type None() { return nullptr; }
    static void Close(Type h) { CloseHandleKeepingLastError(h); }
};
struct FileHandleTraits {
    using Type = HANDLE;
    static Type None() { return INVALID_HANDLE_VALUE; }
    static void Close(Type h) { CloseHandleKeepingLastError(h); }
};
struct FindHandleTraits {
    using Type = HANDLE;
    static Type None() { return INVALID_HANDLE_VALUE; }
    static void Close(Type h) { FindCloseKeepingLastError(h); }
};
struct RegKeyTraits {
    using Type = HKEY;
    static Type None() { return nullptr; }
    static void Close(Type k) { ::RegCloseKey(k); }
};
struct ModuleTraits {
    using Type = HMODULE;
    static Type None() { return nullptr; }
    static void Close(Type m) { ::FreeLibrary(m); }
};
struct SidTraits {
    using Type = PSID;
    static Type None() { return nullptr; }
    // FreeSid fits SIDs from AllocateAndInitializeSid, not those that LocalFree must release.
    static void Close(Type s) { ::FreeSid(s); }
};

struct HashAlgorithmTraits {
    using Type = BCRYPT_ALG_HANDLE;
    static Type None() { return nullptr; }
    static void Close(Type a) { ::BCryptCloseAlgorithmProvider(a, 0); }
};

struct HashTraits {
    using Type = BCRYPT_HASH_HANDLE;
    static Type None() { return nullptr; }
    static void Close(Type h) { ::BCryptDestroyHash(h); }
};

struct WindowTraits {
    using Type = HWND;
    static Type None() { return nullptr; }
    // DestroyWindow works only on the thread that created the window, so the holder must be
    // emptied there.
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
// Pens, brushes, bitmaps, fonts and palettes: whatever DeleteObject releases.
template <typename Object>
struct GdiObjectTraits {
    using Type = Object;
    static Type None() { return nullptr; }
    // The object must not be selected into a device context at this point, so a selection has to
    // end before the holder does.
    static void Close(Type o) { ::DeleteObject(o); }
};
// Memory device contexts from CreateCompatibleDC.
struct MemoryDcTraits {
    using Type = HDC;
    static Type None() { return nullptr; }
    // DeleteDC suits contexts that were created; one from GetDC needs ReleaseDC.
    static void Close(Type dc) { ::DeleteDC(dc); }
};
template <typename Interface>
struct ComTraits {
    using Type = Interface*;
    static Type None() { return nullptr; }
    static void Close(Type p) { p->Release(); }
};
struct BstrTraits {
    using Type = BSTR;
    static Type None() { return nullptr; }
    // A null BSTR is a valid empty string, yet the holder reports it as not valid.
    static void Close(Type s) { ::SysFreeString(s); }
};
template <typename Element>
struct CoTaskMemoryTraits {
    using Type = Element*;
    static Type None() { return nullptr; }
    // Frees the one block; pointers stored inside the elements are not followed.
    static void Close(Type p) { ::CoTaskMemFree(p); }
};

using UniqueWindow = UniqueResource<WindowTraits>;
using UniqueFont = UniqueResource<FontTraits>;
using UniqueIcon = UniqueResource<IconTraits>;
using UniqueBitmap = UniqueResource<GdiObjectTraits<HBITMAP>>;
using UniqueBrush = UniqueResource<GdiObjectTraits<HBRUSH>>;
using UniquePen = UniqueResource<GdiObjectTraits<HPEN>>;
using UniquePalette = UniqueResource<GdiObjectTraits<HPALETTE>>;
using UniqueMemoryDc = UniqueResource<MemoryDcTraits>;
using UniqueBstr = UniqueResource<BstrTraits>;
template <typename Element>
using UniqueCoTaskMemory = UniqueResource<CoTaskMemoryTraits<Element>>;

using UniqueHandle = UniqueResource<HandleTraits>;          // processes, threads, tokens, mutexes, snapshots
using UniqueFileHandle = UniqueResource<FileHandleTraits>;  // CreateFileW results
using UniqueFindHandle = UniqueResource<FindHandleTraits>;
using UniqueHashAlgorithm = UniqueResource<HashAlgorithmTraits>;
using UniqueHash = UniqueResource<HashTraits>;
using UniqueRegKey = UniqueResource<RegKeyTraits>;
using UniqueModule = UniqueResource<ModuleTraits>;
using UniqueSid = UniqueResource<SidTraits>;

// A COM interface pointer that is released when it goes; -> reaches the interface.
template <typename Interface>
class UniqueComPointer : public UniqueResource<ComTraits<Interface>> {
public:
    using UniqueResource<ComTraits<Interface>>::UniqueResource;
    // p->Release() would drop the reference that the holder drops again later; p.Release() hands
    // the pointer out together with its reference.
    Interface* operator->() const { return this->Get(); }
};

// A VARIANT that is cleared when it goes: a string in it is freed, an interface released.
class UniqueVariant {
public:
    // VariantClear reads the type field, so it has to be VT_EMPTY even if nothing is ever stored.
    UniqueVariant() { ::VariantInit(&value_); }
    ~UniqueVariant() { ::VariantClear(&value_); }
    UniqueVariant(const UniqueVariant&) = delete;
    UniqueVariant& operator=(const UniqueVariant&) = delete;

    VARIANT* Get() { return &value_; }

private:
    VARIANT value_;
};
