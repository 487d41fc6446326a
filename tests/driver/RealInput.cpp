#include "RealInput.h"

#include <cwctype>
#include <iterator>
#include <vector>

namespace {
// Input goes out through the display server and comes back to the program's queue later; no
// message this program can send sees it arrive, so a hand's pace between moves, presses and
// releases is the only order there is.
constexpr DWORD kSettleMs = 40;
// The down and up of one press, well within the double-click time.
constexpr DWORD kPressMs = 10;

// Held while a burst of input is sent, so the input of two test programs never interleaves.
class InputTurn {
public:
    // The name makes it one mutex for all processes of the session; a program that uses another
    // name would not take turns with this one.
    InputTurn() : mutex_(CreateMutexW(nullptr, FALSE, L"Local\\TolvTestMouseInput")) {
        DWORD waited = mutex_ ? WaitForSingleObject(mutex_, 30000) : WAIT_FAILED;
        held_ = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
    }
    ~InputTurn() {
        // Only the owning thread may release a mutex, so a wait that timed out must skip this; the
        // handle is closed either way.
        if (held_) ReleaseMutex(mutex_);
        if (mutex_) CloseHandle(mutex_);
    }
    InputTurn(const InputTurn&) = delete;
    InputTurn& operator=(const InputTurn&) = delete;

private:
    HANDLE mutex_;
    bool held_ = false;
};

// Down and up differ only in the KEYEVENTF_KEYUP flag; each down needs its matching up, or the key
// stays pressed for the whole session.
INPUT KeyInput(WORD virtualKey, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

INPUT CharacterInput(wchar_t character, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wScan = character;
    // Marks wScan as a UTF-16 unit instead of a scan code, so text arrives the same under any
    // keyboard layout.
    input.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
    return input;
}

bool Send(std::vector<INPUT>& inputs) {
    return SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) == inputs.size();
}

void SendMouse(POINT at, DWORD buttons) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    // Absolute coordinates run from 0 to 65535 across the main display, hence the division by the
    // last pixel's index. On a screen 1920 wide, x = 1919 gives 65535 and x = 960 gives 32784.
    input.mi.dx = at.x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = at.y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
    // Move and button share one event, so the button acts at this point wherever the pointer was
    // before.
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | buttons;
    SendInput(1, &input, sizeof input);
}

}  // namespace

// Tries for about 2 seconds (50 times 40 ms). Press and Type send nothing when it fails, since the
// keys would land in another program's window.
bool RealInput::BringToFront(HWND window) {
    HWND root = GetAncestor(window, GA_ROOT);
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (GetForegroundWindow() == root) return true;
        SetForegroundWindow(root);
        Sleep(kSettleMs);
    }
    return GetForegroundWindow() == root;
}

bool RealInput::Press(HWND window, WORD virtualKey, unsigned modifiers) {
    InputTurn turn;
    if (!BringToFront(window)) return false;
    static const struct {
        unsigned modifier;
        WORD key;
    } held[] = {{kControl, VK_CONTROL}, {kAlt, VK_MENU}, {kShift, VK_SHIFT}};
    std::vector<INPUT> inputs;
    for (const auto& h : held)
        if (modifiers & h.modifier) inputs.push_back(KeyInput(h.key, false));
    inputs.push_back(KeyInput(virtualKey, false));
    inputs.push_back(KeyInput(virtualKey, true));
    for (auto h = std::rbegin(held); h != std::rend(held); ++h)
        if (modifiers & h->modifier) inputs.push_back(KeyInput(h->key, true));
    // One call for the whole list keeps other input from slipping in between a modifier and its
    // key.
    bool sent = Send(inputs);
    WaitUntilHandled(window);
    return sent;
}

bool RealInput::Type(HWND window, const std::wstring& text) {
    InputTurn turn;
    if (!BringToFront(window)) return false;
    std::vector<INPUT> inputs;
    for (wchar_t c : text) {
        inputs.push_back(CharacterInput(c, false));
        inputs.push_back(CharacterInput(c, true));
    }
    // An empty text skips SendInput and succeeds, though the window is still brought to the front.
    bool sent = inputs.empty() || Send(inputs);
    WaitUntilHandled(window);
    return sent;
}

