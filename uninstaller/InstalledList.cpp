#include "uninstaller/InstalledList.h"

#include "framework/FileAttributes.h"
#include "framework/PathSyntax.h"
#include "framework/Sha256.h"
#include "framework/StringTools.h"

InstalledList InstalledList::Read(const std::wstring& folder, const Kind& kind, const std::wstring& storedDigest) {
    InstalledList read;
    const std::wstring name = kind.fileName;
    const std::wstring path = folder + L"\\" + name;
    if (!FileAttributes::Exists(path)) {
        read.detail_ = L"there is no " + name + L" in " + folder;
        if (!storedDigest.empty()) {
            read.state_ = State::Changed;
            read.detail_ = name + L" was removed from " + folder + L" though the setup key keeps its digest";
        }
        return read;
    }
    std::string bytes;
    if (!InstallationList::ReadBytes(path, bytes)) {
        read.state_ = State::Unusable;
        read.detail_ = name + L" cannot be read";
        return read;
    }
    if (!storedDigest.empty() && Sha256::OfBytes(bytes) != storedDigest) {
        read.state_ = State::Changed;
        read.detail_ = name + L" was changed since the installation: it differs from the digest kept in the setup key";
        return read;
    }
    return Parse(bytes, folder, kind);
}

InstalledList InstalledList::Parse(const std::string& bytes, const std::wstring& folder, const Kind& kind) {
    InstalledList read;
    std::wstring reason;
    read.state_ = State::Unusable;
    if (!read.list_.Parse(bytes, kind.firstLine, reason)) {
        read.detail_ = std::wstring(kind.subject) + L" is not whole: " + reason;
    } else if (!EqualsIgnoreCase(PathSyntax::Clean(read.list_.folder), PathSyntax::Clean(folder))) {
        // A list copied along with a folder describes another folder.
        read.detail_ = std::wstring(kind.subject) + L" is of another folder: " + read.list_.folder;
    } else {
        read.state_ = State::Read;
    }
    return read;
}
