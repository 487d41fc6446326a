/*
 * Picks one output when constructed and writes lines to it later. The inherited handle wins;
 * failing that, the parent's console is attached and opened. If neither works, handle_ stays null
 * and WriteLine does nothing.
 */
#include "framework/StandardOutput.h"

#include "framework/StringTools.h"

namespace {
bool IsUsableOutput(HANDLE handle) {
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
    DWORD type = GetFileType(handle);
    return type == FILE_TYPE_CHAR || type == FILE_TYPE_PIPE || type == FILE_TYPE_DISK;
}

bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    // GetConsoleMode succeeds only for a console, which tells it from other character devices such
    // as NUL.
    return GetConsoleMode(handle, &mode) != 0;
}

}  // namespace

StandardOutput::StandardOutput() {
    HANDLE inherited = GetStdHandle(STD_OUTPUT_HANDLE);
    if (IsUsableOutput(inherited)) {
        handle_ = inherited;
        toConsole_ = IsConsole(inherited);
        return;
    }
    // Started from cmd without redirection: write into cmd's console.
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    // CONOUT$ names the screen buffer of the console just attached, so the attach has to come
    // first.
    parentConsole_.Reset(CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     OPEN_EXISTING, 0, nullptr));
    if (!parentConsole_) return;
    handle_ = parentConsole_.Get();
    toConsole_ = IsConsole(handle_);
}

void StandardOutput::WriteLine(const std::wstring& line) const {
    if (!handle_) return;
    const std::wstring text = line + L"\r\n";
    DWORD written = 0;
    if (toConsole_) {
        WriteConsoleW(handle_, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        return;
    }
    const std::string bytes = ToUtf8(text);
    WriteFile(handle_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}