HWND RealInput::FocusedControl(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    DWORD thread = GetWindowThreadProcessId(window, nullptr);
    return GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
}

WORD RealInput::KeyNamed(const std::wstring& name) {
    static const struct {
        const wchar_t* name;
        WORD key;
    } keys[] = {{L"tab", VK_TAB},     {L"enter", VK_RETURN}, {L"escape", VK_ESCAPE}, {L"space", VK_SPACE},
                {L"f2", VK_F2},       {L"home", VK_HOME},    {L"end", VK_END},       {L"left", VK_LEFT},
                {L"right", VK_RIGHT}, {L"up", VK_UP},        {L"down", VK_DOWN}};
    std::wstring lower = name;
    for (wchar_t& c : lower) c = static_cast<wchar_t>(towlower(c));
    // The table is searched with the lowered name, so "Tab" and "TAB" both match; its entries must
    // stay in lower case.
    for (const auto& k : keys)
        if (lower == k.name) return k.key;
    if (name.size() == 1 && iswalnum(name[0])) return static_cast<WORD>(towupper(name[0]));
    return 0;
}

void RealInput::Click(POINT at, int clicks) {
    InputTurn turn;
    SendMouse(at, 0);
    Sleep(kSettleMs);
    // The presses of a double click follow each other well within the double-click time.
    for (int i = 0; i < clicks; ++i) {
        SendMouse(at, MOUSEEVENTF_LEFTDOWN);
        Sleep(kPressMs);
        SendMouse(at, MOUSEEVENTF_LEFTUP);
        Sleep(kPressMs);
    }
    Sleep(kSettleMs);
}

void RealInput::Drag(POINT from, POINT to) {
    InputTurn turn;
    // The pause after each step matters: Windows merges pending mouse moves, so without it the
    // target could see one jump instead of a drag.
    auto step = [](POINT at, DWORD buttons) {
        SendMouse(at, buttons);
        Sleep(kSettleMs);
    };
    step(from, 0);
    step(from, MOUSEEVENTF_LEFTDOWN);
    constexpr int kSteps = 10;
    // Multiplying before dividing keeps the fraction until the end. From x = 100 to 125 the steps
    // give 102, 105, 107 and so on, and the tenth is exactly 125.
    for (int i = 1; i <= kSteps; ++i)
        step(POINT{from.x + (to.x - from.x) * i / kSteps, from.y + (to.y - from.y) * i / kSteps}, 0);
    step(to, MOUSEEVENTF_LEFTUP);
}

// The result is in screen coordinates, as Click and Drag take them. For an ID the dialog does not
// have, the rectangle stays zero and the point is 0,0.
POINT RealInput::CentreOf(HWND dialog, int controlId) {
    RECT r{};
    GetWindowRect(GetDlgItem(dialog, controlId), &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// The input is queued for the window's thread: a message sent afterwards is answered only once
// the thread has taken the keys from its queue and come back to its loop. The input reaches that
// queue through the display server a moment after SendInput returns, which nothing here can
// see: the short waits give it that moment.
void RealInput::WaitUntilHandled(HWND window) {
    DWORD_PTR result = 0;
    Sleep(30);
    // SMTO_NORMAL with a time limit keeps a hung window from blocking the test for good; a timeout
    // is not reported to the caller.
    SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result);
    Sleep(30);
    SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result);
}

void RealInput::MovePointerAway() {
    InputTurn turn;
    // Two pixels short of the screen's size is just inside its bottom right corner: 1918,1078 on a
    // 1920 by 1080 display.
    SendMouse(POINT{GetSystemMetrics(SM_CXSCREEN) - 2, GetSystemMetrics(SM_CYSCREEN) - 2}, 0);
    Sleep(kSettleMs);
}
