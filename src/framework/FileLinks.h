#pragma once
// Whether a path is a link (junction, symbolic link, any reparse point) or leads through one.
// Under Wine a symbolic link made on the host looks like the plain file it points to, and
// deleting it deletes that file: there only the path the opened file really has tells.
#include <string>

class FileLinks {
public:
    // False for a plain file or folder reached by its own path, and for a path that is not there.
    static bool IsLink(const std::wstring& path);
    // True when the link itself (not what it points to) is what the system opens, renames and
    // deletes under its path, as Windows does with its links. Under Wine it is not.
    static bool IsRemovableAsItself(const std::wstring& path);
};
