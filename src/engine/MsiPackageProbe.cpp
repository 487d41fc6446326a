/*
 * Reads product facts out of a Windows Installer package without installing it. The constructor
 * binds the msi.dll functions once; Open then opens the database and fetches three properties
 * through Property, each with its own query. A failure is not reported in detail: an unusable
 * library or unopened file shows in openResult, an unreadable property as an empty string.
 */
#include "engine/MsiPackageProbe.h"

#include "framework/ModulePath.h"

#include <vector>

namespace {
// A longer value is treated as unreadable and comes back empty, which bounds the buffer allocated
// below.
constexpr DWORD kMaxValueUnits = 4096;

template <typename Function>
Function Entry(HMODULE module, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// An MSIHANDLE closed through the run-time bound MsiCloseHandle.
class ScopedMsiHandle {
public:
    using CloseFn = UINT(WINAPI*)(MSIHANDLE);
    explicit ScopedMsiHandle(CloseFn close) : close_(close) {}
    ~ScopedMsiHandle() {
        // The handle stays 0 when the call that should fill it failed, and then there is nothing
        // to close.
        if (handle_) close_(handle_);
    }
    ScopedMsiHandle(const ScopedMsiHandle&) = delete;
    ScopedMsiHandle& operator=(const ScopedMsiHandle&) = delete;

    MSIHANDLE Get() const { return handle_; }
    MSIHANDLE* Put() { return &handle_; }

private:
    CloseFn close_;
    MSIHANDLE handle_ = 0;
};
}  // namespace

MsiPackageProbe::MsiPackageProbe() {
    // From the system folder only: an msi.dll on the medium must never be loaded.
    const std::wstring folder = SystemFolder();
    if (folder.empty()) return;
    msi_.Reset(LoadLibraryW((folder + L"\\msi.dll").c_str()));
    if (!msi_) return;
    openDatabase_ = Entry<OpenDatabaseFn>(msi_.Get(), "MsiOpenDatabaseW");
    openView_ = Entry<OpenViewFn>(msi_.Get(), "MsiDatabaseOpenViewW");
    execute_ = Entry<ExecuteFn>(msi_.Get(), "MsiViewExecute");
    fetch_ = Entry<FetchFn>(msi_.Get(), "MsiViewFetch");
    getString_ = Entry<GetStringFn>(msi_.Get(), "MsiRecordGetStringW");
    closeHandle_ = Entry<CloseHandleFn>(msi_.Get(), "MsiCloseHandle");
    // One missing function makes the whole probe unusable, so Open and Property need no null
    // checks of their own.
    usable_ = openDatabase_ && openView_ && execute_ && fetch_ && getString_ && closeHandle_;
}

MsiPackageFacts MsiPackageProbe::Open(const std::wstring& path) const {
    MsiPackageFacts facts;
    // openResult keeps its initial ERROR_INVALID_FUNCTION here, so the caller does not take this
    // for an opened package.
    if (!usable_) return facts;
    ScopedMsiHandle database(closeHandle_);
    facts.openResult = openDatabase_(path.c_str(), MSIDBOPEN_READONLY, database.Put());
    if (facts.openResult != ERROR_SUCCESS) return facts;
    facts.productName = Property(database.Get(), L"ProductName");
    facts.productVersion = Property(database.Get(), L"ProductVersion");
    facts.productCode = Property(database.Get(), L"ProductCode");
    return facts;
}

std::wstring MsiPackageProbe::Property(MSIHANDLE database, const wchar_t* name) const {
    // The names are our own constants, never text from the medium.
    const std::wstring query = std::wstring(L"SELECT `Value` FROM `Property` WHERE `Property` = '") + name + L"'";
    ScopedMsiHandle view(closeHandle_);
    if (openView_(database, query.c_str(), view.Put()) != ERROR_SUCCESS) return std::wstring();
    if (execute_(view.Get(), 0) != ERROR_SUCCESS) return std::wstring();
    // Declared after view, so it is closed before it; the database handle in Open outlives both.
    ScopedMsiHandle record(closeHandle_);
    // A property missing from the table ends here as well, since the query then has no row to
    // fetch.
    if (fetch_(view.Get(), record.Put()) != ERROR_SUCCESS) return std::wstring();
    DWORD units = 0;
    wchar_t none[1] = L"";
    // An empty buffer asks for the length: ERROR_MORE_DATA, also for an empty value.
    if (getString_(record.Get(), 1, none, &units) != ERROR_MORE_DATA || units > kMaxValueUnits) return std::wstring();
    // The length excludes the terminator, the buffer size includes it. For "1.2.3" the first call
    // reports 5, the buffer gets 6, and the second call sets units back to 5.
    std::vector<wchar_t> value(units + 1);
    units = static_cast<DWORD>(value.size());
    if (getString_(record.Get(), 1, value.data(), &units) != ERROR_SUCCESS) return std::wstring();
    return std::wstring(value.data(), units);
}
