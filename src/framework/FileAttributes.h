#pragma once
// "Is there something under this path, and what": the one spelling of the question. A link is
// answered as the system's attributes show it (see FileLinks for links).
#include <string>

class FileAttributes {
public:
    static bool Exists(const std::wstring& path);    // a file or a folder
    static bool IsFile(const std::wstring& path);    // there and not a folder
    static bool IsFolder(const std::wstring& path);  // there and a folder
};
