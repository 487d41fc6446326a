#include "engine/MsiRunner.h"

#include "engine/ChildExitCodes.h"
#include "engine/ProgressMessages.h"
#include "framework/DiagnosticLog.h"
#include "framework/FileFind.h"
#include "framework/MessageBoxLog.h"
#include "framework/ModulePath.h"
#include "framework/StringTools.h"

#include <msi.h>

#include <cwchar>

namespace {
using SetInternalUiFn = INSTALLUILEVEL(WINAPI*)(INSTALLUILEVEL, HWND*);
using SetExternalUiFn = INSTALLUI_HANDLERW(WINAPI*)(INSTALLUI_HANDLERW, DWORD, LPVOID);
using InstallProductFn = UINT(WINAPI*)(LPCWSTR, LPCWSTR);

constexpr INSTALLUILEVEL kSilentUiLevel = static_cast<INSTALLUILEVEL>(INSTALLUILEVEL_NONE | INSTALLUILEVEL_SOURCERESONLY);
// Every message kind from FATALEXIT to SHOWDIALOG except FILESINUSE.
constexpr DWORD kMessageFilter = 0x7FDF;
wchar_t kHandlerContext[] = L"Msi Install Error Check";

HMODULE g_msiModule = nullptr;
bool g_handlerFirstCall = true;
WORD g_errorLanguage = 0;
UINT g_lastResult = ERROR_SUCCESS;

// A quiet run lets Windows Installer show nothing at all, not even a package's own message
// or a source-resolution box: every message reaches the handler, which logs it.
INSTALLUILEVEL PackageUiLevel() { return IsQuietMode() ? INSTALLUILEVEL_NONE : kSilentUiLevel; }

template <typename Function>
Function Entry(const char* name) {
    return g_msiModule ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(g_msiModule, name))) : nullptr;
}

std::wstring Lowered(std::wstring text) {
    // The test for an empty string avoids passing a buffer with nothing to convert; the conversion
    // works in place on the by-value copy.
    if (!text.empty()) CharLowerBuffW(&text[0], static_cast<DWORD>(text.size()));
    return text;
}

// The name occurs in the lower-cased path after its first character.
bool Mentions(const std::wstring& loweredPath, const wchar_t* name) {
    size_t at = loweredPath.find(name);
    return at != std::wstring::npos && at > 0;
}

bool g_lastFailureTold = false;

int ReportFailure(const std::wstring& path, bool packageRan) {
    std::wstring lowered = Lowered(path);
    bool exempt = Mentions(lowered, L"xlstable_chs.msi") || Mentions(lowered, L"xlstable_eng.msi") ||
                  (packageRan && Mentions(lowered, L"msxml6.msi"));
    g_lastFailureTold = !exempt;
    return 0;
}

// Reads the decimal number at text[from] up to a blank or the end.
int ReadNumber(const wchar_t* text, size_t from, size_t length) {
    int number = 0;
    for (size_t i = from; i < length && text[i] != L' '; ++i) {
        if (text[i] < L'0' || text[i] > L'9') break;
        number = number * 10 + (text[i] - L'0');
    }
    return number;
}
}  // namespace

// Walks the record by fixed positions. In "1: 0 2: 1033 3: 1252" the type is the digit at index 3,
// field 2 starts at index 5, and its number at index 8 is read up to the blank: type 0, value
// 1033. Field 3 is not read.
bool ParseCommonDataRecord(const wchar_t* record, int& recordType, int& value, bool& hasValue) {
    hasValue = false;
    if (!record || !record[0]) return false;
    const size_t length = wcslen(record);
    size_t at = 0;
    while (at < length && record[at] == L'1') {
        if (at + 3 >= length) return false;
        recordType = record[at + 3] - L'0';
        if (recordType == 1) return false;  // caption records are not used
        at += 5;
        // A record that ends after field 1 is valid but carries no value, so hasValue stays false.
        if (at >= length) return true;
    }
    if (record[at] != L'2') return false;
    value = ReadNumber(record, at + 3, length);
    hasValue = at + 3 < length;
    return true;
}

WORD MsiErrorBoxLanguage() { return g_errorLanguage; }

UINT LastPackageResult() { return g_lastResult; }

bool LastPackageFailureIsTold() { return g_lastFailureTold; }

std::wstring PackagePathAsTold(const std::wstring& path) { return Lowered(path); }

