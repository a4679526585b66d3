// The PC keyboard's rules, written out in the PC's own numbers: each key's
// four forms, every combination of modifiers read through them (Alt over
// Ctrl over Shift), and which typewriter keys have an Alt or a Ctrl form.
#include "console/PcKeyboard.h"

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <optional>
#include <string>

namespace meridox {
namespace {

using keys::Modifiers;
using keys::PcKey;
using Code = std::optional<std::string>;

// A key without a character is two bytes, a zero and then the scan code. The braces build the
// string from its characters; a plain literal would end at the zero.
Code scan(int code) { return std::string{'\0', static_cast<char>(code)}; }
// A key with a character is that one byte, so Esc is ch(27) while scan(27) would be two bytes.
Code ch(int code) { return std::string(1, static_cast<char>(code)); }
// The combination gives no key at all, which differs from an empty string.
const Code kNone = std::nullopt;

// The table fills these fields by position, so their order must match the columns of kRows: plain,
// Shift, Ctrl, Alt.
struct Row {
    const char* name;
    PcKey key;
    Code plain, shift, ctrl, alt;
};

// The scan codes as the PC's keyboard services report them.
const Row kRows[] = {
    {"Up", PcKey::Up, scan(72), scan(72), kNone, kNone},
    {"Down", PcKey::Down, scan(80), scan(80), kNone, kNone},
    {"Right", PcKey::Right, scan(77), scan(77), scan(116), kNone},
    {"Left", PcKey::Left, scan(75), scan(75), scan(115), kNone},
    {"Home", PcKey::Home, scan(71), scan(71), scan(119), kNone},
    {"End", PcKey::End, scan(79), scan(79), scan(117), kNone},
    {"PgUp", PcKey::PgUp, scan(73), scan(73), scan(132), kNone},
    {"PgDn", PcKey::PgDn, scan(81), scan(81), scan(118), kNone},
    {"Ins", PcKey::Ins, scan(82), scan(82), kNone, kNone},
    {"Del", PcKey::Del, scan(83), scan(83), kNone, kNone},
    {"F1", PcKey::F1, scan(59), scan(84), scan(94), scan(104)},
    {"F2", PcKey::F2, scan(60), scan(85), scan(95), scan(105)},
    {"F3", PcKey::F3, scan(61), scan(86), scan(96), scan(106)},
    {"F4", PcKey::F4, scan(62), scan(87), scan(97), scan(107)},
    {"F5", PcKey::F5, scan(63), scan(88), scan(98), scan(108)},
    {"F6", PcKey::F6, scan(64), scan(89), scan(99), scan(109)},
    {"F7", PcKey::F7, scan(65), scan(90), scan(100), scan(110)},
    {"F8", PcKey::F8, scan(66), scan(91), scan(101), scan(111)},
    {"F9", PcKey::F9, scan(67), scan(92), scan(102), scan(112)},
    {"F10", PcKey::F10, scan(68), scan(93), scan(103), scan(113)},
    {"F11", PcKey::F11, scan(133), scan(135), scan(137), scan(139)},
    {"F12", PcKey::F12, scan(134), scan(136), scan(138), scan(140)},
    {"Tab", PcKey::Tab, ch(9), scan(15), kNone, kNone},
    {"Enter", PcKey::Enter, ch(13), ch(13), ch(10), kNone},
    {"Backspace", PcKey::Backspace, ch(8), ch(8), ch(127), kNone},
    {"Esc", PcKey::Esc, ch(27), ch(27), ch(27), kNone},
};

// Names the modifiers held for a failure message, in order of precedence: Ctrl and Shift with F1
// reads "Ctrl+Shift+F1".
std::string describe(Modifiers m) {
    std::string s = m.alt ? "Alt+" : "";
    if (m.ctrl) s += "Ctrl+";
    if (m.shift) s += "Shift+";
    return s;
}

TEST(PcKeyboard, EveryKeyWithEveryCombinationOfModifiers) {
    // The build stops when the number of rows and the number of keys differ, so a new key cannot
    // go untested unnoticed.
    static_assert(std::size(kRows) == keys::kPcKeyCount, "a row for every key");
    for (const Row& r : kRows) {
        // The three bits run through all eight combinations: bit 0 is Shift, bit 1 Ctrl, bit 2
        // Alt. So 6 is Ctrl with Alt.
        for (int bits = 0; bits < 8; ++bits) {
            const Modifiers m{.shift = (bits & 1) != 0, .ctrl = (bits & 2) != 0, .alt = (bits & 4) != 0};
            // The strongest modifier held picks the column even when that column is empty:
            // Ctrl+Right is scan code 116, but Ctrl+Alt+Right gives nothing and does not fall back
            // to 116.
            const Code& expected = m.alt ? r.alt : m.ctrl ? r.ctrl : m.shift ? r.shift : r.plain;
            EXPECT_EQ(keys::pcKey(r.key, m), expected) << describe(m) << r.name;
        }
    }
}

TEST(PcKeyboard, FunctionKeysByNumber) {
    // F1 to F10 run on from 59, so key n is 58 + n. F11 and F12 are checked apart because their
    // codes, 133 and 134, do not continue that run.
    for (int n = 1; n <= 10; ++n) EXPECT_EQ(keys::pcKey(keys::functionKey(n), {}), scan(58 + n)) << "F" << n;
    EXPECT_EQ(keys::functionKey(11), PcKey::F11);
    EXPECT_EQ(keys::functionKey(12), PcKey::F12);
}

// Every ASCII character: those listed have the form given, all others none.
TEST(PcKeyboard, TypewriterKeysWithAltAndWithCtrl) {
    std::map<char, Code> alt{{'-', scan(130)}, {'=', scan(131)}, {'0', scan(129)}};
    // The digits follow their places on the keyboard, not their values: 1 to 9 are 120 to 128, and
    // 0, to the right of 9, is 129.
    for (char d = '1'; d <= '9'; ++d) alt[d] = scan(120 + (d - '1'));
    const char* rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    // The scan code of the leftmost letter in each row; the others count up from it. D is third in
    // the middle row, so 30 + 2 = 32.
    const int firstScan[] = {16, 30, 44};
    for (int row = 0; row < 3; ++row) {
        for (int i = 0; rows[row][i] != 0; ++i) {
            const char letter = rows[row][i];
            // Both cases of a letter come from one key, so they share one code.
            alt[letter] = alt[static_cast<char>(letter - 'a' + 'A')] = scan(firstScan[row] + i);
        }
    }
    // Several characters share a key or a code: 2, @ and the space all give scan code 3, and 6 and
    // ^ both give 30.
    std::map<char, Code> ctrl{{'2', scan(3)}, {' ', scan(3)}, {'@', scan(3)}, {'[', ch(27)}, {'\\', ch(28)},
                              {']', ch(29)},  {'6', ch(30)},  {'^', ch(30)},  {'-', ch(31)}, {'_', ch(31)}};
    // Ctrl with a letter gives its place in the alphabet as a control code: A is 1 and Z is 26,
    // after which [ carries on with 27.
    for (char c = 'a'; c <= 'z'; ++c) ctrl[c] = ctrl[static_cast<char>(c - 'a' + 'A')] = ch(c - 'a' + 1);

    for (int c = 0; c < 0x80; ++c) {
        const auto typed = static_cast<char>(c);
        const auto a = alt.find(typed);
        // A character missing from the map must have no form, so the loop also catches a key that
        // answers when it should not.
        EXPECT_EQ(keys::altKey(typed), a == alt.end() ? kNone : a->second) << "Alt with character " << c;
        const auto k = ctrl.find(typed);
        EXPECT_EQ(keys::ctrlKey(typed), k == ctrl.end() ? kNone : k->second) << "Ctrl with character " << c;
    }
}

}  // namespace
}  // namespace meridox
