#pragma once
// One of the lists an installation keeps in its folder (install.record, install.manifest; format
// in framework/InstallationList.h) as the removal reads it: used only when it is whole, describes
// this folder and matches the digest the setup program kept in its registry key.
#include "framework/InstallationList.h"

#include <string>

class InstalledList {
public:
    enum class State { Missing, Read, Unusable, Changed };

    // What is read and how the reasons name it: "the record", "install.manifest".
    struct Kind {
        const wchar_t* fileName;
        const char* firstLine;
        const wchar_t* subject;
    };

    // folder\kind.fileName. storedDigest: the setup key's, empty when it holds none. A list that
    // differs from the stored digest (or is gone while a digest is stored) is Changed.
    static InstalledList Read(const std::wstring& folder, const Kind& kind, const std::wstring& storedDigest);
    // The list's bytes for the folder it was found in: Unusable when not whole or of another folder.
    static InstalledList Parse(const std::string& bytes, const std::wstring& folder, const Kind& kind);

    State GetState() const { return state_; }
    const std::wstring& Detail() const { return detail_; }
    const InstallationList& List() const { return list_; }

private:
    State state_ = State::Missing;
    std::wstring detail_;
    InstallationList list_;
};
