/*
 * Turns key presses and text into SendInput events for the foreground window. Press and Type take
 * the same path: wait for the shared mutex, bring the root window to the front, build the whole
 * event list, send it in one call, then wait on the window's thread. The mutex is held until they
 * return, so the waiting belongs to the turn as well. FocusedControl and KeyNamed only look things
 * up and take no turn.
 */
#include "KeyboardInput.h"

#include <cwctype>
#include <vector>

namespace {
INPUT KeyInput(WORD virtualKey, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    // The scan code is filled in beside the virtual key for programs that read it from the
    // message.
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

// With KEYEVENTF_UNICODE the virtual key stays 0 and wScan holds a UTF-16 unit, so the keyboard
// layout does not matter. A character outside the basic plane goes as two units, one after the
// other.
INPUT CharacterInput(wchar_t character, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wScan = character;
    input.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
    return input;
}

// The foreground window is a top-level one, so a control's handle must be replaced by its root
// before comparing. 50 tries of 20 ms give about a second, and the last check covers the final
// sleep.
bool BringToFront(HWND window) {
    HWND root = GetAncestor(window, GA_ROOT);
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (GetForegroundWindow() == root) return true;
        SetForegroundWindow(root);
        Sleep(20);
    }
    return GetForegroundWindow() == root;
}

// The input is queued for the window's thread: a message sent afterwards is answered only once
// the thread has taken the keys from its queue and come back to its loop.
void WaitUntilHandled(HWND window) {
    DWORD_PTR result = 0;
    Sleep(30);
    // The result is not examined: with two rounds of at most 5 seconds each, a hung window delays
    // the caller by about 10 seconds and no more.
    SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result);
    Sleep(30);
    SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result);
}

// The display has one keyboard and one pointer: test programs that use them take turns.
class InputTurn {
public:
    InputTurn() : mutex_(CreateMutexW(nullptr, FALSE, L"Local\\TolvTestMouseInput")) {
        DWORD waited = mutex_ ? WaitForSingleObject(mutex_, 30000) : WAIT_FAILED;
        // WAIT_ABANDONED also gives ownership: the previous holder ended without releasing.
        // Leaving it out would keep the destructor from releasing a mutex this thread owns.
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

// SendInput returns how many events it inserted, so a partly accepted list counts as failure.
bool Send(std::vector<INPUT>& inputs) {
    return SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) == inputs.size();
}
}  // namespace

bool KeyboardInput::Press(HWND window, WORD virtualKey, unsigned modifiers) {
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
    // Modifiers are released in reverse order around the key. Control and Shift with A gives Ctrl
    // down, Shift down, A down, A up, Shift up, Ctrl up.
    for (auto h = std::rbegin(held); h != std::rend(held); ++h)
        if (modifiers & h->modifier) inputs.push_back(KeyInput(h->key, true));
    bool sent = Send(inputs);
    WaitUntilHandled(window);
    return sent;
}

bool KeyboardInput::Type(HWND window, const std::wstring& text) {
    InputTurn turn;
    if (!BringToFront(window)) return false;
    std::vector<INPUT> inputs;
    for (wchar_t c : text) {
        inputs.push_back(CharacterInput(c, false));
        inputs.push_back(CharacterInput(c, true));
    }
    // Empty text has nothing to send and counts as success.
    bool sent = inputs.empty() || Send(inputs);
    WaitUntilHandled(window);
    return sent;
}

HWND KeyboardInput::FocusedControl(HWND window) {
    GUITHREADINFO info{};
    // GetGUIThreadInfo fails unless cbSize is set. It is used because GetFocus sees only the
    // calling thread's own queue.
    info.cbSize = sizeof(info);
    DWORD thread = GetWindowThreadProcessId(window, nullptr);
    return GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
}

WORD KeyboardInput::KeyNamed(const std::wstring& name) {
    static const struct {
        const wchar_t* name;
        WORD key;
    } keys[] = {{L"tab", VK_TAB},     {L"enter", VK_RETURN}, {L"escape", VK_ESCAPE}, {L"space", VK_SPACE},
                {L"f2", VK_F2},       {L"home", VK_HOME},    {L"end", VK_END},       {L"left", VK_LEFT},
                {L"right", VK_RIGHT}, {L"up", VK_UP},        {L"down", VK_DOWN}};
    std::wstring lower = name;
    for (wchar_t& c : lower) c = static_cast<wchar_t>(towlower(c));
    for (const auto& k : keys)
        if (lower == k.name) return k.key;
    // Virtual key codes of letters and digits equal their uppercase ASCII codes, so "a" gives 0x41
    // and "7" gives 0x37. Longer names must be in the table.
    if (name.size() == 1 && iswalnum(name[0])) return static_cast<WORD>(towupper(name[0]));
    return 0;
}
