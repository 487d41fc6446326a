#pragma once
// What of an installed folder the removal takes when the folder is not the installation's
// own: either everything that is not on the folder's record of what it held before, or,
// without a record, only the files the product and the setup program place there.
#include "uninstaller/InstalledFolderRecord.h"
#include "uninstaller/InstalledManifest.h"

#include <string>
#include <vector>

struct ContentRemoval {
    enum class Kind {
        File,         // a file or a link (the link itself, never what it leads to)
        Tree,         // a folder with everything in it
        EmptyFolder,  // a folder only once it is empty
    };
    Kind kind = Kind::File;
    std::wstring path;
};

class InstalledContent {
public:
    // Files and links not on the record one by one, folders not on it whole; folders on the
    // record are walked, links never. Nothing on the record is named.
    static std::vector<ContentRemoval> AddedSince(const std::wstring& folder, const InstalledFolderRecord& record);
    // The product's and the setup program's files where they are, then their folders and the
    // installed folder itself once empty. left gets every other name at the top of the folder.
    static std::vector<ContentRemoval> ProductItems(const std::wstring& folder, std::vector<std::wstring>& left);
    // What the folder holds that the manifest does not list (a folder not listed stands for
    // everything in it; links are not walked into), apart from the installation's bookkeeping.
    static std::vector<std::wstring> NotOnManifest(const std::wstring& folder, const InstalledManifest& manifest);
};
