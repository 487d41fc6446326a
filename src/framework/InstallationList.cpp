/*
 * Turns an installation's entries into bytes and back, and moves those bytes to and from disk.
 * Format and Parse share one line layout, so a change to either needs its match in the other.
 * Parse checks the frame first (first line, closing count line, path), then hands the entry lines
 * one by one to ParseEntry, which appends an entry once its line has passed. The static functions
 * keep no state and can be used without a list.
 */
#include "framework/InstallationList.h"

#include "framework/FileLinks.h"
#include "framework/PathSyntax.h"
#include "framework/StringTools.h"
#include "framework/UniqueResource.h"

namespace {
// Windows' own code for "the file cannot be accessed by the system", given for a link in the way.
constexpr DWORD kLinkInTheWay = ERROR_CANT_ACCESS_FILE;

const char* const kKinds[] = {"folder", "link", "created", "file", "kept"};

bool IsKnownKind(const std::string& kind) {
    for (const char* known : kKinds)
        if (kind == known) return true;
    return false;
}

// Takes decimal digits alone: a sign, a blank or empty text is refused. After a refusal number may
// hold a partial value: "12a" leaves 12.
bool ParseNumber(const std::wstring& text, ULONGLONG& number) {
    if (text.empty() || text.size() > 20) return false;
    number = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9') return false;
        number = number * 10 + (c - L'0');
    }
    return true;
}

// "<size> <time> <rest>"
bool SplitStamp(const std::wstring& value, ULONGLONG& size, ULONGLONG& time, std::wstring& rest) {
    // Splitting stops at the second blank, so blanks in the path survive: "120 99 My File.txt"
    // gives size 120, time 99 and rest "My File.txt".
    size_t first = value.find(L' ');
    size_t second = first == std::wstring::npos ? std::wstring::npos : value.find(L' ', first + 1);
    if (second == std::wstring::npos) return false;
    rest = value.substr(second + 1);
    return ParseNumber(value.substr(0, first), size) && ParseNumber(value.substr(first + 1, second - first - 1), time);
}

// "a\r\nb\r\n" gives a, b and true; "a\r\nb" gives the same two lines but false, which tells Parse
// that the tail is missing. A lone \n ends a line too.
std::vector<std::string> Lines(const std::string& bytes, bool& endsWithLineBreak) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(start));
            endsWithLineBreak = false;
            return lines;
        }
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    endsWithLineBreak = true;
    return lines;
}
}  // namespace

std::string InstallationList::Format(const char* firstLine) const {
    std::string bytes = std::string(firstLine) + "\r\npath=" + ToUtf8(folder) + "\r\n";
    // With -1 the line is left out altogether, and Parse gives -1 back when it finds none.
    if (existed >= 0) bytes += existed ? "existed=1\r\n" : "existed=0\r\n";
    for (const InstallationListEntry& entry : entries) {
        bytes += entry.kind + "=";
        if (IsStampedKind(entry.kind)) bytes += ToUtf8(DecimalText(entry.size)) + " " + ToUtf8(DecimalText(entry.time)) + " ";
        bytes += ToUtf8(entry.path);
        if (entry.kind == "kept") bytes += "|" + ToUtf8(entry.original);
        bytes += "\r\n";
    }
    return bytes + "entries=" + ToUtf8(DecimalText(entries.size())) + "\r\n";
}

// Use the members only after true: a failure part way leaves folder and the entries read so far in
// place.
bool InstallationList::Parse(const std::string& bytes, const char* firstLine, std::wstring& reason) {
    entries.clear();
    bool endsWithLineBreak = false;
    const std::vector<std::string> lines = Lines(bytes, endsWithLineBreak);
    if (lines.empty() || lines[0] != firstLine) {
        reason = L"the first line is not " + FromUtf8(firstLine);
        return false;
    }
    // Three lines are the least a list can have (first line, path, count), and this check is what
    // makes lines[1] and lines[2] valid below.
    if (!endsWithLineBreak || lines.size() < 3 || lines.back().compare(0, 8, "entries=") != 0) {
        reason = L"it ends before its count line: it was cut short";
        return false;
    }
    if (lines[1].compare(0, 5, "path=") != 0) {
        reason = L"line 2 is not the destination's path";
        return false;
    }
    folder = FromUtf8(lines[1].substr(5));
    size_t first = 2;
    existed = -1;
    if (lines[2] == "existed=1" || lines[2] == "existed=0") {
        existed = lines[2] == "existed=1" ? 1 : 0;
        first = 3;
    }
    // The bound leaves out the count line. In a list without entries lines[first] is already that
    // line, and the loop does not run.
    for (size_t i = first; i + 1 < lines.size(); ++i) {
        const std::string& line = lines[i];
        size_t equals = line.find('=');
        // The first '=' divides, so a path may hold more of them. A line without one is all kind
        // and has an empty value, which ParseEntry refuses even for a known kind, as no path may
        // be empty.
        const std::string kind = equals == std::string::npos ? line : line.substr(0, equals);
        const std::wstring value = equals == std::string::npos ? std::wstring() : FromUtf8(line.substr(equals + 1));
        if (!ParseEntry(kind, value, reason)) {
            reason = L"line " + DecimalText(i + 1) + L" " + reason + L": " + FromUtf8(line);
            return false;
        }
    }
    ULONGLONG count = 0;
    if (!ParseNumber(FromUtf8(lines.back().substr(8)), count) || count != entries.size()) {
        reason = L"its count line says " + FromUtf8(lines.back().substr(8)) + L" entries, it holds " +
                 DecimalText(entries.size());
        return false;
    }
    return true;
}

