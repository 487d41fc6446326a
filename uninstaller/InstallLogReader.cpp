#include "uninstaller/InstallLogReader.h"

#include "framework/DiagnosticLog.h"
#include "framework/InstallLogFormat.h"
#include "framework/PathSyntax.h"
#include "framework/StringTools.h"
#include "framework/UniqueResource.h"

#include <windows.h>
#include <cwchar>

namespace {
// Walks one entry from left to right.
class EntryCursor {
public:
    explicit EntryCursor(const std::wstring& text) : text_(text) {}

    // Moves on only when the literal matches. After a mismatch the position is unchanged, so
    // ParseFile can try "overwriteflag=" first and then "wrote " from the same place.
    bool Expect(const wchar_t* literal) {
        size_t length = wcslen(literal);
        if (text_.compare(position_, length, literal) != 0) return false;
        position_ += length;
        return true;
    }
    // "text" up to the next double quote; paths and names never hold one.
    bool ReadQuoted(std::wstring& value) {
        if (!Expect(L"\"")) return false;
        size_t end = text_.find(L'"', position_);
        if (end == std::wstring::npos) return false;
        value = text_.substr(position_, end - position_);
        position_ = end + 1;
        return true;
    }
    // At least one digit is needed. The number is skipped and not converted, so its length does
    // not matter.
    bool SkipDigits() {
        size_t start = position_;
        while (position_ < text_.size() && text_[position_] >= L'0' && text_[position_] <= L'9') ++position_;
        return position_ > start;
    }
    std::wstring Rest() const { return text_.substr(position_); }
    bool AtEnd() const { return position_ == text_.size(); }

private:
    // A reference, not a copy: the string must outlive the cursor. ParseEntry passes its parsers a
    // temporary, which lives until the parser returns.
    const std::wstring& text_;
    size_t position_ = 0;
};

std::wstring FromAnsi(const std::string& bytes) {
    if (bytes.empty()) return std::wstring();
    // The first call asks for the length, the second fills the string. As the byte count is
    // passed, no terminator is added and a NUL byte reaches the text, where Parse refuses it.
    int units = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(units > 0 ? units : 0, L'\0');
    if (units > 0) MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), &text[0], units);
    return text;
}

// ASCII letters and digits only, whatever the locale. "Some text: x" is therefore refused because
// of its space and does not pass as an entry of an unknown kind.
bool IsKindName(const std::wstring& kind) {
    if (kind.empty()) return false;
    for (wchar_t c : kind)
        if (!((c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9'))) return false;
    return true;
}

bool CheckPath(const std::wstring& path, std::wstring& reason) {
    if (PathSyntax::IsPlainAbsolutePath(path, true, reason)) return true;
    reason = L"the path \"" + path + L"\" " + reason;
    return false;
}
}  // namespace

bool InstallLogReader::ReadFile(const std::wstring& path, std::string& bytes, std::wstring& error) {
    UniqueFileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        error = L"cannot be opened, " + ErrorText(GetLastError());
        return false;
    }
    bytes.clear();
    char chunk[8192];
    DWORD read = 0;
    while (::ReadFile(file.Get(), chunk, sizeof chunk, &read, nullptr) && read > 0) bytes.append(chunk, read);
    return true;
}

InstallLogContent InstallLogReader::Parse(const std::string& bytes) const {
    InstallLogContent content;
    const std::wstring text = FromAnsi(bytes);
    int line = 1;
    // With <=, the text behind the last line feed is still looked at, even when it is empty. For
    // "a\nb" the size is 3: the pieces start at 0 and 2, then start becomes 4 and the loop ends.
    for (size_t start = 0; start <= text.size(); ++line) {
        size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos) end = text.size();
        std::wstring entryText = text.substr(start, end - start);
        start = end + 1;
        while (!entryText.empty() && entryText.back() == L'\r') entryText.pop_back();
        // The loop's ++line also runs on continue, so skipped lines are counted and a refused
        // line's number matches the file.
        if (TrimWhitespace(entryText).empty()) continue;

        InstallLogEntry entry;
        entry.line = line;
        entry.text = entryText;
        std::wstring reason;
        // A Windows call that takes c_str() stops at a NUL, so the path used could be shorter than
        // the path checked.
        if (entryText.find(L'\0') != std::wstring::npos) {
            reason = L"a NUL character: this is no text log";
        } else if (ParseEntry(entryText, entry, reason)) {
            content.entries.push_back(entry);
            continue;
        }
        // Entries read before this line stay in content while ours stays false, so a caller must
        // look at ours before it acts on any of them.
        content.refusedLine = line;
        content.refusedText = entryText;
        content.refusal = reason;
        return content;
    }
    content.ours = true;
    return content;
}

