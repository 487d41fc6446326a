#pragma once
// Helpers the tests share: folders and files in the prefix, child processes, text conversion.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/StringTools.h"

class CWinThread;

// The build folder as the prefix sees it (the test programs live in its bin folder).
std::wstring BuildFolder();
std::wstring BinFolder();
std::wstring MediumFolder();

// The temporary folder, with its closing backslash.
std::wstring TemporaryFolder();

// The lines of a text (line feeds or carriage return and line feed), without their line ends.
std::vector<std::wstring> SplitLines(const std::wstring& text);
// The lines in UTF-8, each followed by a line feed: for a failure's message.
std::string Utf8Lines(const std::vector<std::wstring>& lines);

// A new, empty folder below the temporary folder, removed with everything in it at the end.
class TempFolder {
public:
    explicit TempFolder(const std::wstring& name);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::wstring& Path() const { return path_; }
    std::wstring File(const std::wstring& name) const { return path_ + L"\\" + name; }

private:
    std::wstring path_;
};

bool WriteBytes(const std::wstring& path, const std::string& bytes);
std::string ReadBytes(const std::wstring& path);
bool RemoveTree(const std::wstring& path);
// Calls visit for each entry of the folder but "." and "..", not going below it (the caller
// decides which folders to walk into). False when the folder cannot be listed.
bool ForEachEntry(const std::wstring& folder, const std::function<void(const WIN32_FIND_DATAW&)>& visit);
// Every file and folder below folder, as paths relative to it, sorted.
std::vector<std::wstring> FolderContent(const std::wstring& folder);

// A child process that is ended when the object goes, so a failed test never leaves one behind.
class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Start(const std::wstring& commandLine);
    // True when the process ended within timeoutMs.
    bool Wait(DWORD timeoutMs);
    DWORD ExitCode() const;
    DWORD Id() const { return id_; }
    void Terminate();

private:
    HANDLE process_ = nullptr;
    DWORD id_ = 0;
};

// Starts, waits (ending it after timeoutMs) and returns the exit code; ~0u when it did not end
// or could not start.
DWORD RunAndWait(const std::wstring& commandLine, DWORD timeoutMs);

// Runs the command line with a pipe as its standard output and error and reads the pipe to its
// end; exitCode is ~0u when it did not start or end within timeoutMs (it is then ended).
struct PipedRun {
    DWORD exitCode = ~0u;
    std::string output;
};
PipedRun RunWithOutputPipe(const std::wstring& commandLine, DWORD timeoutMs = 30000);

std::wstring Quote(const std::wstring& path);
// The text in upper or lower case as the system folds it (paths spelled in another case).
std::wstring Upper(std::wstring text);
std::wstring Lower(std::wstring text);

// A symbolic link made on the host with ln -s, as whoever may write the Wine machine's folders
// from the host makes one; taken away again with rm when the object goes (whatever a Windows
// call would do to it would reach its target). Not made outside Wine.
class HostLink {
public:
    HostLink(const std::wstring& target, const std::wstring& link);
    ~HostLink();
    HostLink(const HostLink&) = delete;
    HostLink& operator=(const HostLink&) = delete;
    bool IsMade() const { return made_; }

private:
    static bool RunHostProgram(const wchar_t* program, const std::vector<std::string>& arguments);
    std::string unixLink_;
    bool made_ = false;
};

// Asks the condition every pollMs until it holds or timeoutMs have passed; whether it held. The
// caller's failure message says what was waited for.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs, DWORD pollMs = 20);

// Whether a process of that file name runs now.
bool ProcessNamedRuns(const wchar_t* name);
// Waits until no process of that file name runs (a program this test did not start itself).
bool WaitUntilNoProcessNamed(const wchar_t* name, DWORD timeoutMs);
// Ends every process of that name (one the test started, directly or through the setup);
// how many were ended.
int EndProcessesNamed(const wchar_t* name);

// Ends a thread's message loop (WM_QUIT) and waits until the thread has ended; false when it
// had not within timeoutMs. An auto-deleting thread takes its handle with it, so a copy is waited for.
bool QuitThreadAndWait(const CWinThread& thread, DWORD timeoutMs);
