/*
 * Notes the visible top-level windows of the named programs by polling from a second thread. Watch
 * calls Look, pauses ten milliseconds and repeats until Stop raises the flag and joins the thread.
 * Look and Seen take the same lock around the map of windows, so a test may ask for the result
 * while the watching goes on.
 */
#include "WindowWatcher.h"

#include "TestSupport.h"
#include "WindowFinder.h"

namespace {
std::wstring FileName(const std::wstring& path) {
    size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

bool SameName(const std::wstring& a, const std::wstring& b) { return lstrcmpiW(a.c_str(), b.c_str()) == 0; }

BOOL CALLBACK CollectWindow(HWND window, LPARAM windows) {
    reinterpret_cast<std::vector<HWND>*>(windows)->push_back(window);
    return TRUE;
}
}  // namespace

// The thread starts inside the initializer list. That works because thread_ is the last member
// declared: the names, map, lock and flag exist before Watch uses them.
WindowWatcher::WindowWatcher(std::vector<std::wstring> programNames)
    : programNames_(std::move(programNames)), thread_([this] { Watch(); }) {}

WindowWatcher::~WindowWatcher() { Stop(); }

void WindowWatcher::Stop() {
    stop_ = true;
    // A test may call Stop itself; the destructor's second call then finds nothing to join.
    if (thread_.joinable()) thread_.join();
}

std::vector<std::wstring> WindowWatcher::Seen() {
    std::lock_guard<std::mutex> lock(seenLock_);
    std::vector<std::wstring> lines;
    // The order is that of the window handles in the map, not of appearance.
    for (const auto& window : seen_) lines.push_back(window.second);
    return lines;
}

std::string WindowWatcher::Describe() {
    std::string text;
    for (const std::wstring& line : Seen()) text += ToUtf8(line) + "\n";
    return text;
}

void WindowWatcher::Watch() {
    while (!stop_) {
        Look();
        Sleep(10);
    }
    Look();  // a window that came just before the stop
}

void WindowWatcher::Look() {
    std::vector<HWND> windows;
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&windows));
    for (HWND window : windows) {
        if (!IsWindowVisible(window)) continue;
        DWORD processId = 0;
        GetWindowThreadProcessId(window, &processId);
        const std::wstring program = ProgramOf(processId);
        if (program.empty()) continue;
        std::lock_guard<std::mutex> lock(seenLock_);
        // The first sight of a window is kept, so a caption changed later does not show.
        if (seen_.count(window)) continue;
        // Gives a line such as setup.exe: "Welcome" [Dialog].
        seen_[window] = program + L": \"" + WindowFinder::Text(window) + L"\" [" + WindowFinder::ClassName(window) + L"]";
    }
}

// The watched program's name for a process, or empty for any other process. Not remembered:
// process ids are used again.
std::wstring WindowWatcher::ProgramOf(DWORD processId) {
    std::wstring program;
    // A process that cannot be opened counts as not watched.
    if (HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId)) {
        wchar_t path[MAX_PATH * 4] = L"";
        DWORD size = MAX_PATH * 4;
        if (QueryFullProcessImageNameW(process, 0, path, &size)) {
            for (const std::wstring& name : programNames_)
                if (SameName(FileName(path), name)) program = name;
        }
        CloseHandle(process);
    }
    return program;
}
