#pragma once
// Opens Windows Installer packages read-only to learn whether Windows Installer can use them.
// msi.dll comes by its full path from the system folder and is bound at run time, as the
// installing runner does; opening a database installs and changes nothing.
#include "framework/UniqueResource.h"

#include <windows.h>
#include <msiquery.h>

#include <string>

struct MsiPackageFacts {
    UINT openResult = ERROR_INVALID_FUNCTION;  // ERROR_SUCCESS when the database opened
    std::wstring productName;
    std::wstring productVersion;
    std::wstring productCode;  // empty: no installable product in the database
};

class MsiPackageProbe {
public:
    MsiPackageProbe();

    // False when msi.dll or one of the functions used here is missing.
    bool IsUsable() const { return usable_; }
    // Opens the file read-only and reads the product's name, version and code.
    MsiPackageFacts Open(const std::wstring& path) const;

private:
    using OpenDatabaseFn = UINT(WINAPI*)(LPCWSTR, LPCWSTR, MSIHANDLE*);
    using OpenViewFn = UINT(WINAPI*)(MSIHANDLE, LPCWSTR, MSIHANDLE*);
    using ExecuteFn = UINT(WINAPI*)(MSIHANDLE, MSIHANDLE);
    using FetchFn = UINT(WINAPI*)(MSIHANDLE, MSIHANDLE*);
    using GetStringFn = UINT(WINAPI*)(MSIHANDLE, UINT, LPWSTR, DWORD*);
    using CloseHandleFn = UINT(WINAPI*)(MSIHANDLE);

    std::wstring Property(MSIHANDLE database, const wchar_t* name) const;

    UniqueModule msi_;
    OpenDatabaseFn openDatabase_ = nullptr;
    OpenViewFn openView_ = nullptr;
    ExecuteFn execute_ = nullptr;
    FetchFn fetch_ = nullptr;
    GetStringFn getString_ = nullptr;
    CloseHandleFn closeHandle_ = nullptr;
    bool usable_ = false;
};
