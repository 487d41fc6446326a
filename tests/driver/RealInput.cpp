#include "RealInput.h"

namespace {
constexpr DWORD kSettleMs = 40;

// Held while a burst of input is sent, so the input of two test programs never interleaves.
class InputTurn {
public:
    InputTurn() : mutex_(CreateMutexW(nullptr, FALSE, L"Local\\TolvTestMouseInput")) {
        DWORD waited = mutex_ ? WaitForSingleObject(mutex_, 30000) : WAIT_FAILED;
        held_ = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
    }
    ~InputTurn() {
        if (held_) ReleaseMutex(mutex_);
        if (mutex_) CloseHandle(mutex_);
    }
    InputTurn(const InputTurn&) = delete;
    InputTurn& operator=(const InputTurn&) = delete;

private:
    HANDLE mutex_;
    bool held_ = false;
};

void SendKey(WORD virtualKey, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &input, sizeof input);
    Sleep(kSettleMs);
}

void SendCharacter(wchar_t character, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wScan = character;
    input.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
    SendInput(1, &input, sizeof input);
    Sleep(kSettleMs / 4);
}

void SendMouse(POINT at, DWORD buttons) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = at.x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = at.y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | buttons;
    SendInput(1, &input, sizeof input);
}
}  // namespace

bool RealInput::BringToFront(HWND window) {
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (GetForegroundWindow() == window) return true;
        SetForegroundWindow(window);
        Sleep(40);
    }
    return GetForegroundWindow() == window;
}

void RealInput::PressKey(WORD virtualKey, bool withAlt) {
    InputTurn turn;
    if (withAlt) SendKey(VK_MENU, false);
    SendKey(virtualKey, false);
    SendKey(virtualKey, true);
    if (withAlt) SendKey(VK_MENU, true);
}

void RealInput::Type(const std::wstring& text) {
    InputTurn turn;
    for (wchar_t character : text) {
        SendCharacter(character, false);
        SendCharacter(character, true);
    }
    Sleep(kSettleMs);
}

void RealInput::Click(POINT at, int clicks) {
    InputTurn turn;
    SendMouse(at, 0);
    Sleep(kSettleMs);
    // The presses of a double click follow each other well within the double-click time.
    for (int i = 0; i < clicks; ++i) {
        SendMouse(at, MOUSEEVENTF_LEFTDOWN);
        Sleep(10);
        SendMouse(at, MOUSEEVENTF_LEFTUP);
        Sleep(10);
    }
    Sleep(kSettleMs);
}

POINT RealInput::CentreOf(HWND dialog, int controlId) {
    RECT r{};
    GetWindowRect(GetDlgItem(dialog, controlId), &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

void RealInput::MovePointerAway() {
    InputTurn turn;
    SendMouse(POINT{GetSystemMetrics(SM_CXSCREEN) - 2, GetSystemMetrics(SM_CYSCREEN) - 2}, 0);
    Sleep(kSettleMs);
}
