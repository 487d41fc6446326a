#pragma once
// SHA-256 digests by the system's own cryptography (CNG), as 64 lower-case hex digits.
#include <string>

class Sha256 {
public:
    // Empty when the system cannot hash.
    static std::wstring OfBytes(const std::string& bytes);
    // False when the file cannot be read or hashed.
    static bool OfFile(const std::wstring& path, std::wstring& digest);
};