void FreeMsiLibrary() {
    if (g_msiModule) FreeLibrary(g_msiModule);
    // Set to null so that a second call does nothing and a later RunMsiPackage would load the
    // library again.
    g_msiModule = nullptr;
}

int WINAPI MsiUiHandler(void*, UINT messageType, LPCWSTR message) {
    if (g_handlerFirstCall) {
        // Once per process: later packages keep whatever level RunMsiPackage sets. A quiet
        // run stays without Windows Installer's own user interface.
        auto setInternalUi = Entry<SetInternalUiFn>("MsiSetInternalUI");
        if (setInternalUi && !IsQuietMode()) setInternalUi(INSTALLUILEVEL_BASIC, nullptr);
        g_handlerFirstCall = false;
    }
    if (!message) return 0;
    const UINT kind = messageType & 0xFF000000;
    const UINT flags = messageType & 0x00FFFFFF;
    switch (kind) {
    case INSTALLMESSAGE_FATALEXIT: return ShowLoggedMessageBox(nullptr, message, L"FatalError", flags);
    case INSTALLMESSAGE_ERROR:
        MessageBeep(flags & 0xF0);
        return ShowLoggedMessageBox(nullptr, message, L"Error", flags, g_errorLanguage);
    case INSTALLMESSAGE_WARNING: return ShowLoggedMessageBox(nullptr, message, L"Warning", flags);
    case INSTALLMESSAGE_FILESINUSE:
    case INSTALLMESSAGE_RESOLVESOURCE: return 0;
    case INSTALLMESSAGE_COMMONDATA: {
        int recordType = -1, value = 0;
        bool hasValue = false;
        if (ParseCommonDataRecord(message, recordType, value, hasValue) && recordType == 0 && hasValue)
            g_errorLanguage = static_cast<WORD>(value);
        return 1;
    }
    // Progress records are accepted but not shown: the page moves on the step messages.
    case INSTALLMESSAGE_USER:
    case INSTALLMESSAGE_INFO:
    case INSTALLMESSAGE_OUTOFDISKSPACE:
    case INSTALLMESSAGE_ACTIONSTART:
    case INSTALLMESSAGE_ACTIONDATA:
    case INSTALLMESSAGE_PROGRESS:
    case INSTALLMESSAGE_INITIALIZE:
    case INSTALLMESSAGE_TERMINATE:
    case INSTALLMESSAGE_SHOWDIALOG: return 1;
    default: return 0;
    }
}

int RunMsiPackage(const std::wstring& path, HWND page) {
    PostProgress(page, WM_INSTALL_STEP_BEGIN);
    g_lastFailureTold = false;
    // From the system folder only: an msi.dll on the medium must never be loaded.
    if (!g_msiModule) g_msiModule = LoadLibraryW((SystemFolder() + L"\\msi.dll").c_str());
    auto setInternalUi = Entry<SetInternalUiFn>("MsiSetInternalUI");
    auto setExternalUi = Entry<SetExternalUiFn>("MsiSetExternalUIW");
    auto installProduct = Entry<InstallProductFn>("MsiInstallProductW");
    if (!setInternalUi || !setExternalUi || !installProduct) {
        g_lastResult = ERROR_INSTALL_SERVICE_FAILURE;
        DiagnosticLog::Write(L"Windows Installer is not usable, package not installed: " + LogQuote(path));
        return ReportFailure(path, false);
    }
    CFileFind finder;
    if (!finder.FindFile(path)) {
        g_lastResult = ERROR_FILE_NOT_FOUND;
        DiagnosticLog::Write(L"package missing: " + LogQuote(path));
        return ReportFailure(path, false);
    }
    finder.Close();

    setInternalUi(PackageUiLevel(), nullptr);
    setExternalUi(MsiUiHandler, kMessageFilter, kHandlerContext);
    DWORD started = GetTickCount();
    DiagnosticLog::Write(L"installing package " + LogQuote(path));
    UINT result = installProduct(path.c_str(), nullptr);
    g_lastResult = result;
    DiagnosticLog::Write(L"package result " + DecimalText(result) + L" after " + DecimalText(GetTickCount() - started) +
                         L" ms");
    // A package that needs a restart has installed: the run ends with 3010 and leaves the
    // restart to its caller.
    if (AsksForRestart(result)) NoteRestartRequest(ChildName(path), result);
    if (result == ERROR_SUCCESS || AsksForRestart(result)) {
        PostProgress(page, WM_INSTALL_STEP_DONE);
        return 1;
    }
    return ReportFailure(path, true);
}
