// RunLimited.exe COMMAND LINE...: runs the command with the process's linked, non-elevated
// token and returns its exit code. It is how a test meets the program as a user without
// administrator rights would start it. Exit codes of its own: 0x7FFF0001 bad use,
// 0x7FFF0002 no linked token, 0x7FFF0003 the command could not be started.
#include <windows.h>

#include <string>
#include <vector>

namespace {
// Everything after this program's own (possibly quoted) path, unchanged.
std::wstring CommandAfterOwnPath() {
    const wchar_t* line = GetCommandLineW();
    bool quoted = false;
    while (*line && (quoted || (*line != L' ' && *line != L'\t'))) {
        if (*line == L'"') quoted = !quoted;
        ++line;
    }
    while (*line == L' ' || *line == L'\t') ++line;
    return line;
}

class OwnedHandle {
public:
    explicit OwnedHandle(HANDLE handle = nullptr) : handle_(handle) {}
    ~OwnedHandle() {
        if (handle_) CloseHandle(handle_);
    }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;
    HANDLE Get() const { return handle_; }
    HANDLE* Put() { return &handle_; }

private:
    HANDLE handle_;
};
}  // namespace

int wmain() {
    std::wstring command = CommandAfterOwnPath();
    if (command.empty()) return 0x7FFF0001;

    OwnedHandle own;
    TOKEN_LINKED_TOKEN linked{};
    DWORD size = 0;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ALL_ACCESS, own.Put()) ||
        !GetTokenInformation(own.Get(), TokenLinkedToken, &linked, sizeof linked, &size))
        return 0x7FFF0002;
    OwnedHandle linkedToken(linked.LinkedToken);
    OwnedHandle primary;
    if (!DuplicateTokenEx(linkedToken.Get(), TOKEN_ALL_ACCESS, nullptr, SecurityImpersonation, TokenPrimary, primary.Put()))
        return 0x7FFF0002;

    std::vector<wchar_t> buffer(command.begin(), command.end());
    buffer.push_back(L'\0');
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessAsUserW(primary.Get(), nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                              &process))
        return 0x7FFF0003;
    OwnedHandle processHandle(process.hProcess);
    OwnedHandle threadHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    return static_cast<int>(code);
}
