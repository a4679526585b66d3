#pragma once
// The PC keyboard's rules: the key code each key gives alone, with Shift,
// with Ctrl and with Alt. With several modifiers held, Alt wins over Ctrl and
// Ctrl over Shift, as on a PC keyboard; a combination the PC reports no code
// for gives no key. A terminal's sequences and the Windows console's key
// events are both read through these rules.
#include <optional>
#include <string>

namespace meridox::keys {

// The keys with a form of their own for each modifier: the extended keys
// (cursor block and function keys) and Tab, Enter, Backspace and Esc.
enum class PcKey {
    Up, Down, Right, Left, Home, End, PgUp, PgDn, Ins, Del,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Tab, Enter, Backspace, Esc,
};
inline constexpr int kPcKeyCount = static_cast<int>(PcKey::Esc) + 1;

// Function key n, 1 to 12.
constexpr PcKey functionKey(int n) { return static_cast<PcKey>(static_cast<int>(PcKey::F1) + n - 1); }

struct Modifiers {
    bool shift = false, ctrl = false, alt = false;
};

// The key code of a key with the modifiers held; nullopt: the PC reports no
// such key.
std::optional<std::string> pcKey(PcKey key, Modifiers mods);

// Alt with a key of the typewriter block, named by the character it types
// (a letter in either case, a digit, - or =): the extended code of the key;
// nullopt for any other, which the PC does not report.
std::optional<std::string> altKey(char typed);

// Ctrl with a key of the typewriter block, named by the character it types
// (a letter in either case, as Caps Lock or Shift leave it, 2, space, @, [,
// \, ], 6, ^, - or _): the control code it gives, or Ctrl+2's extended code;
// nullopt for any other.
std::optional<std::string> ctrlKey(char typed);

}  // namespace meridox::keys