bool InstallLogReader::ParseEntry(const std::wstring& text, InstallLogEntry& entry, std::wstring& reason) const {
    using Parser = bool (InstallLogReader::*)(const std::wstring&, InstallLogEntry&, std::wstring&) const;
    struct Kind {
        const wchar_t* name;
        Parser parse;
    };
    static const Kind kinds[] = {{InstallLogFormat::kCreateDirectory, &InstallLogReader::ParseCreateDirectory},
                                 {InstallLogFormat::kCreateShortCut, &InstallLogReader::ParseShortcut},
                                 {InstallLogFormat::kWriteRegStr, &InstallLogReader::ParseRegistryValue},
                                 {InstallLogFormat::kWriteRegDword, &InstallLogReader::ParseRegistryValue},
                                 {InstallLogFormat::kFile, &InstallLogReader::ParseFile}};
    const size_t separator = wcslen(InstallLogFormat::kKindEnd);
    size_t colon = text.find(InstallLogFormat::kKindEnd);
    if (colon == std::wstring::npos || !IsKindName(text.substr(0, colon))) {
        reason = L"not an entry of the form \"Kind: ...\"";
        return false;
    }
    const std::wstring kind = text.substr(0, colon);
    for (const Kind& known : kinds) {
        if (kind == known.name) return (this->*known.parse)(text.substr(colon + separator), entry, reason);
    }
    entry.kind = LogEntryKind::Unknown;
    return true;
}

bool InstallLogReader::ParseCreateDirectory(const std::wstring& rest, InstallLogEntry& entry, std::wstring& reason) const {
    EntryCursor cursor(rest);
    const bool quoted = cursor.ReadQuoted(entry.path);
    const bool created = quoted && cursor.Rest() == InstallLogFormat::kFolderCreatedEnd;
    if (!quoted || (!created && cursor.Rest() != InstallLogFormat::kFolderNoteEnd)) {
        reason = L"not of the form CreateDirectory: \"FOLDER\" created (or (0))";
        return false;
    }
    entry.kind = created ? LogEntryKind::CreatedFolder : LogEntryKind::FolderNote;
    return CheckPath(entry.path, reason);
}

bool InstallLogReader::ParseShortcut(const std::wstring& rest, InstallLogEntry& entry, std::wstring& reason) const {
    EntryCursor cursor(rest);
    std::wstring target;
    if (!cursor.Expect(InstallLogFormat::kShortcutOut) || !cursor.ReadQuoted(entry.path) ||
        !cursor.Expect(InstallLogFormat::kShortcutIn) || !cursor.ReadQuoted(target) ||
        !cursor.Expect(InstallLogFormat::kShortcutIcon)) {
        reason = L"not of the form CreateShortCut: out: \"LINK\", in: \"TARGET \", icon: ...";
        return false;
    }
    entry.kind = LogEntryKind::Shortcut;
    if (!CheckPath(entry.path, reason)) return false;
    if (!places_.IsShortcutPlace(entry.path)) {
        reason = L"the shortcut is no .lnk file in the all-users desktop or programs folder";
        return false;
    }
    return true;
}

bool InstallLogReader::ParseRegistryValue(const std::wstring& rest, InstallLogEntry& entry, std::wstring& reason) const {
    EntryCursor cursor(rest);
    std::wstring key;
    // The value may hold quotes itself, so it is not read with ReadQuoted: only the last character
    // has to be a quote, and "NAME"="a"b" passes. The test for an empty rest must come first, as
    // back() needs at least one character.
    if (!cursor.ReadQuoted(key) || !cursor.Expect(L" ") || !cursor.ReadQuoted(entry.valueName) || !cursor.Expect(L"=\"") ||
        cursor.Rest().empty() || cursor.Rest().back() != L'"') {
        reason = L"not of the form \"HKEY_LOCAL_MACHINE\\KEY\" \"NAME\"=\"VALUE\"";
        return false;
    }
    entry.kind = LogEntryKind::RegistryValue;
    if (!SetupPlaces::IsUninstallEntryKey(key, entry.path)) {
        reason = L"the key is not one entry below HKEY_LOCAL_MACHINE\\" + std::wstring(SetupPlaces::kUninstallKeyParent);
        return false;
    }
    return true;
}

bool InstallLogReader::ParseFile(const std::wstring& rest, InstallLogEntry& entry, std::wstring& reason) const {
    EntryCursor cursor(rest);
    if (cursor.Expect(InstallLogFormat::kFileNote)) {
        entry.kind = LogEntryKind::FileNote;
        return true;
    }
    std::wstring file;
    if (!cursor.Expect(InstallLogFormat::kFileWrote) || !cursor.SkipDigits() || !cursor.Expect(InstallLogFormat::kFileTo) ||
        !cursor.ReadQuoted(file) || !cursor.AtEnd()) {
        reason = L"not of the form File: wrote N to \"PATH\" (or File: overwriteflag=...)";
        return false;
    }
    entry.kind = LogEntryKind::InstalledFile;
    if (!CheckPath(file, reason)) return false;
    entry.path = PathSyntax::ParentOf(PathSyntax::Clean(file));
    return true;
}
