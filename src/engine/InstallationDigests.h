#pragma once
// The SHA-256 of install.log, install.record and install.manifest, kept in the setup registry
// key (below HKEY_LOCAL_MACHINE, which only administrators can write). The removal acts on the
// files only while they match, so nobody who can write the destination can steer it.
#include <string>

class InstallationDigests {
public:
    // The digest of TargetDir\<file> under the value name; a file that is not there has its
    // value removed. False when the key or the value cannot be written.
    static bool Store(const wchar_t* valueName, const wchar_t* file);
    // install.log's, once nothing more is written to it.
    static bool StoreInstallLog();
    // After the destination was recorded: a record written now has its digest kept; a record
    // kept from an earlier installation must still match the digest kept then. False (the
    // installation stops before anything runs) when it was changed or cannot be secured.
    static bool SecureRecord();
    // True when the key holds no digest under the name (an installation made before digests)
    // or the digest of TargetDir\<file> matches it.
    static bool MatchesOrNone(const wchar_t* valueName, const wchar_t* file);
};
