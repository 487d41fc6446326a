#pragma once
// Where the product is installed already: the folder that the uninstall entry or the setup
// key names, as long as it still holds the installation's install.log. (A quiet install writes
// no uninstall entry, so the setup key is looked at too.)
#include <string>

class ExistingInstallation {
public:
    // The installed folder other than destination; empty when there is none.
    static std::wstring FolderOtherThan(const std::wstring& destination);
    // True when destination itself holds an installation of the product.
    static bool IsIn(const std::wstring& destination);
};
