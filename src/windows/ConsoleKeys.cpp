#include "windows/ConsoleKeys.h"

#include <windows.h>

#include <array>
#include <cstddef>

#include "console/Cp437.h"
#include "console/KeyCodes.h"
#include "console/PcKeyboard.h"

namespace meridox::winkeys {
namespace {

using keys::Modifiers;
using keys::PcKey;

struct VirtualKey {
    std::uint16_t code;
    PcKey key;
};

// The keys with a PC form for each modifier, by their virtual-key codes:
// the extended keys, and the control keys, which AltGr may come with.
constexpr std::array<VirtualKey, 22> kExtendedKeys{{
    {VK_UP, PcKey::Up},       {VK_DOWN, PcKey::Down}, {VK_LEFT, PcKey::Left},     {VK_RIGHT, PcKey::Right},
    {VK_HOME, PcKey::Home},   {VK_END, PcKey::End},   {VK_PRIOR, PcKey::PgUp},    {VK_NEXT, PcKey::PgDn},
    {VK_INSERT, PcKey::Ins},  {VK_DELETE, PcKey::Del}, {VK_F1, PcKey::F1},        {VK_F2, PcKey::F2},
    {VK_F3, PcKey::F3},       {VK_F4, PcKey::F4},     {VK_F5, PcKey::F5},         {VK_F6, PcKey::F6},
    {VK_F7, PcKey::F7},       {VK_F8, PcKey::F8},     {VK_F9, PcKey::F9},         {VK_F10, PcKey::F10},
    {VK_F11, PcKey::F11},     {VK_F12, PcKey::F12},
}};
constexpr std::array<VirtualKey, 4> kControlKeys{{
    {VK_TAB, PcKey::Tab}, {VK_RETURN, PcKey::Enter}, {VK_BACK, PcKey::Backspace}, {VK_ESCAPE, PcKey::Esc},
}};

template <std::size_t N>
std::optional<PcKey> pcKeyOf(const std::array<VirtualKey, N>& table, std::uint16_t vk) {
    for (const VirtualKey& k : table) {
        if (k.code == vk) return k.key;
    }
    return std::nullopt;
}

Modifiers modsOf(std::uint32_t state) {
    return Modifiers{.shift = (state & SHIFT_PRESSED) != 0,
                     .ctrl = (state & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) != 0,
                     .alt = (state & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0};
}

std::string byte(int code) { return std::string(1, static_cast<char>(code)); }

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

// The character a key of the typewriter block types unshifted, for the
// keys that have an Alt or Ctrl form: letters, digits, space, - and =.
std::optional<char> typedBy(std::uint16_t vk) {
    if (vk >= 'A' && vk <= 'Z') return static_cast<char>(vk - 'A' + 'a');
    if (vk >= '0' && vk <= '9') return static_cast<char>(vk);
    if (vk == VK_SPACE) return ' ';
    if (vk == VK_OEM_MINUS) return '-';
    if (vk == VK_OEM_PLUS) return '=';
    return std::nullopt;
}

// Alt with a letter, a digit of the top row, - or =.
std::optional<std::string> altKey(std::uint16_t vk) {
    const auto typed = typedBy(vk);
    return typed ? keys::altKey(*typed) : std::nullopt;
}

// Ctrl with a key that types no character of its own.
std::optional<std::string> ctrlKey(std::uint16_t vk) {
    const auto typed = typedBy(vk);
    return typed ? keys::ctrlKey(*typed) : std::nullopt;
}

// A character beyond the first plane comes as the two halves of a UTF-16
// pair, one event each: no code page has it, and the first half is the one
// key refused for it.
std::optional<std::string> characterKey(char16_t ch, const CodePage& codePage) {
    if (ch >= 0xD800 && ch <= 0xDBFF) return keys::untypable();
    if (ch >= 0xDC00 && ch <= 0xDFFF) return std::nullopt;
    if (ch < 0x20) return byte(ch);
    const auto code = codePage.codeOf(ch);
    if (!code) return keys::untypable();
    return byte(*code);
}

}  // namespace

std::optional<std::string> keyOf(const KeyEvent& e, const CodePage& codePage) {
    // A character entered with Alt and the numeric pad arrives as Alt is let go.
    if (!e.down) return e.virtualKey == VK_MENU && e.character != 0 ? characterKey(e.character, codePage) : std::nullopt;
    if (e.virtualKey == VK_CANCEL) return keys::ctrlBreak();
    if (isModifierAlone(e.virtualKey)) return std::nullopt;
    Modifiers mods = modsOf(e.controlState);
    if (const auto key = pcKeyOf(kExtendedKeys, e.virtualKey)) return keys::pcKey(*key, mods);
    // AltGr (Ctrl and Alt together) types the characters of many keyboards:
    // with a character it is no Alt.
    if (mods.alt && mods.ctrl && e.character >= 0x20) mods.alt = false;
    if (const auto key = pcKeyOf(kControlKeys, e.virtualKey)) return keys::pcKey(*key, mods);
    if (mods.alt) return altKey(e.virtualKey);
    if (e.virtualKey == VK_SNAPSHOT) return mods.ctrl ? std::optional(keys::extended(keys::kCtrlPrtSc)) : std::nullopt;
    if (mods.ctrl && e.character == 0) return ctrlKey(e.virtualKey);
    if (e.character != 0) return characterKey(e.character, codePage);
    return std::nullopt;
}

}  // namespace meridox::winkeys
