// tolv.exe, the sample product: journals its command line like the medium's other programs,
// answers -Regserver and -UnRegserver (registration as a local automation server) and
// otherwise shows its main window. -nologo is accepted (there is no logo to skip).
// Exit code 0, or 1 when the registry cannot be written.
#include "AutomationServerRegistration.h"
#include "CommandJournal.h"
#include "MainWindow.h"

#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

namespace {
enum class Action { ShowWindow, Register, Unregister };

// Switches start with - or /; their names are compared without regard to case, as COM servers do.
bool IsSwitch(const std::wstring& argument, const wchar_t* name) {
    return argument.size() > 1 && (argument[0] == L'-' || argument[0] == L'/') &&
           CompareStringOrdinal(argument.c_str() + 1, -1, name, -1, TRUE) == CSTR_EQUAL;
}

std::vector<std::wstring> Arguments() {
    std::vector<std::wstring> arguments;
    int count = 0;
    LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!words) return arguments;
    for (int i = 1; i < count; ++i) arguments.emplace_back(words[i]);
    LocalFree(words);
    return arguments;
}

Action ChosenAction() {
    Action action = Action::ShowWindow;
    for (const std::wstring& argument : Arguments()) {
        if (IsSwitch(argument, L"Regserver")) action = Action::Register;
        if (IsSwitch(argument, L"UnRegserver")) action = Action::Unregister;
    }
    return action;
}

std::wstring ProgramPath() {
    wchar_t path[MAX_PATH];
    DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::wstring(path, length);
}
}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    CommandJournal::Append(GetCommandLineW());
    switch (ChosenAction()) {
    case Action::Register:
        return AutomationServerRegistration::Register(ProgramPath()) ? 0 : 1;
    case Action::Unregister:
        return AutomationServerRegistration::Unregister() ? 0 : 1;
    case Action::ShowWindow:
    default:
        return MainWindow::Run(instance, showCommand);
    }
}
