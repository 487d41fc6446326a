#include "config/SetupIniAudit.h"

#include "config/SetupConfig.h"
#include "framework/StringTools.h"

#include <windows.h>

namespace {
// The profile functions cut strings to their buffer. The audit reads into one large enough for
// any value or name list, to see what the configuration's kSetupIniValueUnits cut.
constexpr DWORD kLargeUnits = 32768;

// The names a profile call lists (sections or keys), each ended by a null, the list by two.
std::vector<std::wstring> NameList(const std::vector<wchar_t>& buffer, DWORD length) {
    std::vector<std::wstring> names;
    // Each step skips a name and its null: for SETUP and RES the names start at 0 and 6, and the
    // walk ends at 10.
    for (DWORD at = 0; at < length && buffer[at] != L'\0';) {
        std::wstring name(&buffer[at]);
        at += static_cast<DWORD>(name.size()) + 1;
        names.push_back(name);
    }
    return names;
}

bool ContainsName(const std::vector<std::wstring>& names, const std::wstring& wanted) {
    // Case is ignored, as the profile functions do when they look up sections and keys.
    for (const std::wstring& name : names)
        if (EqualsIgnoreCase(name, wanted)) return true;
    return false;
}

// What GetPrivateProfileIntW reads as a whole number: an optional sign and digits, nothing else.
bool IsWholeNumber(const std::wstring& text) {
    // A sign alone and an empty text are refused: "+12" passes, "-" and "12a" do not.
    size_t at = (!text.empty() && (text[0] == L'-' || text[0] == L'+')) ? 1 : 0;
    if (at >= text.size()) return false;
    for (; at < text.size(); ++at)
        if (text[at] < L'0' || text[at] > L'9') return false;
    return true;
}

std::wstring Quoted(const std::wstring& text) { return L"\"" + text + L"\""; }
}  // namespace

SetupIniAudit::SetupIniAudit(std::wstring iniPath) : iniPath_(std::move(iniPath)) {}

std::vector<SetupIniAudit::Key> SetupIniAudit::KeysRead() const {
    using K = ValueKind;
    std::vector<Key> keys = {
        {L"SETUP", L"COMPANYNAME", K::TextEmptyMeansDefault, L"Hollenby", nullptr},
        {L"SETUP", L"VERSION", K::TextEmptyMeansDefault, L"18.0", nullptr},
        {L"SETUP", L"WOW64", K::Number, L"0", nullptr},
        {L"SETUP", L"PATH", K::Text, L"C:\\Program Files\\Hollenby\\Tolvera2019\\", L"for the 64-bit product"},
        {L"x64", L"SETUP_DEST", K::Text, L"C:\\Program Files (x86)\\Hollenby\\Tolvera2019",
         L"for the 32-bit product on 64-bit Windows"},
        {L"x86", L"SETUP_DEST", K::Text, L"C:\\Program Files\\Hollenby\\Tolvera2019",
         L"for the 32-bit product on 32-bit Windows"},
        {L"RES", L"LANGUAGE", K::Text, L"", nullptr},
        {L"RES", L"NetTest", K::Number, L"0", nullptr},
        {L"packnum", L"count", K::Number, L"0", nullptr},
        {L"SETUP", L"CLASSIC", K::Number, L"0", nullptr},
        {L"SETUP", L"NUM", K::Number, L"1", nullptr},
        {L"SETUP", L"TEXTCLRR", K::Number, L"0", nullptr},
        {L"SETUP", L"TEXTCLRG", K::Number, L"0", nullptr},
        {L"SETUP", L"TEXTCLRB", K::Number, L"0", nullptr},
    };
    for (int i = 1; i <= PackageCount; ++i) {
        const std::wstring section = L"sub" + DecimalText(i);
        keys.push_back({section, L"name", K::Text, L"", nullptr});
        keys.push_back({section, L"description", K::Text, L"", nullptr});
        keys.push_back({section, L"package", K::Text, L"", nullptr});
        keys.push_back({section, L"check", K::Number, L"0", nullptr});
        keys.push_back({section, L"enable", K::Number, L"1", nullptr});
    }
    return keys;
}

bool SetupIniAudit::HasSection(const std::wstring& section) const {
    std::vector<wchar_t> buffer(kLargeUnits, L'\0');
    DWORD length = GetPrivateProfileSectionNamesW(buffer.data(), kLargeUnits, iniPath_.c_str());
    return ContainsName(NameList(buffer, length), section);
}

