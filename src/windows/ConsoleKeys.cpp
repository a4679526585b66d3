#include "windows/ConsoleKeys.h"

#include <windows.h>

#include <array>

#include "console/KeyCodes.h"
#include "console/Cp437.h"

namespace meridox::winkeys {
namespace {

// An extended key alone, with Shift, with Ctrl and with Alt (0: that
// combination is not reported). Alt wins over Ctrl, Ctrl over Shift.
struct Forms {
    std::uint16_t virtualKey;
    std::uint8_t plain, shift, ctrl, alt;
};

constexpr std::array<Forms, 22> kExtendedKeys{{
    {VK_UP, keys::kUp, keys::kUp, 0, 0},
    {VK_DOWN, keys::kDown, keys::kDown, 0, 0},
    {VK_LEFT, keys::kLeft, keys::kLeft, keys::kCtrlLeft, 0},
    {VK_RIGHT, keys::kRight, keys::kRight, keys::kCtrlRight, 0},
    {VK_HOME, keys::kHome, keys::kHome, keys::kCtrlHome, 0},
    {VK_END, keys::kEnd, keys::kEnd, keys::kCtrlEnd, 0},
    {VK_PRIOR, keys::kPgUp, keys::kPgUp, keys::kCtrlPgUp, 0},
    {VK_NEXT, keys::kPgDn, keys::kPgDn, keys::kCtrlPgDn, 0},
    {VK_INSERT, keys::kIns, keys::kIns, 0, 0},
    {VK_DELETE, keys::kDel, keys::kDel, 0, 0},
    {VK_F1, keys::kF1, keys::kShiftF1, keys::kCtrlF1, keys::kAltF1},
    {VK_F2, keys::kF1 + 1, keys::kShiftF1 + 1, keys::kCtrlF1 + 1, keys::kAltF1 + 1},
    {VK_F3, keys::kF1 + 2, keys::kShiftF1 + 2, keys::kCtrlF1 + 2, keys::kAltF1 + 2},
    {VK_F4, keys::kF1 + 3, keys::kShiftF1 + 3, keys::kCtrlF1 + 3, keys::kAltF1 + 3},
    {VK_F5, keys::kF1 + 4, keys::kShiftF1 + 4, keys::kCtrlF1 + 4, keys::kAltF1 + 4},
    {VK_F6, keys::kF1 + 5, keys::kShiftF1 + 5, keys::kCtrlF1 + 5, keys::kAltF1 + 5},
    {VK_F7, keys::kF1 + 6, keys::kShiftF1 + 6, keys::kCtrlF1 + 6, keys::kAltF1 + 6},
    {VK_F8, keys::kF1 + 7, keys::kShiftF1 + 7, keys::kCtrlF1 + 7, keys::kAltF1 + 7},
    {VK_F9, keys::kF1 + 8, keys::kShiftF1 + 8, keys::kCtrlF1 + 8, keys::kAltF1 + 8},
    {VK_F10, keys::kF1 + 9, keys::kShiftF1 + 9, keys::kCtrlF1 + 9, keys::kAltF1 + 9},
    {VK_F11, keys::kF11, keys::kShiftF11, keys::kCtrlF11, keys::kAltF11},
    {VK_F12, keys::kF12, keys::kShiftF12, keys::kCtrlF12, keys::kAltF12},
}};

struct Mods {
    bool shift, ctrl, alt;
};

Mods modsOf(std::uint32_t state) {
    return Mods{(state & SHIFT_PRESSED) != 0, (state & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) != 0,
                (state & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0};
}

std::string byte(int code) { return std::string(1, static_cast<char>(code)); }

const Forms* extendedForms(std::uint16_t vk) {
    for (const Forms& f : kExtendedKeys) {
        if (f.virtualKey == vk) return &f;
    }
    return nullptr;
}

std::optional<std::string> extendedKey(const Forms& f, Mods mods) {
    const std::uint8_t scan = mods.alt ? f.alt : mods.ctrl ? f.ctrl : mods.shift ? f.shift : f.plain;
    if (scan == 0) return std::nullopt;
    return keys::extended(scan);
}

bool isModifierAlone(std::uint16_t vk) {
    switch (vk) {
        case VK_SHIFT: case VK_LSHIFT: case VK_RSHIFT:
        case VK_CONTROL: case VK_LCONTROL: case VK_RCONTROL:
        case VK_MENU: case VK_LMENU: case VK_RMENU:
        case VK_CAPITAL: case VK_NUMLOCK: case VK_SCROLL:
        case VK_LWIN: case VK_RWIN: case VK_APPS:
            return true;
        default:
            return false;
    }
}

// Alt with a letter, a digit of the top row, - or =.
std::optional<std::string> altKey(std::uint16_t vk) {
    if (vk >= 'A' && vk <= 'Z') return keys::extended(keys::altLetterScan(static_cast<char>(vk)));
    if (vk >= '1' && vk <= '9') return keys::extended(static_cast<std::uint8_t>(keys::kAlt1 + (vk - '1')));
    if (vk == '0') return keys::extended(keys::kAlt0);
    if (vk == VK_OEM_MINUS) return keys::extended(keys::kAltMinus);
    if (vk == VK_OEM_PLUS) return keys::extended(keys::kAltEquals);
    return std::nullopt;
}

// Ctrl with a key that types no character of its own.
std::optional<std::string> ctrlKey(std::uint16_t vk) {
    if (vk >= 'A' && vk <= 'Z') return byte(vk - 'A' + 1);
    if (vk == '2' || vk == VK_SPACE) return keys::extended(keys::kCtrl2);
    if (vk == '6') return byte(30);          // Ctrl+^
    if (vk == VK_OEM_MINUS) return byte(31);  // Ctrl+_
    return std::nullopt;
}

std::optional<std::string> characterKey(char16_t ch) {
    if (ch >= 0xD800 && ch <= 0xDFFF) return std::nullopt;  // half of a pair: no code page 437 character
    if (ch < 0x20) return byte(ch);
    const auto code = cp437::fromUnicode(ch);
    if (!code) return std::nullopt;
    return byte(*code);
}

}  // namespace

std::optional<std::string> keyOf(const KeyEvent& e) {
    // A character entered with Alt and the numeric pad arrives as Alt is let go.
    if (!e.down) return e.virtualKey == VK_MENU && e.character != 0 ? characterKey(e.character) : std::nullopt;
    if (e.virtualKey == VK_CANCEL) return keys::ctrlBreak();
    if (isModifierAlone(e.virtualKey)) return std::nullopt;
    const Mods mods = modsOf(e.controlState);
    // AltGr (Ctrl and Alt together) types the characters of many keyboards.
    const bool altGraph = mods.alt && mods.ctrl && e.character >= 0x20;
    if (const Forms* forms = extendedForms(e.virtualKey)) return extendedKey(*forms, mods);
    if (mods.alt && !altGraph) return altKey(e.virtualKey);
    switch (e.virtualKey) {
        case VK_TAB:
            // Ctrl+Tab and Ctrl+Shift+Tab: the PC reports no such key here.
            if (mods.ctrl) return std::nullopt;
            return mods.shift ? keys::extended(keys::kShiftTab) : byte(keys::kTab);
        case VK_BACK: return byte(mods.ctrl ? 127 : keys::kBackspace);
        case VK_RETURN: return byte(mods.ctrl ? keys::kCtrlEnter : keys::kEnter);
        case VK_ESCAPE: return byte(keys::kEsc);
        case VK_SNAPSHOT: return mods.ctrl ? std::optional<std::string>(keys::extended(keys::kCtrlPrtSc)) : std::nullopt;
        default: break;
    }
    if (mods.ctrl && !altGraph && e.character == 0) return ctrlKey(e.virtualKey);
    if (e.character != 0) return characterKey(e.character);
    return std::nullopt;
}

}  // namespace meridox::winkeys