bool InstallationList::ParseEntry(const std::string& kind, const std::wstring& value, std::wstring& reason) {
    if (!IsKnownKind(kind)) {
        reason = L"is of no known kind";
        return false;
    }
    InstallationListEntry entry;
    entry.kind = kind;
    std::wstring path = value;
    if (IsStampedKind(kind) && !SplitStamp(value, entry.size, entry.time, path)) {
        reason = L"has no size and time";
        return false;
    }
    if (kind == "kept") {
        // No plain name may hold '|', so the first one is the divider: "a.bak|a.txt" gives path
        // "a.bak" and original "a.txt". A second bar would fall into the original name and be
        // refused there.
        size_t bar = path.find(L'|');
        if (bar == std::wstring::npos || !IsPlainRelativePath(path.substr(bar + 1))) {
            reason = L"does not name the file it is put back under";
            return false;
        }
        entry.original = path.substr(bar + 1);
        path.resize(bar);
    }
    // A "created" folder is the destination or lies above it, so it cannot be written relative to
    // it and must be absolute.
    const bool plain = kind == "created" ? PathSyntax::IsPlainAbsolutePath(path, false, reason) : IsPlainRelativePath(path);
    if (!plain) {
        reason = L"is no plain path";
        return false;
    }
    entry.path = path;
    entries.push_back(entry);
    return true;
}

bool InstallationList::IsPlainRelativePath(const std::wstring& path) {
    if (path.empty()) return false;
    std::wstring reason;
    size_t start = 0;
    // The <= gives a trailing backslash one more, empty segment: "a\" yields "a" and "", and is
    // refused. A leading backslash or a drive's colon fails in the first segment.
    while (start <= path.size()) {
        size_t end = path.find(L'\\', start);
        if (end == std::wstring::npos) end = path.size();
        if (!PathSyntax::IsPlainName(path.substr(start, end - start), false, reason)) return false;
        start = end + 1;
    }
    return true;
}

bool InstallationList::WriteWhole(const std::wstring& path, const std::string& bytes, DWORD& error) {
    const std::wstring temporary = path + L".new";
    // Whoever may write the folder may have put a link under either name: writing or renaming
    // through it would change what it points to.
    if (FileLinks::IsLink(temporary) || FileLinks::IsLink(path)) {
        error = kLinkInTheWay;
        return false;
    }
    DeleteFileW(temporary.c_str());  // a piece left by a run that was killed
    {
        // CREATE_NEW fails if the name has come into being since the deletion, so the bytes go
        // into a new file. The handle lives in this inner block because, opened without sharing,
        // it would block the rename below.
        UniqueFileHandle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr));
        if (!file) {
            error = GetLastError();
            return false;
        }
        DWORD written = 0;
        const bool whole = WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                           written == bytes.size() && FlushFileBuffers(file.Get());
        if (!whole) {
            // Read before Reset and DeleteFileW, which may change the last error.
            error = GetLastError();
            // A full drive reports success with fewer bytes written: say so.
            if (error == ERROR_SUCCESS) error = ERROR_DISK_FULL;
            file.Reset();
            DeleteFileW(temporary.c_str());
            return false;
        }
    }
    // Until this rename path has not been touched, so a failed write leaves an earlier list as it
    // was.
    if (!MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error = GetLastError();
        DeleteFileW(temporary.c_str());
        return false;
    }
    return true;
}

bool InstallationList::ReadStamp(const std::wstring& path, ULONGLONG& size, ULONGLONG& time) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return false;
    // Widened before the shift, as shifting a 32-bit value by 32 is undefined. High 1 and low 5
    // give 4294967301.
    size = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    time = (static_cast<ULONGLONG>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
    return true;
}

bool InstallationList::ReadBytes(const std::wstring& path, std::string& bytes) {
    UniqueFileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file) return false;
    LARGE_INTEGER size{};
    // Checked before the buffer is allocated, so an oversized file costs no memory; the limit also
    // keeps the size within a DWORD for ReadFile.
    if (!GetFileSizeEx(file.Get(), &size) || size.QuadPart > 64 * 1024 * 1024) return false;
    bytes.assign(static_cast<size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    return bytes.empty() || (ReadFile(file.Get(), &bytes[0], static_cast<DWORD>(bytes.size()), &read, nullptr) && read == bytes.size());
}

bool InstallationList::IsBookkeepingName(const std::wstring& relativePath) {
    // Compares the whole relative path: "INSTALL.LOG.new" matches, "sub\install.log" does not.
    for (const wchar_t* name : {L"install.log", kRecordName, kManifestName})
        if (EqualsIgnoreCase(relativePath, name) || EqualsIgnoreCase(relativePath, std::wstring(name) + L".new")) return true;
    return false;
}
