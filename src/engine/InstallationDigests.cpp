#include "engine/InstallationDigests.h"

#include "config/SetupConfig.h"
#include "engine/DestinationRecord.h"
#include "framework/DiagnosticLog.h"
#include "framework/FileAttributes.h"
#include "framework/InstallationList.h"
#include "framework/Registry.h"
#include "framework/Sha256.h"

bool InstallationDigests::Store(const wchar_t* valueName, const wchar_t* file) {
    UniqueRegKey key;
    if (!OpenOrCreateMachineKey(SetupRegistryKeyPath(), key)) {
        DiagnosticLog::Write(std::wstring(L"the digest of ") + file + L" cannot be kept: the setup key cannot be opened");
        return false;
    }
    const std::wstring path = TargetDir + L"\\" + file;
    std::wstring digest;
    if (!Sha256::OfFile(path, digest)) {
        RegDeleteValueW(key.Get(), valueName);
        DiagnosticLog::Write(std::wstring(file) + L" cannot be read: no digest is kept for it");
        return false;
    }
    const DWORD bytes = static_cast<DWORD>((digest.size() + 1) * sizeof(wchar_t));
    if (RegSetValueExW(key.Get(), valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(digest.c_str()), bytes) != ERROR_SUCCESS) {
        DiagnosticLog::Write(std::wstring(L"the digest of ") + file + L" cannot be written to the setup key");
        return false;
    }
    DiagnosticLog::Write(std::wstring(file) + L" SHA-256 " + digest + L" kept in the setup key");
    return true;
}

bool InstallationDigests::StoreInstallLog() { return Store(InstallationList::kLogDigestValue, L"install.log"); }

bool InstallationDigests::MatchesOrNone(const wchar_t* valueName, const wchar_t* file) {
    wchar_t stored[80] = L"";
    DWORD size = sizeof stored - sizeof(wchar_t);
    if (RegGetValueW(HKEY_LOCAL_MACHINE, SetupRegistryKeyPath().c_str(), valueName, RRF_RT_REG_SZ, nullptr, stored, &size) !=
        ERROR_SUCCESS)
        return true;
    std::wstring digest;
    return Sha256::OfFile(TargetDir + L"\\" + file, digest) && digest == stored;
}

bool InstallationDigests::SecureRecord() {
    const std::wstring record = TargetDir + L"\\" + InstallationList::kRecordName;
    if (!FileAttributes::Exists(record)) return true;  // an installation made before records
    wchar_t stored[80] = L"";
    DWORD size = sizeof stored - sizeof(wchar_t);
    const bool kept = RegGetValueW(HKEY_LOCAL_MACHINE, SetupRegistryKeyPath().c_str(), InstallationList::kRecordDigestValue,
                                   RRF_RT_REG_SZ, nullptr, stored, &size) == ERROR_SUCCESS;
    // A record written now replaces whatever digest an earlier installation (elsewhere) kept.
    if (!kept || DestinationRecord::RecordWrittenNow()) return Store(InstallationList::kRecordDigestValue, InstallationList::kRecordName);
    if (MatchesOrNone(InstallationList::kRecordDigestValue, InstallationList::kRecordName)) return true;
    DiagnosticLog::Write(L"install.record differs from the digest kept in the setup key: it was changed since the first "
                         L"installation, nothing is installed");
    return false;
}
