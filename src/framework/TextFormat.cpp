/*
 * Copies the format once from left to right and replaces conversions as it meets them, so a "%s"
 * inside an inserted argument is not expanded.
 */
#include "framework/TextFormat.h"

std::wstring FormatText(const std::wstring& format, std::initializer_list<std::wstring> arguments) {
    std::wstring result;
    result.reserve(format.size() + 64);
    auto next = arguments.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        wchar_t c = format[i];
        if (c == L'%' && i + 1 < format.size()) {
            wchar_t kind = format[i + 1];
            if (kind == L's') {
                // A "%s" beyond the last argument vanishes; surplus arguments are ignored.
                if (next != arguments.end()) result += *next++;
                ++i;
                continue;
            }
            if (kind == L'%') {
                result += L'%';
                ++i;
                continue;
            }
        }
        result += c;
    }
    return result;
}
