#pragma once
// Compares what the configuration read from Setup.ini with what the file holds: every value the
// setup program reads that is absent, empty where a default replaces emptiness, not a number,
// or too long, so the default (or a cut value) was used in its place.
#include <string>
#include <vector>

class SetupIniAudit {
public:
    // Needs the configuration read from the same file (PackageCount decides the sub<i> sections).
    explicit SetupIniAudit(std::wstring iniPath);

    // One line per value that fell back, such as "[packnum] count: not in Setup.ini, 0 used".
    std::vector<std::wstring> Fallbacks() const;

private:
    enum class ValueKind { Text, TextEmptyMeansDefault, Number };
    struct Key {
        std::wstring section;
        const wchar_t* name;
        ValueKind kind;
        std::wstring fallback;
        const wchar_t* readWhen;  // nullptr: always read
    };

    std::vector<Key> KeysRead() const;
    bool HasSection(const std::wstring& section) const;
    bool HasKey(const std::wstring& section, const wchar_t* name) const;
    std::wstring RawValue(const std::wstring& section, const wchar_t* name) const;
    int NumberAsRead(const Key& key) const;
    std::wstring FallbackOf(const Key& key) const;  // empty: the value was read as written
    std::vector<std::wstring> ComponentNotes() const;

    std::wstring iniPath_;
};
