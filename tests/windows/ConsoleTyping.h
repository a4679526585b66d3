#pragma once
// Typing into this test process's own console, as its keyboard would, and
// handles on it for reading what it shows.
#include <windows.h>

#include <string>

namespace meridox::test {

inline HANDLE consoleInput() {
    return CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, 0, nullptr);
}

inline HANDLE consoleOutput() {
    return CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, 0, nullptr);
}

inline INPUT_RECORD keyRecord(WORD vk, wchar_t ch, DWORD state, bool down) {
    INPUT_RECORD r{};
    r.EventType = KEY_EVENT;
    r.Event.KeyEvent.bKeyDown = down;
    r.Event.KeyEvent.wRepeatCount = 1;
    r.Event.KeyEvent.wVirtualKeyCode = vk;
    r.Event.KeyEvent.uChar.UnicodeChar = ch;
    r.Event.KeyEvent.dwControlKeyState = state;
    return r;
}

// A key typed as a keyboard would: a press and a release.
inline void typeKey(WORD vk, wchar_t ch, DWORD state = 0) {
    const HANDLE in = consoleInput();
    INPUT_RECORD records[2] = {keyRecord(vk, ch, state, true), keyRecord(vk, ch, state, false)};
    DWORD written = 0;
    WriteConsoleInputW(in, records, 2, &written);
    CloseHandle(in);
}

// Letters, digits, blank and Enter have their keys; other characters come as
// the character alone, as the console gives them.
inline void typeText(const std::string& text) {
    for (char c : text) {
        const WORD vk = c >= 'a' && c <= 'z'                                             ? static_cast<WORD>(c - 'a' + 'A')
                        : c == '\r'                                                      ? VK_RETURN
                        : (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ? static_cast<WORD>(c)
                                                                                         : 0;
        typeKey(vk, static_cast<wchar_t>(static_cast<unsigned char>(c)));
    }
}

inline void flushInput() {
    const HANDLE in = consoleInput();
    FlushConsoleInputBuffer(in);
    CloseHandle(in);
}

}  // namespace meridox::test
