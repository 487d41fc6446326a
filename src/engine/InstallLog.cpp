// install.log: what the setup program itself created, one entry per line, in the ANSI code page.
#include "engine/InstallLog.h"

#include "config/EnvironmentProbes.h"
#include "config/SetupConfig.h"
#include "framework/DiagnosticLog.h"
#include "framework/FileAttributes.h"
#include "framework/InstallLogFormat.h"
#include "framework/StringTools.h"
#include "framework/UniqueResource.h"

#include <string>

bool InstallLogEntryLost = false;

namespace {
std::string ToAnsi(const std::wstring& text) {
    if (text.empty()) return std::string();
    // Without best fit, every character the code page lacks becomes its default character, so
    // the uninstaller can match it; best fit would turn some into look-alikes of other names.
    int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                   nullptr, nullptr);
    std::string bytes(size > 0 ? size : 0, '\0');
    if (size > 0)
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), static_cast<int>(text.size()), &bytes[0], size, nullptr,
                            nullptr);
    return bytes;
}

// The log has always been written through the runtime's text mode, which turns each LF into
// CR LF; the bytes are kept exactly that way (an entry's CR LF becomes CR CR LF).
std::string ExpandLineFeeds(const std::string& bytes) {
    std::string expanded;
    expanded.reserve(bytes.size() + 4);
    for (char c : bytes) {
        if (c == '\n') expanded += '\r';
        expanded += c;
    }
    return expanded;
}

void NoteLostEntry(const std::wstring& path, DWORD error) {
    InstallLogEntryLost = true;
    DiagnosticLog::WriteError(L"install.log entry lost: " + LogQuote(path), error);
}
}  // namespace

void CGlobalUtils::WriteInstallLog(const std::wstring& text) {
    // Opened by its UTF-16 name, so a destination outside the ANSI code page still gets its log.
    std::wstring path = TargetDir + L"\\install.log";
    UniqueFileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        // Before the destination exists there is nothing to record yet; after, a lost entry
        // is something the uninstaller will not know of.
        DWORD error = GetLastError();
        if (FileAttributes::Exists(TargetDir)) NoteLostEntry(path, error);
        return;
    }
    std::string entry = ToAnsi(L"\r\n" + text);
    size_t terminator = entry.find('\0');
    if (terminator != std::string::npos) entry.resize(terminator);
    std::string bytes = ExpandLineFeeds(entry);
    LARGE_INTEGER end{};
    SetFilePointerEx(file.Get(), LARGE_INTEGER{}, &end, FILE_END);
    DWORD written = 0;
    if (!WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        written != bytes.size()) {
        DWORD error = GetLastError();
        // A piece of an entry (a full drive) would make the whole log unreadable: cut it off.
        SetFilePointerEx(file.Get(), end, nullptr, FILE_BEGIN);
        SetEndOfFile(file.Get());
        NoteLostEntry(path, error);
    }
}

int CGlobalUtils::CreateDirectoryTree(const std::wstring& path) {
    // Only folders followed by a separator are created: callers end the path with a backslash.
    for (size_t i = 0; i < path.size() && path[i] != L'\0'; ++i) {
        if (path[i] != L'\\' && path[i] != L'/') continue;
        std::wstring prefix = path.substr(0, i);
        if (FileAttributes::Exists(prefix)) continue;
        if (!CreateDirectoryW(prefix.c_str(), nullptr)) return 0;
        WriteInstallLog(InstallLogFormat::FolderNote(prefix));
        WriteInstallLog(InstallLogFormat::FolderCreated(prefix));
    }
    return 1;
}
