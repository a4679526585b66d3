// Windows key events as the program's key codes: one row per key.
#include "windows/ConsoleKeys.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "console/KeyCodes.h"

namespace meridox {
namespace {

using winkeys::KeyEvent;

// The modifiers are given as Windows' own control key state bits. Ctrl and Alt stand here by their
// left-hand keys, so a row with kCtrl or kAlt says nothing about the right-hand ones.
constexpr std::uint32_t kShift = SHIFT_PRESSED;
constexpr std::uint32_t kCtrl = LEFT_CTRL_PRESSED;
constexpr std::uint32_t kAlt = LEFT_ALT_PRESSED;
// Windows reports AltGr as right Alt together with left Ctrl. The right Alt bit is what tells it
// from kAlt | kCtrl: AltGr+Q must give the character "@", while Alt+Ctrl+F1 must give the code of
// Alt+F1.
constexpr std::uint32_t kAltGr = RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED;

// The expected string of a key without a character is built by keys::extended, so the rows fix
// which scan code is chosen and leave its encoding to that function.
std::string ext(std::uint8_t scan) { return keys::extended(scan); }
// The parentheses matter: they ask for one copy of the character, where braces would make a string
// of two. A code above 127 keeps its bits in the cast, so 130 becomes the single byte 0x82 even
// where char is signed.
std::string ch(int code) { return std::string(1, static_cast<char>(code)); }

// Without a page argument keyOf works in code page 437. The rows also pin what happens when
// Windows leaves the character out: Ctrl+Z with character 0 must still give 26, which is 'Z' (90)
// less 64. Function keys count on from the first, so F10 is kF1 + 9, while F11 and F12 have codes
// of their own.
TEST(ConsoleKeys, KeyEventsGiveThePcKeyCodes) {
    const struct {
        const char* name;
        // In order: whether the key went down, the virtual key, the UTF-16 character and the
        // control key state. Releases give no key, except that of Alt when it carries a character
        // composed on the numeric pad.
        KeyEvent event;
        // No value means the event gives no key at all, which differs from keys::untypable(), a
        // key the reader does receive. A surrogate pair needs both: its first half is refused and
        // its second gives nothing, so one character is refused once.
        std::optional<std::string> key;
    } cases[] = {
        {"a", {true, 'A', u'a', 0}, "a"},
        {"Shift+A", {true, 'A', u'A', kShift}, "A"},
        {"e acute", {true, 0, u'\u00e9', 0}, ch(130)},
        {"a box glyph", {true, 0, u'\u2554', 0}, ch(201)},
        // Refused, with the bell, by the line editor.
        {"a character code page 437 lacks", {true, 0, u'\u20ac', 0}, keys::untypable()},
        {"the first half of a surrogate pair", {true, 0, u'\xd83d', 0}, keys::untypable()},
        {"the second half of it", {true, 0, u'\xde00', 0}, std::nullopt},
        {"Enter", {true, VK_RETURN, u'\r', 0}, ch(13)},
        {"Ctrl+Enter", {true, VK_RETURN, u'\n', kCtrl}, ch(10)},
        {"Esc with its character", {true, VK_ESCAPE, 0x1b, 0}, ch(27)},
        {"Esc without one", {true, VK_ESCAPE, 0, 0}, ch(27)},
        {"Backspace", {true, VK_BACK, 8, 0}, ch(8)},
        {"Ctrl+Backspace", {true, VK_BACK, 0x7f, kCtrl}, ch(127)},
        {"Tab", {true, VK_TAB, 9, 0}, ch(9)},
        {"Shift+Tab", {true, VK_TAB, 0, kShift}, ext(keys::kShiftTab)},
        {"Ctrl+Tab is not reported", {true, VK_TAB, 9, kCtrl}, std::nullopt},
        {"Ctrl+Shift+Tab is not reported", {true, VK_TAB, 0, kCtrl | kShift}, std::nullopt},
        {"Ctrl+C", {true, 'C', 3, kCtrl}, ch(3)},
        {"Ctrl+A", {true, 'A', 1, kCtrl}, ch(1)},
        {"Ctrl+Z without its character", {true, 'Z', 0, kCtrl}, ch(26)},
        {"Ctrl+2", {true, '2', 0, kCtrl}, ext(keys::kCtrl2)},
        {"Ctrl+6", {true, '6', 0, kCtrl | kShift}, ch(30)},
        {"Ctrl+Break", {true, VK_CANCEL, 0, kCtrl}, keys::ctrlBreak()},
        {"F1", {true, VK_F1, 0, 0}, ext(keys::kF1)},
        {"F10", {true, VK_F10, 0, 0}, ext(keys::kF1 + 9)},
        {"Shift+F2", {true, VK_F2, 0, kShift}, ext(keys::kShiftF1 + 1)},
        {"Ctrl+F11", {true, VK_F11, 0, kCtrl}, ext(keys::kCtrlF11)},
        {"Alt+F12", {true, VK_F12, 0, kAlt}, ext(keys::kAltF12)},
        {"Alt+Ctrl+F1 is Alt+F1", {true, VK_F1, 0, kAlt | kCtrl}, ext(keys::kAltF1)},
        {"Left", {true, VK_LEFT, 0, ENHANCED_KEY}, ext(keys::kLeft)},
        {"Left of the keypad", {true, VK_LEFT, 0, 0}, ext(keys::kLeft)},
        {"Ctrl+Left", {true, VK_LEFT, 0, kCtrl | ENHANCED_KEY}, ext(keys::kCtrlLeft)},
        {"Shift+Right", {true, VK_RIGHT, 0, kShift}, ext(keys::kRight)},
        {"Ctrl+Home", {true, VK_HOME, 0, kCtrl}, ext(keys::kCtrlHome)},
        {"Ctrl+End", {true, VK_END, 0, kCtrl}, ext(keys::kCtrlEnd)},
        {"Ctrl+PgUp", {true, VK_PRIOR, 0, kCtrl}, ext(keys::kCtrlPgUp)},
        {"Ctrl+PgDn", {true, VK_NEXT, 0, kCtrl}, ext(keys::kCtrlPgDn)},
        {"Ctrl+Up is not reported", {true, VK_UP, 0, kCtrl}, std::nullopt},
        {"Alt+Left is not reported", {true, VK_LEFT, 0, kAlt}, std::nullopt},
        {"Ins", {true, VK_INSERT, 0, 0}, ext(keys::kIns)},
        {"Del", {true, VK_DELETE, 0, 0}, ext(keys::kDel)},
        {"Alt+X", {true, 'X', u'x', kAlt}, ext(keys::altLetterScan('X'))},
        {"Alt+1", {true, '1', u'1', kAlt}, ext(keys::kAlt1)},
        {"Alt+0", {true, '0', u'0', kAlt}, ext(keys::kAlt0)},
        {"Alt+-", {true, VK_OEM_MINUS, u'-', kAlt}, ext(keys::kAltMinus)},
        {"Alt+=", {true, VK_OEM_PLUS, u'=', kAlt}, ext(keys::kAltEquals)},
        {"Alt+comma", {true, VK_OEM_COMMA, u',', kAlt}, std::nullopt},
        {"AltGr+Q types @", {true, 'Q', u'@', kAltGr}, "@"},
        {"Ctrl+PrtSc", {true, VK_SNAPSHOT, 0, kCtrl}, ext(keys::kCtrlPrtSc)},
        {"Shift alone", {true, VK_SHIFT, 0, kShift}, std::nullopt},
        {"Alt alone", {true, VK_MENU, 0, kAlt}, std::nullopt},
        {"a key let go", {false, 'A', u'a', 0}, std::nullopt},
        {"Alt let go after Alt+1+3+0 on the keypad", {false, VK_MENU, u'\u00e9', 0}, ch(130)},
        {"keypad 5 with Num Lock", {true, VK_NUMPAD5, u'5', NUMLOCK_ON}, "5"},
    };
    // An expectation that fails lets the remaining rows run, and the name tells which one it was.
    // Comparing optionals keeps "no key" apart from an empty string.
    for (const auto& c : cases) EXPECT_EQ(winkeys::keyOf(c.event), c.key) << c.name;
}

// The characters are typed in the code page of the answers, Alt and the
// numeric pad's too; the other keys are the same in every code page.
TEST(ConsoleKeys, CharactersTakeTheirCodesInTheCodePageOfTheAnswers) {
    const struct {
        const char* name;
        // The same character can change its result with this number: e acute is 130 in 850 but
        // untypable in 866, whereas Enter and F1 keep their codes.
        int codePage;
        KeyEvent event;
        std::optional<std::string> key;
    } cases[] = {
        {"850: e acute", 850, {true, 0, u'\u00e9', 0}, ch(130)},
        {"850: O stroke", 850, {true, 0, u'\u00d8', 0}, ch(0x9d)},
        {"850: a box glyph it lacks", 850, {true, 0, u'\u2562', 0}, keys::untypable()},
        {"852: l stroke with AltGr", 852, {true, 'L', u'\u0142', kAltGr}, ch(0x88)},
        {"866: De by Alt and the numeric pad", 866, {false, VK_MENU, u'\u0414', 0}, ch(0x84)},
        {"866: e acute it lacks", 866, {true, 0, u'\u00e9', 0}, keys::untypable()},
        {"866: Enter", 866, {true, VK_RETURN, u'\r', 0}, ch(13)},
        {"866: F1", 866, {true, VK_F1, 0, 0}, ext(keys::kF1)},
    };
    for (const auto& c : cases) {
        const std::optional<CodePage> page = CodePage::numbered(c.codePage);
        // An assertion is needed here, as the next line dereferences the page and an empty
        // optional must not be read. A number that is not known therefore ends the whole test.
        ASSERT_TRUE(page) << c.codePage;
        EXPECT_EQ(winkeys::keyOf(c.event, *page), c.key) << c.name;
    }
}

}  // namespace
}  // namespace meridox
