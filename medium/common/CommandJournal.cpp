/*
 * Appends one UTF-8 line to a file whose path comes from an environment variable. The path is
 * looked up and the file opened anew on each call, so nothing is kept between calls, and a failure
 * is not reported to the caller.
 */
#include "CommandJournal.h"

#include "framework/StringTools.h"
#include "framework/UniqueResource.h"

namespace {
constexpr DWORD kPathUnits = 1024;
}

void CommandJournal::Append(const std::wstring& line) { AppendTo(L"TOLV_STUB_JOURNAL", line); }

void CommandJournal::AppendTo(const wchar_t* variable, const std::wstring& line) {
    std::wstring journal = JournalPath(variable);
    if (journal.empty()) return;
    // The newline shares the buffer so that a single write carries both.
    std::string bytes = ToUtf8(line) + "\n";
    // Several programs may write at once: append-only access keeps each line whole.
    UniqueFileHandle file(CreateFileW(journal.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return;
    DWORD written = 0;
    WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

std::wstring CommandJournal::JournalPath(const wchar_t* variable) {
    wchar_t value[kPathUnits];
    DWORD length = GetEnvironmentVariableW(variable, value, kPathUnits);
    // For a value that does not fit, the call returns the size needed, so a path too long for the
    // buffer counts as unset.
    return length > 0 && length < kPathUnits ? std::wstring(value, length) : std::wstring();
}
