/*
 * Turns a key press into the key code a PC keyboard gives for it, or nullopt where it has none.
 * Keys without a character of their own go through pcKey, which picks one form from a constant
 * table; altKey and ctrlKey work the code out from the character typed with Alt or Ctrl. No state
 * is kept between calls.
 */
#include "console/PcKeyboard.h"

#include <array>
#include <cstdint>

#include "console/KeyCodes.h"

namespace meridox::keys {
namespace {

// One form of a key: a character code, an extended key's scan code, or none.
struct Form {
    // The kind is kept beside the code because the same number means different keys: 15 is
    // Shift+Tab as a scan code but Ctrl+O as a character.
    enum class Kind : std::uint8_t { None, Character, Extended };
    Kind kind = Kind::None;
    std::uint8_t code = 0;
};

constexpr Form kNone{};
constexpr Form character(char code) { return Form{Form::Kind::Character, static_cast<std::uint8_t>(code)}; }
// Takes an int because a base code plus an offset is one; the largest scan code in the table, 140,
// fits the byte.
constexpr Form scan(int code) { return Form{Form::Kind::Extended, static_cast<std::uint8_t>(code)}; }

// The table rows fill these by position, so the order of the fields must match the order in each
// row.
struct Forms {
    Form plain, shift, ctrl, alt;
};

// Each base counts on by i, so F10 (i = 9) gives 68, 93, 103 and 113. F11 and F12 lie outside
// these runs and have rows of their own.
constexpr Forms functionKeyForms(int i) {  // i = 0..9: F1-F10
    return {scan(kF1 + i), scan(kShiftF1 + i), scan(kCtrlF1 + i), scan(kAltF1 + i)};
}

// In the order of PcKey.
constexpr std::array<Forms, kPcKeyCount> kForms{{
    {scan(kUp), scan(kUp), kNone, kNone},
    {scan(kDown), scan(kDown), kNone, kNone},
    {scan(kRight), scan(kRight), scan(kCtrlRight), kNone},
    {scan(kLeft), scan(kLeft), scan(kCtrlLeft), kNone},
    {scan(kHome), scan(kHome), scan(kCtrlHome), kNone},
    {scan(kEnd), scan(kEnd), scan(kCtrlEnd), kNone},
    {scan(kPgUp), scan(kPgUp), scan(kCtrlPgUp), kNone},
    {scan(kPgDn), scan(kPgDn), scan(kCtrlPgDn), kNone},
    {scan(kIns), scan(kIns), kNone, kNone},
    {scan(kDel), scan(kDel), kNone, kNone},
    functionKeyForms(0), functionKeyForms(1), functionKeyForms(2), functionKeyForms(3), functionKeyForms(4),
    functionKeyForms(5), functionKeyForms(6), functionKeyForms(7), functionKeyForms(8), functionKeyForms(9),
    {scan(kF11), scan(kShiftF11), scan(kCtrlF11), scan(kAltF11)},
    {scan(kF12), scan(kShiftF12), scan(kCtrlF12), scan(kAltF12)},
    // Ctrl+Tab: the PC reports no such key here.
    {character(kTab), scan(kShiftTab), kNone, kNone},
    {character(kEnter), character(kEnter), character(kCtrlEnter), kNone},
    {character(kBackspace), character(kBackspace), character(127), kNone},
    {character(kEsc), character(kEsc), character(kEsc), kNone},
}};

std::optional<std::string> codeOf(Form form) {
    switch (form.kind) {
        case Form::Kind::Character: return std::string(1, static_cast<char>(form.code));
        case Form::Kind::Extended: return extended(form.code);
        case Form::Kind::None: break;
    }
    return std::nullopt;
}

}  // namespace

// Alt wins over Ctrl and Ctrl over Shift, with no falling back: Ctrl+Shift+Left gives the Ctrl
// form, and Alt+Up gives nullopt although plain Up has a code. The key indexes the table
// unchecked, so PcKey and the rows must keep the same order.
std::optional<std::string> pcKey(PcKey key, Modifiers mods) {
    const Forms& f = kForms[static_cast<std::size_t>(key)];
    return codeOf(mods.alt ? f.alt : mods.ctrl ? f.ctrl : mods.shift ? f.shift : f.plain);
}

std::optional<std::string> altKey(char typed) {
    // altLetterScan knows capitals only, so a small letter is raised first: 's' becomes 'S',
    // second in the row that starts at 30, giving 31.
    if (typed >= 'a' && typed <= 'z') return extended(altLetterScan(static_cast<char>(typed - 'a' + 'A')));
    if (typed >= 'A' && typed <= 'Z') return extended(altLetterScan(typed));
    if (typed >= '1' && typed <= '9') return extended(static_cast<std::uint8_t>(kAlt1 + (typed - '1')));
    if (typed == '0') return extended(kAlt0);
    if (typed == '-') return extended(kAltMinus);
    if (typed == '=') return extended(kAltEquals);
    return std::nullopt;  // Alt with punctuation, Esc, Backspace, Tab, Enter
}

std::optional<std::string> ctrlKey(char typed) {
    // Letters give 1 to 26 in either case, so Ctrl+M is 13, the same code as Enter.
    if (typed >= 'a' && typed <= 'z') return std::string(1, static_cast<char>(typed - 'a' + 1));
    if (typed >= 'A' && typed <= 'Z') return std::string(1, static_cast<char>(typed - 'A' + 1));
    switch (typed) {
        // NUL goes out in extended form, since a 0 byte opens a two-byte key code and cannot stand
        // alone as a character.
        case '2': case ' ': case '@': return extended(kCtrl2);
        case '[': return std::string(1, kEsc);
        case '\\': return std::string(1, '\x1c');
        case ']': return std::string(1, '\x1d');
        case '6': case '^': return std::string(1, '\x1e');
        case '-': case '_': return std::string(1, '\x1f');
        default: return std::nullopt;
    }
}

}  // namespace meridox::keys
