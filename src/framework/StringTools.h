#pragma once
// Small string operations with the framework's meaning of whitespace and letter case.
#include <string>

std::wstring TrimWhitespace(const std::wstring& text);
std::wstring ToLowerAscii(const std::wstring& text);  // A-Z to a-z only
bool EqualsIgnoreCase(const std::wstring& a, const std::wstring& b);
// The text in upper case as the system compares names ignoring case: a key for maps of names.
std::wstring NameKey(const std::wstring& text);
std::wstring RemoveTrailingBackslashes(std::wstring path);
// A number in decimal, as std::to_wstring writes it; without the C library's formatter, whose
// floating-point code would come with it.
std::wstring DecimalText(long long value);
std::wstring DecimalText(unsigned long long value);
inline std::wstring DecimalText(int value) { return DecimalText(static_cast<long long>(value)); }
inline std::wstring DecimalText(long value) { return DecimalText(static_cast<long long>(value)); }
inline std::wstring DecimalText(unsigned value) { return DecimalText(static_cast<unsigned long long>(value)); }
inline std::wstring DecimalText(unsigned long value) { return DecimalText(static_cast<unsigned long long>(value)); }
// A control's text as the eye reads it: each "&" that marks a mnemonic dropped ("&&" is one "&").
std::wstring WithoutMnemonicMarks(const std::wstring& text);
// UTF-16 to UTF-8 (for the logs and the files the programs write as UTF-8). A lone surrogate
// becomes U+FFFD, as Windows converts it.
std::string ToUtf8(const std::wstring& text);
// UTF-8 to UTF-16; empty when the bytes are not UTF-8 (a text read back must be whole).
std::wstring FromUtf8(const std::string& bytes);
