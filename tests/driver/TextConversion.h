#pragma once
// UTF-8 for what the tests and the window driver print, UTF-16 for what Windows takes.
#include <string>

std::string Utf8(const std::wstring& text);
std::wstring Wide(const std::string& utf8);
