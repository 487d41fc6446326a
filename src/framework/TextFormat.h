#pragma once
// Stand-in for CString::Format for the program's texts. Only "%s" (filled in order) and "%%"
// are conversions; any other "%" stays as it is, so a translated text from the resource library
// can never make the formatter read arguments that were not given.
#include <initializer_list>
#include <string>

std::wstring FormatText(const std::wstring& format, std::initializer_list<std::wstring> arguments);
