#pragma once
// Handing over to the uninstaller, TUninstall.exe: the files it needs are copied beside it,
// then it is started by its full path with the folder it is to act on. The removal, its check
// beforehand and the roll-back of a failed installation all hand over this way.
#include <windows.h>

#include <string>

class UninstallerHandOver {
public:
    enum class Outcome {
        NotStarted,
        Started,  // runs on its own; nobody waits for it
        Ended,    // waited for: exitCode is its own
    };

    // Copies from over to; false, with the error in the diagnostic log, when it cannot.
    static bool CopyBeside(const std::wstring& from, const std::wstring& to);
    // Starts the uninstaller program (a full path) with parameters, without any box of the
    // shell when it cannot. With wait, returns when it has ended; waitedFor names it in the log.
    static Outcome Start(const std::wstring& program, const std::wstring& parameters, bool wait, const wchar_t* waitedFor,
                         DWORD& exitCode);
    // The uninstaller's parameters: mode switches, then the folder it acts on (never one a
    // machine-wide key happens to name), quoted.
    static std::wstring Parameters(const wchar_t* mode, const std::wstring& folder);
};
