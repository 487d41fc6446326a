#include "framework/UniqueResource.h"

void CloseHandleKeepingLastError(HANDLE handle) {
    const DWORD lastError = GetLastError();
    CloseHandle(handle);
    SetLastError(lastError);
}

void FindCloseKeepingLastError(HANDLE search) {
    const DWORD lastError = GetLastError();
    FindClose(search);
    SetLastError(lastError);
}
