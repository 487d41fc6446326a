#include "uninstaller/InstalledFolderRecord.h"

#include "framework/PathSyntax.h"
#include "framework/StringTools.h"
#include "uninstaller/InstallLogReader.h"

#include <windows.h>

namespace {
constexpr char kFirstLine[] = "Tolvera destination record 1";

// Relative paths on the record are compared as Windows compares names: ignoring case.
std::wstring Key(const std::wstring& relativePath) {
    std::wstring key = relativePath;
    if (!key.empty()) CharLowerBuffW(&key[0], static_cast<DWORD>(key.size()));
    return key;
}

// A relative path of plain names: nothing on the record may lead out of the folder.
bool IsPlainRelativePath(const std::wstring& path) {
    if (path.empty()) return false;
    std::wstring reason;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find(L'\\', start);
        if (end == std::wstring::npos) end = path.size();
        if (!PathSyntax::IsPlainName(path.substr(start, end - start), false, reason)) return false;
        start = end + 1;
    }
    return true;
}
}  // namespace

InstalledFolderRecord InstalledFolderRecord::Read(const std::wstring& folder) {
    std::string bytes;
    std::wstring error;
    const std::wstring path = folder + L"\\" + kFileName;
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
        InstalledFolderRecord record;
        record.detail_ = L"there is no " + std::wstring(kFileName) + L" in " + folder;
        return record;
    }
    if (!InstallLogReader::ReadFile(path, bytes, error)) {
        InstalledFolderRecord record;
        record.MarkUnusable(std::wstring(kFileName) + L" " + error);
        return record;
    }
    return Parse(bytes, folder);
}

InstalledFolderRecord InstalledFolderRecord::Parse(const std::string& bytes, const std::wstring& folder) {
    InstalledFolderRecord record;
    record.state_ = State::Read;
    const std::wstring text = FromUtf8(bytes);
    if (text.empty() && !bytes.empty()) {
        record.MarkUnusable(L"the record is not UTF-8 text");
        return record;
    }
    int number = 0;
    for (size_t start = 0; start < text.size() && record.state_ == State::Read;) {
        size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos) end = text.size();
        std::wstring line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == L'\r') line.pop_back();
        record.ParseLine(line, ++number, folder);
    }
    if (record.state_ == State::Read && number < 3) record.MarkUnusable(L"the record ends before its path and state");
    if (record.state_ == State::Read)
        record.detail_ = std::wstring(kFileName) + L": the folder " + (record.existed_ ? L"existed" : L"did not exist") +
                         L" before the installation, " + DecimalText(record.entries_.size()) + L" entries";
    return record;
}

bool InstalledFolderRecord::ParseLine(const std::wstring& line, int number, const std::wstring& folder) {
    if (number == 1) {
        if (line != FromUtf8(kFirstLine)) MarkUnusable(L"the first line is not the record's");
        return state_ == State::Read;
    }
    size_t equals = line.find(L'=');
    const std::wstring name = equals == std::wstring::npos ? line : line.substr(0, equals);
    const std::wstring value = equals == std::wstring::npos ? std::wstring() : line.substr(equals + 1);
    if (number == 2) {
        // A record copied along with a folder describes another folder.
        if (name != L"path" || !EqualsIgnoreCase(PathSyntax::Clean(value), PathSyntax::Clean(folder)))
            MarkUnusable(L"the record is of another folder: " + line);
    } else if (number == 3) {
        if (line == L"existed=1" || line == L"existed=0")
            existed_ = line == L"existed=1";
        else
            MarkUnusable(L"line 3 is not existed=1 or existed=0");
    } else {
        static const std::pair<const wchar_t*, EntryKind> kinds[] = {
            {L"file", EntryKind::File}, {L"folder", EntryKind::Folder}, {L"link", EntryKind::Link}};
        bool known = false;
        for (const auto& kind : kinds) {
            if (name != kind.first) continue;
            known = true;
            if (!IsPlainRelativePath(value)) {
                MarkUnusable(L"line " + DecimalText(number) + L" is no relative path: " + line);
                break;
            }
            entries_[Key(value)] = kind.second;
        }
        if (!known && !line.empty()) MarkUnusable(L"line " + DecimalText(number) + L" is of no known kind: " + line);
    }
    return state_ == State::Read;
}

void InstalledFolderRecord::MarkUnusable(const std::wstring& why) {
    state_ = State::Unusable;
    detail_ = why;
    entries_.clear();
}

bool InstalledFolderRecord::Holds(const std::wstring& relativePath, EntryKind& kind) const {
    auto found = entries_.find(Key(relativePath));
    if (found == entries_.end()) return false;
    kind = found->second;
    return true;
}
