#include "framework/DiagnosticLog.h"

#include "framework/ModulePath.h"
#include "framework/StringTools.h"
#include "framework/TemporaryFolder.h"
#include "framework/UniqueResource.h"

#include <windows.h>
#include <shlwapi.h>

namespace {
UniqueFileHandle g_logFile;

std::wstring TimeStamp() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    wchar_t stamp[64];
    wnsprintfW(stamp, 64, L"%04u-%02u-%02u %02u:%02u:%02u.%03u [%lu:%lu] ", now.wYear, now.wMonth, now.wDay, now.wHour,
             now.wMinute, now.wSecond, now.wMilliseconds, GetCurrentProcessId(), GetCurrentThreadId());
    return stamp;
}
}  // namespace

std::wstring DiagnosticLog::DefaultPath() {
    const std::wstring temp = TemporaryFolderPath();
    if (temp.empty()) return std::wstring();
    return temp + L"\\" + ModuleBaseName() + L".log";
}

bool DiagnosticLog::Open(const std::wstring& path) {
    Close();
    if (path.empty()) return false;
    // FILE_APPEND_DATA makes every write land at the end, also when two instances share the file.
    g_logFile.Reset(CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!g_logFile) return false;
    Write(L"---- " + ModuleFilePath() + L" started");
    return true;
}

void DiagnosticLog::Close() { g_logFile.Reset(); }

void DiagnosticLog::Write(const std::wstring& line) {
    if (!g_logFile) return;
    std::string bytes = ToUtf8(TimeStamp() + line + L"\r\n");
    DWORD written = 0;
    WriteFile(g_logFile.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

std::wstring LogQuote(const std::wstring& text) {
    std::wstring quoted = L"\"";
    for (wchar_t c : text) {
        switch (c) {
        case L'\n': quoted += L"\\n"; break;
        case L'\r': quoted += L"\\r"; break;
        case L'\t': quoted += L"\\t"; break;
        case L'"': quoted += L"\\\""; break;
        // Doubled so that a literal backslash followed by n differs from an escaped line break.
        case L'\\': quoted += L"\\\\"; break;
        default: quoted += c;
        }
    }
    return quoted + L"\"";
}

void DiagnosticLog::WriteError(const std::wstring& what, DWORD error) { Write(what + L", " + ErrorText(error)); }

std::wstring ErrorText(DWORD error) { return L"error " + DecimalText(error); }