// A null key name makes the call list the names of all keys in the section. That tells a missing
// key from one with an empty value, which reading the value alone cannot.
bool SetupIniAudit::HasKey(const std::wstring& section, const wchar_t* name) const {
    std::vector<wchar_t> buffer(kLargeUnits, L'\0');
    DWORD length = GetPrivateProfileStringW(section.c_str(), nullptr, L"", buffer.data(), kLargeUnits, iniPath_.c_str());
    return ContainsName(NameList(buffer, length), name);
}

// The large buffer gives the value at full length, so FallbackOf can measure what the
// configuration had to cut.
std::wstring SetupIniAudit::RawValue(const std::wstring& section, const wchar_t* name) const {
    std::vector<wchar_t> buffer(kLargeUnits, L'\0');
    GetPrivateProfileStringW(section.c_str(), name, L"", buffer.data(), kLargeUnits, iniPath_.c_str());
    return buffer.data();
}

// Makes the same call as the configuration, with the same fallback, so the report shows the number
// that was really used.
int SetupIniAudit::NumberAsRead(const Key& key) const {
    return static_cast<int>(GetPrivateProfileIntW(key.section.c_str(), key.name, _wtoi(key.fallback.c_str()), iniPath_.c_str()));
}

std::wstring SetupIniAudit::FallbackOf(const Key& key) const {
    if (!HasKey(key.section, key.name)) {
        std::wstring used = key.kind == ValueKind::Number ? key.fallback
                            : key.fallback.empty()         ? std::wstring(L"empty")
                                                           : Quoted(key.fallback);
        return L"not in Setup.ini, " + used + L" used";
    }
    const std::wstring raw = RawValue(key.section, key.name);
    switch (key.kind) {
    case ValueKind::Number:
        if (!IsWholeNumber(TrimWhitespace(raw)))
            return Quoted(raw) + L" is not a number, " + DecimalText(NumberAsRead(key)) + L" used";
        return std::wstring();
    case ValueKind::TextEmptyMeansDefault:
        if (TrimWhitespace(raw).empty()) return L"empty, " + Quoted(key.fallback) + L" used";
        [[fallthrough]];
    case ValueKind::Text:
        if (raw.size() > kSetupIniValueUnits - 1)
            return L"longer than " + DecimalText(kSetupIniValueUnits - 1) + L" characters, cut to them";
        return std::wstring();
    }
    return std::wstring();
}

std::vector<std::wstring> SetupIniAudit::ComponentNotes() const {
    std::vector<std::wstring> notes;
    const int declared = static_cast<int>(GetPrivateProfileIntW(L"packnum", L"count", 0, iniPath_.c_str()));
    if (declared != PackageCount)
        notes.push_back(L"[packnum] count: " + DecimalText(declared) + L" taken as " + DecimalText(PackageCount));
    // A component section past the count is never read: usually a count that was not raised.
    const std::wstring next = L"sub" + DecimalText(PackageCount + 1);
    if (HasSection(next))
        notes.push_back(L"[" + next + L"]: in Setup.ini but not read, [packnum] count is " + DecimalText(PackageCount));
    // The destination follows WOW64 = 1, the programs follow WOW64 = 0; any other value mixes them.
    if (WOW64 != 0 && WOW64 != 1)
        notes.push_back(L"[SETUP] WOW64: " + DecimalText(WOW64) +
                        L" is neither 0 nor 1: the destination follows the 32-bit product, the programs the 64-bit one");
    return notes;
}

// Lines follow the order of the table, with the general notes last. An empty list means that
// nothing was replaced, cut or left unread as far as these checks see.
std::vector<std::wstring> SetupIniAudit::Fallbacks() const {
    std::vector<std::wstring> lines;
    for (const Key& key : KeysRead()) {
        std::wstring fallback = FallbackOf(key);
        if (fallback.empty()) continue;
        std::wstring line = L"[" + key.section + L"] " + key.name + L": " + fallback;
        // All three destination keys are checked although a run reads just one of them, so the
        // line states the case in which its key counts.
        if (key.readWhen) line += std::wstring(L" (read ") + key.readWhen + L")";
        lines.push_back(line);
    }
    for (const std::wstring& note : ComponentNotes()) lines.push_back(note);
    return lines;
}
