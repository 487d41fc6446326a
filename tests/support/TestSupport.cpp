#include "TestSupport.h"

#include "framework/ModulePath.h"
#include "framework/UniqueResource.h"
#include "framework/WinThread.h"

#include <algorithm>

#include <shellapi.h>
#include <tlhelp32.h>

std::wstring BinFolder() { return ModuleFolder(); }

std::wstring BuildFolder() {
    std::wstring bin = ModuleFolder();
    // Drops the last part of the path: C:\build\bin gives C:\build.
    return bin.substr(0, bin.rfind(L'\\'));
}

std::wstring MediumFolder() { return BuildFolder() + L"\\medium"; }

std::wstring TemporaryFolder() {
    wchar_t folder[MAX_PATH + 1] = L"";
    GetTempPathW(MAX_PATH + 1, folder);
    return folder;
}

std::vector<std::wstring> SplitLines(const std::wstring& text) {
    std::vector<std::wstring> lines;
    size_t start = 0;
    // A line counts once its line feed is found: "a\r\nb\nc" gives a and b.
    for (size_t end; (end = text.find(L'\n', start)) != std::wstring::npos; start = end + 1) {
        std::wstring line = text.substr(start, end - start);
        if (!line.empty() && line.back() == L'\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::string Utf8Lines(const std::vector<std::wstring>& lines) {
    std::string text;
    for (const std::wstring& line : lines) text += ToUtf8(line) + "\n";
    return text;
}

TempFolder::TempFolder(const std::wstring& name) {
    // The process id keeps test programs that run side by side apart. Two objects of one name in
    // the same process would share a folder, and the second would empty the first's.
    path_ = TemporaryFolder() + L"tolv-" + name + L"-" + std::to_wstring(GetCurrentProcessId());
    // An earlier run that was cut short may have left a folder under the same process id.
    RemoveTree(path_);
    CreateDirectoryW(path_.c_str(), nullptr);
}

TempFolder::~TempFolder() { RemoveTree(path_); }

bool WriteBytes(const std::wstring& path, const std::string& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    // A short write counts as a failure too.
    return ok && written == bytes.size();
}

std::string ReadBytes(const std::wstring& path) {
    // Sharing every kind of access lets a test read a log that another process still holds open
    // for writing.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // A missing file and an empty one look the same to the caller.
    if (file == INVALID_HANDLE_VALUE) return std::string();
    std::string bytes;
    char chunk[4096];
    DWORD read = 0;
    while (ReadFile(file, chunk, sizeof chunk, &read, nullptr) && read > 0) bytes.append(chunk, read);
    CloseHandle(file);
    return bytes;
}

bool ForEachEntry(const std::wstring& folder, const std::function<void(const WIN32_FIND_DATAW&)>& visit) {
    WIN32_FIND_DATAW entry;
    UniqueFindHandle find(FindFirstFileW((folder + L"\\*").c_str(), &entry));
    if (!find) return false;
    do {
        std::wstring name = entry.cFileName;
        if (name != L"." && name != L"..") visit(entry);
    } while (FindNextFileW(find.Get(), &entry));
    return true;
}

bool RemoveTree(const std::wstring& path) {
    if (path.size() < 4) return false;  // never a drive root or the current folder
    ForEachEntry(path, [&](const WIN32_FIND_DATAW& entry) {
        std::wstring child = path + L"\\" + entry.cFileName;
        // DeleteFileW refuses a read-only file, so the attributes are reset first. The test below
        // still uses those from the listing, which tell folders from files.
        SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            RemoveTree(child);
        else
            DeleteFileW(child.c_str());
    });
    // Fails while anything is left inside, so the result for the top folder also covers what could
    // not be deleted below it.
    return RemoveDirectoryW(path.c_str()) != FALSE;
}

namespace {
void ListInto(const std::wstring& folder, const std::wstring& relative, std::vector<std::wstring>& names) {
    ForEachEntry(folder, [&](const WIN32_FIND_DATAW& entry) {
        std::wstring name = entry.cFileName;
        // The relative path grows with the depth: a.txt in notes is listed as notes\a.txt, after
        // notes itself.
        std::wstring path = relative.empty() ? name : relative + L"\\" + name;
        names.push_back(path);
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ListInto(folder + L"\\" + name, path, names);
    });
}
}  // namespace

std::vector<std::wstring> FolderContent(const std::wstring& folder) {
    std::vector<std::wstring> names;
    ListInto(folder, L"", names);
    // Compares character codes, so Help comes before keep.txt; expected lists in tests must follow
    // that order.
    std::sort(names.begin(), names.end());
    return names;
}

ChildProcess::~ChildProcess() { Terminate(); }

bool ChildProcess::Start(const std::wstring& commandLine) {
    // An object holds one process at a time: a second Start ends the first.
    Terminate();
    // CreateProcessW may write into the command line, so it gets a buffer of its own with a
    // closing null.
    std::vector<wchar_t> buffer(commandLine.begin(), commandLine.end());
    buffer.push_back(L'\0');
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    // Without an application name the program is taken from the command line, so a path with
    // spaces has to go through Quote.
    if (!CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) return false;
    CloseHandle(info.hThread);
    process_ = info.hProcess;
    id_ = info.dwProcessId;
    return true;
}

bool ChildProcess::Wait(DWORD timeoutMs) { return process_ && WaitForSingleObject(process_, timeoutMs) == WAIT_OBJECT_0; }

DWORD ChildProcess::ExitCode() const {
    // Stays ~0u when nothing was started. A process still running gives STILL_ACTIVE (259), so
    // call Wait first.
    DWORD code = ~0u;
    if (process_) GetExitCodeProcess(process_, &code);
    return code;
}

void ChildProcess::Terminate() {
    if (!process_) return;
    if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) {
        TerminateProcess(process_, 0xDEAD);
        // TerminateProcess returns before the process is gone; until then its files may be locked
        // against removal.
        WaitForSingleObject(process_, 5000);
    }
    CloseHandle(process_);
    process_ = nullptr;
    id_ = 0;
}

PipedRun RunWithOutputPipe(const std::wstring& commandLine, DWORD timeoutMs) {
    PipedRun result;
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    UniqueHandle readEnd, writeEnd;
    if (!CreatePipe(readEnd.Put(), writeEnd.Put(), &inheritable, 0)) return result;
    SetHandleInformation(readEnd.Get(), HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd.Get();
    startup.hStdError = writeEnd.Get();
    std::vector<wchar_t> buffer(commandLine.begin(), commandLine.end());
    buffer.push_back(L'\0');
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
        return result;
    UniqueHandle processHandle(process.hProcess), threadHandle(process.hThread);
    writeEnd.Reset();  // the pipe ends when the child's copy closes

    char chunk[4096];
    DWORD read = 0;
    while (ReadFile(readEnd.Get(), chunk, sizeof chunk, &read, nullptr) && read > 0) result.output.append(chunk, read);
    if (WaitForSingleObject(process.hProcess, timeoutMs) != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 1);
        return result;
    }
    GetExitCodeProcess(process.hProcess, &result.exitCode);
    return result;
}

DWORD RunAndWait(const std::wstring& commandLine, DWORD timeoutMs) {
    ChildProcess child;
    if (!child.Start(commandLine)) return ~0u;
    // Returning here destroys child, which ends the late process.
    if (!child.Wait(timeoutMs)) return ~0u;
    return child.ExitCode();
}

std::wstring Quote(const std::wstring& path) { return L"\"" + path + L"\""; }

std::wstring Upper(std::wstring text) {
    CharUpperW(&text[0]);
    return text;
}

std::wstring Lower(std::wstring text) {
    CharLowerW(&text[0]);
    return text;
}

bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs, DWORD pollMs) {
    const DWORD start = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - start >= timeoutMs) return false;
        Sleep(pollMs);
    }
    return true;
}

