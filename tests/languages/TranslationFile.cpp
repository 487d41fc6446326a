#include "TranslationFile.h"

#include "TestSupport.h"

#include <cctype>
#include <sstream>

namespace {
void SkipBlanks(const std::string& line, size_t& at) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
}

// A C string literal at `at` (the escapes the file uses: \n, \", \\); moves past it.
bool ReadQuoted(const std::string& line, size_t& at, std::wstring& text) {
    if (at >= line.size() || line[at] != '"') return false;
    std::string bytes;
    for (++at; at < line.size(); ++at) {
        char c = line[at];
        if (c == '"') {
            ++at;
            // Converted only once the literal is complete, because a UTF-8 character may span
            // several bytes.
            text = FromUtf8(bytes);
            return true;
        }
        if (c == '\\' && at + 1 < line.size()) {
            char next = line[++at];
            bytes += next == 'n' ? '\n' : next == 't' ? '\t' : next;
        } else {
            bytes += c;
        }
    }
    return false;
}

// The value after the key: a quoted text, or keep (no translation).
bool ReadValue(const std::string& line, size_t& at, std::optional<std::wstring>& value) {
    SkipBlanks(line, at);
    if (line.compare(at, 4, "keep") == 0) {
        at += 4;
        value.reset();
    } else {
        std::wstring text;
        if (!ReadQuoted(line, at, text)) return false;
        value = text;
    }
    SkipBlanks(line, at);
    // Only a # comment may follow the value; anything else makes the line invalid.
    return at == line.size() || line[at] == '#';
}
}  // namespace

bool TranslationFile::Load(const std::wstring& path) {
    std::string content = ReadBytes(path);
    if (content.empty()) return false;
    std::istringstream lines(content);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!ParseLine(line)) return false;
    }
    return !texts_.empty();
}

bool TranslationFile::ParseLine(const std::string& line) {
    size_t at = 0;
    SkipBlanks(line, at);
    if (at == line.size() || line[at] == '#') return true;
    if (line[at] == '[') {
        size_t end = line.find(']', at);
        if (end == std::string::npos) return false;
        section_ = line.substr(at + 1, end - at - 1);
        return true;
    }
    std::optional<std::wstring> value;
    if (section_ == "texts") {
        size_t digits = at;
        while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits]))) ++digits;
        if (digits == at) return false;
        int id = std::stoi(line.substr(at, digits - at));
        at = digits;
        if (!ReadValue(line, at, value)) return false;
        texts_[id] = value;
        return true;
    }
    std::wstring english;
    if (!ReadQuoted(line, at, english) || !ReadValue(line, at, value)) return false;
    if (section_ == "pages") pageTexts_[english] = value;
    if (section_ == "medium") mediumTexts_[english] = value;
    return true;
}

std::optional<std::wstring> TranslationFile::MediumText(const std::wstring& english) const {
    auto found = mediumTexts_.find(english);
    if (found == mediumTexts_.end()) return std::nullopt;
    return found->second ? *found->second : english;
}

std::optional<std::wstring> TranslationFile::PageText(const std::wstring& english) const {
    auto found = pageTexts_.find(english);
    if (found == pageTexts_.end()) return std::nullopt;
    return found->second ? *found->second : english;
}
