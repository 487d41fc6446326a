#pragma once
// install.record in the installed folder: what the folder held before the first installation
// into it (written by the setup program before its first child program ran). It tells the
// removal which files and folders are the user's. Used only when it is whole and matches the
// digest the setup program kept in its registry key.
#include "uninstaller/InstalledList.h"

#include <map>
#include <string>

class InstalledFolderRecord {
public:
    using State = InstalledList::State;
    enum class EntryKind { File, Folder, Link };

    // Reads folder\install.record. storedDigest: the setup key's, empty when it holds none.
    // A record whose path is not the folder's, or that is not whole, is Unusable; one that
    // differs from the stored digest (or is gone while a digest is stored) is Changed.
    static InstalledFolderRecord Read(const std::wstring& folder, const std::wstring& storedDigest);
    // The record's bytes (UTF-8) for the folder it was found in.
    static InstalledFolderRecord Parse(const std::string& bytes, const std::wstring& folder);

    State GetState() const { return state_; }
    const std::wstring& Detail() const { return detail_; }
    bool Existed() const { return existed_; }
    // The kind of the relative path on the record; false when it is not on it.
    bool Holds(const std::wstring& relativePath, EntryKind& kind) const;
    size_t EntryCount() const { return entries_.size(); }

private:
    // The record's own checks on a list that was read whole: whether the folder existed, and
    // only the record's kinds of entries.
    static InstalledFolderRecord FromList(const InstalledList& read);
    void MarkUnusable(const std::wstring& why);

    State state_ = State::Missing;
    std::wstring detail_;
    bool existed_ = true;
    std::map<std::wstring, EntryKind> entries_;  // by NameKey of the relative path
};