bool ProcessNamedRuns(const wchar_t* name) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return false;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    bool found = false;
    for (BOOL more = Process32FirstW(snapshot, &entry); more && !found; more = Process32NextW(snapshot, &entry))
        found = lstrcmpiW(entry.szExeFile, name) == 0;
    CloseHandle(snapshot);
    return found;
}

bool WaitUntilNoProcessNamed(const wchar_t* name, DWORD timeoutMs) {
    return WaitUntil([name] { return !ProcessNamedRuns(name); }, timeoutMs, 100);
}

int EndProcessesNamed(const wchar_t* name) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return 0;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    int ended = 0;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        if (lstrcmpiW(entry.szExeFile, name) != 0) continue;
        HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, entry.th32ProcessID);
        if (!process) continue;
        if (TerminateProcess(process, 0xDEAD)) {
            WaitForSingleObject(process, 10000);
            ++ended;
        }
        CloseHandle(process);
    }
    CloseHandle(snapshot);
    return ended;
}

namespace {
// Wine's own export: the host path of a Windows path (nullptr outside Wine).
std::string UnixPath(const std::wstring& path) {
    using UnixFileName = char*(CDECL*)(LPCWSTR);
    auto convert = reinterpret_cast<UnixFileName>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name"));
    if (!convert) return std::string();
    char* name = convert(path.c_str());
    if (!name) return std::string();
    std::string result = name;
    HeapFree(GetProcessHeap(), 0, name);
    return result;
}
}  // namespace

HostLink::HostLink(const std::wstring& target, const std::wstring& link) {
    const size_t slash = link.rfind(L'\\');
    const std::string parent = slash == std::wstring::npos ? std::string() : UnixPath(link.substr(0, slash));
    const std::string unixTarget = UnixPath(target);
    if (parent.empty() || unixTarget.empty()) return;
    unixLink_ = parent + "/" + ToUtf8(link.substr(slash + 1));
    if (!RunHostProgram(L"\\\\?\\unix\\bin\\ln", {"-s", unixTarget, unixLink_})) return;
    // The host program runs on its own: the link is there once Windows sees it.
    made_ = WaitUntil([&link] { return GetFileAttributesW(link.c_str()) != INVALID_FILE_ATTRIBUTES; }, 2000);
}

HostLink::~HostLink() {
    if (!unixLink_.empty()) RunHostProgram(L"\\\\?\\unix\\bin\\rm", {"-f", unixLink_});
}

bool HostLink::RunHostProgram(const wchar_t* program, const std::vector<std::string>& arguments) {
    std::wstring commandLine = program;
    for (const std::string& argument : arguments) commandLine += L" " + Quote(FromUtf8(argument));
    std::vector<wchar_t> buffer(commandLine.begin(), commandLine.end());
    buffer.push_back(L'\0');
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    // Wine starts a host program by its path below \\?\unix.
    if (!CreateProcessW(program, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) return false;
    WaitForSingleObject(info.hProcess, 10000);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return true;
}

bool QuitThreadAndWait(const CWinThread& thread, DWORD timeoutMs) {
    UniqueHandle copy;
    if (!DuplicateHandle(GetCurrentProcess(), thread.ThreadHandle(), GetCurrentProcess(), copy.Put(), SYNCHRONIZE, FALSE, 0))
        return false;
    if (!PostThreadMessageW(thread.ThreadId(), WM_QUIT, 0, 0)) return false;
    return WaitForSingleObject(copy.Get(), timeoutMs) == WAIT_OBJECT_0;
}
