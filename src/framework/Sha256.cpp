/*
 * Hashes bytes held in memory through CNG and turns the raw digest into hex text. A file takes the
 * same path: it is read whole into a string, then hashed like any other bytes. An empty result can
 * stand for failure because even empty input has a 64-digit digest.
 */
#include "framework/Sha256.h"

#include "framework/InstallationList.h"
#include "framework/UniqueResource.h"

namespace {
constexpr ULONG kDigestSize = 32;

std::wstring Hex(const UCHAR* bytes, ULONG size) {
    static const wchar_t digits[] = L"0123456789abcdef";
    std::wstring hex;
    for (ULONG i = 0; i < size; ++i) {
        // High half first, so 0x3A becomes "3a".
        hex += digits[bytes[i] >> 4];
        hex += digits[bytes[i] & 15];
    }
    return hex;
}
}  // namespace

std::wstring Sha256::OfBytes(const std::string& bytes) {
    UniqueHashAlgorithm algorithm;
    if (!BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(algorithm.Put(), BCRYPT_SHA256_ALGORITHM, nullptr, 0))) return std::wstring();
    // Declared after the provider, so it is destroyed before it.
    UniqueHash hash;
    if (!BCRYPT_SUCCESS(BCryptCreateHash(algorithm.Get(), hash.Put(), nullptr, 0, nullptr, 0, 0))) return std::wstring();
    UCHAR digest[kDigestSize] = {};
    auto* input = reinterpret_cast<UCHAR*>(const_cast<char*>(bytes.data()));
    if (!BCRYPT_SUCCESS(BCryptHashData(hash.Get(), input, static_cast<ULONG>(bytes.size()), 0)) ||
        !BCRYPT_SUCCESS(BCryptFinishHash(hash.Get(), digest, kDigestSize, 0)))
        return std::wstring();
    return Hex(digest, kDigestSize);
}

bool Sha256::OfFile(const std::wstring& path, std::wstring& digest) {
    std::string bytes;
    // A failed read leaves digest untouched, while a failed hash empties it.
    if (!InstallationList::ReadBytes(path, bytes)) return false;
    digest = OfBytes(bytes);
    return !digest.empty();
}
