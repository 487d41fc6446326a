#pragma once
// The key every installation writes before it starts:
// HKEY_LOCAL_MACHINE\SOFTWARE\<COMPANY>\<KEY>\<KEY>_Setup with the installed folder in "path".
// The company is not in install.log: it is the one subkey of SOFTWARE that has such a key.
#include <string>

struct SetupKeyLookup {
    enum class State { Found, None, Ambiguous, BadKeyName };
    State state = State::None;
    std::wstring keyName;  // <KEY>
    std::wstring company;
    std::wstring installedFolder;  // the "path" value; empty when missing or not REG_SZ
    std::wstring detail;           // for the diagnostic log
    // SHA-256 of install.log, install.record and install.manifest as the setup program kept
    // them; empty where it kept none (an installation made before digests).
    std::wstring logDigest;
    std::wstring recordDigest;
    std::wstring manifestDigest;

    std::wstring SetupKeyPath() const;    // SOFTWARE\<COMPANY>\<KEY>\<KEY>_Setup
    std::wstring ProductKeyPath() const;  // SOFTWARE\<COMPANY>\<KEY>
    std::wstring CompanyKeyPath() const;  // SOFTWARE\<COMPANY>
};

class SetupRegistryKey {
public:
    // keyName: text 1996 of the resource library, trimmed.
    static SetupKeyLookup Find(const std::wstring& keyName);
};
