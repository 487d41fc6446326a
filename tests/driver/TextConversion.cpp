/*
 * Converts between UTF-16 and UTF-8 in two calls each way, the first to measure and the second to
 * fill a string of that size.
 */
#include "TextConversion.h"

#include <windows.h>

std::string Utf8(const std::wstring& text) {
    // The Windows conversion functions treat a length of 0 as an error, so empty text returns
    // early.
    if (text.empty()) return std::string();
    int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &bytes[0], size, nullptr, nullptr);
    return bytes;
}

std::wstring Wide(const std::string& utf8) {
    if (utf8.empty()) return std::wstring();
    // An explicit length means no terminator is counted.
    int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring text(size, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &text[0], size);
    return text;
}
