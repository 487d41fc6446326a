#pragma once
// Text for whoever started the program. A GUI program has no console of its own: it writes to
// the standard output it was given (a pipe, a file or a console), or else to the console of
// the program that started it (cmd), when there is one. Without either, nothing is written.
#include "framework/UniqueResource.h"

#include <string>

class StandardOutput {
public:
    StandardOutput();

    // One line, ended with CR LF: UTF-16 to a console, UTF-8 to a pipe or a file.
    void WriteLine(const std::wstring& line) const;

private:
    HANDLE handle_ = nullptr;     // the inherited handle (not ours to close) or parentConsole_
    UniqueFileHandle parentConsole_;
    bool toConsole_ = false;
};
