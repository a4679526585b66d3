#pragma once
// Key codes as the keyboard delivers them: one byte for a character, or a 0
// byte followed by the key's PC keyboard scan code for an extended key.
#include <cstdint>
#include <string>
#include <string_view>

namespace meridox::keys {

inline std::string extended(std::uint8_t scan) { return std::string{'\0', static_cast<char>(scan)}; }
inline bool isExtended(const std::string& key) { return key.size() == 2 && key[0] == '\0'; }
inline std::uint8_t scanOf(const std::string& key) { return static_cast<std::uint8_t>(key[1]); }

// Character codes with a meaning of their own.
inline constexpr char kBackspace = 8;
inline constexpr char kTab = 9;
inline constexpr char kCtrlEnter = 10;
inline constexpr char kEnter = 13;
inline constexpr char kEsc = 27;
inline constexpr char kCtrlC = 3;

// Scan codes of the extended keys that are reported.
inline constexpr std::uint8_t kCtrl2 = 3;  // Ctrl+2 (NUL)
inline constexpr std::uint8_t kShiftTab = 15;
inline constexpr std::uint8_t kF1 = 59;         // F1-F10: 59-68
inline constexpr std::uint8_t kF11 = 133;
inline constexpr std::uint8_t kF12 = 134;
inline constexpr std::uint8_t kShiftF1 = 84;    // Shift+F1-F10: 84-93
inline constexpr std::uint8_t kShiftF11 = 135;
inline constexpr std::uint8_t kShiftF12 = 136;
inline constexpr std::uint8_t kCtrlF1 = 94;     // Ctrl+F1-F10: 94-103
inline constexpr std::uint8_t kCtrlF11 = 137;
inline constexpr std::uint8_t kCtrlF12 = 138;
inline constexpr std::uint8_t kAltF1 = 104;     // Alt+F1-F10: 104-113
inline constexpr std::uint8_t kAltF11 = 139;
inline constexpr std::uint8_t kAltF12 = 140;
inline constexpr std::uint8_t kHome = 71;
inline constexpr std::uint8_t kUp = 72;
inline constexpr std::uint8_t kPgUp = 73;
inline constexpr std::uint8_t kLeft = 75;
inline constexpr std::uint8_t kRight = 77;
inline constexpr std::uint8_t kEnd = 79;
inline constexpr std::uint8_t kDown = 80;
inline constexpr std::uint8_t kPgDn = 81;
inline constexpr std::uint8_t kIns = 82;
inline constexpr std::uint8_t kDel = 83;
inline constexpr std::uint8_t kCtrlPrtSc = 114;
inline constexpr std::uint8_t kCtrlLeft = 115;
inline constexpr std::uint8_t kCtrlRight = 116;
inline constexpr std::uint8_t kCtrlEnd = 117;
inline constexpr std::uint8_t kCtrlPgDn = 118;
inline constexpr std::uint8_t kCtrlHome = 119;
inline constexpr std::uint8_t kAlt1 = 120;      // Alt+1-9: 120-128
inline constexpr std::uint8_t kAlt0 = 129;
inline constexpr std::uint8_t kAltMinus = 130;
inline constexpr std::uint8_t kAltEquals = 131;
inline constexpr std::uint8_t kCtrlPgUp = 132;
// A key that types a character the code page of the answers lacks: no PC
// key has this scan code, and the line editor refuses it with the bell.
inline constexpr std::uint8_t kUntypable = 255;
inline std::string untypable() { return extended(kUntypable); }

// The letter keys in the three rows of the keyboard, each row with the scan
// code of its first key; the codes count on along the row.
struct LetterRow {
    std::string_view letters;
    std::uint8_t firstScan;
};
inline constexpr LetterRow kLetterRows[] = {{"QWERTYUIOP", 16}, {"ASDFGHJKL", 30}, {"ZXCVBNM", 44}};

// Alt plus a letter A-Z: the scan code of the letter's key (0 for any other
// character).
inline constexpr std::uint8_t altLetterScan(char upper) {
    for (const LetterRow& row : kLetterRows) {
        const auto at = row.letters.find(upper);
        if (at != std::string_view::npos) return static_cast<std::uint8_t>(row.firstScan + at);
    }
    return 0;
}

// Ctrl+Break arrives as 0 followed by 0. The key poll drops it; only line
// input acts on it.
inline std::string ctrlBreak() { return std::string(2, '\0'); }
inline bool isCtrlBreak(const std::string& key) { return key.size() == 2 && key[0] == '\0' && key[1] == '\0'; }

}  // namespace meridox::keys
