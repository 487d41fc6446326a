// dwgthumb.dll: the product's drawing thumbnail provider, an in-process COM server. It
// registers and unregisters itself (regsvr32); it offers no class objects yet.
#include "ThumbnailServerRegistration.h"

#include <windows.h>
#include <olectl.h>

#include <string>

namespace {
HMODULE serverModule = nullptr;

std::wstring ServerPath() {
    wchar_t path[MAX_PATH];
    DWORD length = GetModuleFileNameW(serverModule, path, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(path, length) : std::wstring();
}
}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) serverModule = instance;
    return TRUE;
}

STDAPI DllRegisterServer() {
    std::wstring path = ServerPath();
    if (path.empty()) return SELFREG_E_CLASS;
    return ThumbnailServerRegistration::Register(path) ? S_OK : SELFREG_E_CLASS;
}

STDAPI DllUnregisterServer() { return ThumbnailServerRegistration::Unregister() ? S_OK : SELFREG_E_CLASS; }

STDAPI DllGetClassObject(REFCLSID, REFIID, LPVOID* object) {
    if (object) *object = nullptr;
    return CLASS_E_CLASSNOTAVAILABLE;
}

STDAPI DllCanUnloadNow() { return S_OK; }
