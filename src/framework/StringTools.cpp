/*
 * Trims, compares, converts and formats strings, with no state shared between calls. Letter case
 * is handled in three ways: ASCII-only lowering, the system's ordinal comparison, and upper-cased
 * keys. The UTF-8 conversions measure with one call and fill with a second, and return an empty
 * string when measuring fails.
 */
#include "framework/StringTools.h"

#include <windows.h>
#include <cwctype>

std::wstring TrimWhitespace(const std::wstring& text) {
    size_t first = 0;
    size_t last = text.size();
    while (first < last && iswspace(text[first])) ++first;
    while (last > first && iswspace(text[last - 1])) --last;
    // Text of whitespace only ends with first equal to last, which gives an empty result.
    return text.substr(first, last - first);
}

std::wstring ToLowerAscii(const std::wstring& text) {
    std::wstring lower = text;
    for (wchar_t& c : lower)
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
    return lower;
}

bool EqualsIgnoreCase(const std::wstring& a, const std::wstring& b) {
    // Ordinal, so the user's locale has no effect; a failed call counts as unequal.
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

std::wstring DecimalText(unsigned long long value) {
    wchar_t digits[24];
    // Filled from the end, lowest digit first; 24 units hold the 20 digits of the largest 64-bit
    // value.
    wchar_t* first = digits + 24;
    do {
        *--first = static_cast<wchar_t>(L'0' + value % 10);
        value /= 10;
    } while (value != 0);
    return std::wstring(first, digits + 24);
}

std::wstring DecimalText(long long value) {
    if (value >= 0) return DecimalText(static_cast<unsigned long long>(value));
    // The magnitude in unsigned arithmetic, so the smallest value has one too.
    return L"-" + DecimalText(0ULL - static_cast<unsigned long long>(value));
}

std::wstring NameKey(const std::wstring& text) {
    std::wstring key = text;
    if (!key.empty()) CharUpperBuffW(&key[0], static_cast<DWORD>(key.size()));
    return key;
}

// Drops a root's backslash too: "C:\" becomes "C:".
std::wstring RemoveTrailingBackslashes(std::wstring path) {
    while (!path.empty() && path.back() == L'\\') path.pop_back();
    return path;
}

std::string ToUtf8(const std::wstring& text) {
    if (text.empty()) return std::string();
    int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    if (size <= 0) return std::string();
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &bytes[0], size, nullptr, nullptr);
    return bytes;
}

std::wstring FromUtf8(const std::string& bytes) {
    if (bytes.empty()) return std::wstring();
    // The flag makes malformed bytes fail here instead of being replaced.
    int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    if (units <= 0) return std::wstring();
    std::wstring text(static_cast<size_t>(units), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()), &text[0], units);
    return text;
}

std::wstring WithoutMnemonicMarks(const std::wstring& text) {
    std::wstring shown;
    for (size_t i = 0; i < text.size(); ++i) {
        // Steps over the mark and takes the next character unexamined, so "&&" gives "&"; a lone
        // "&" at the end stays.
        if (text[i] == L'&' && i + 1 < text.size()) ++i;
        shown += text[i];
    }
    return shown;
}
