#pragma once
// The texts of one run, read from the resource library beside the program at the start (the
// library may be deleted before the last box): built-in English defaults where it has none.
#include <string>

struct UninstallTexts {
    std::wstring productName;     // text 2015, trimmed: window title and box caption
    std::wstring productKeyName;  // text 1996, trimmed: <KEY> of the setup registry key
    std::wstring succeeded;       // 2100, "%s" = product name
    std::wstring incomplete;      // 2101, "%s" = product name, diagnostic log
    std::wstring progress;        // 2102, "%s" = what is being removed

    static UninstallTexts Load();
};
