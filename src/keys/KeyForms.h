#pragma once
// The forms a terminal sends keys in, as the decoder reads them: which
// sequence names which PC key, and how modifiers are told. The decoder
// (KeySequences.cpp) reads keys through these tables; the fuzzer's seeds
// are made from them.
#include <array>
#include <cstddef>
#include <string_view>

#include "console/PcKeyboard.h"

namespace meridox::keyseq {

// CSI n ~ (and rxvt's n ^ Ctrl, n $ Shift, n @ Ctrl+Shift): vt220, xterm,
// rxvt and the Linux console. `shift`: the code itself means Shift.
struct TildeKey {
    int code;
    keys::PcKey key;
    bool shift;
};
inline constexpr std::array<TildeKey, 28> kTildeKeys{{
    {1, keys::PcKey::Home, false},  // Home (vt220: Find)
    {2, keys::PcKey::Ins, false},   // Ins
    {3, keys::PcKey::Del, false},   // Del
    {4, keys::PcKey::End, false},   // End (vt220: Select)
    {5, keys::PcKey::PgUp, false},  // PgUp
    {6, keys::PcKey::PgDn, false},  // PgDn
    {7, keys::PcKey::Home, false},  // Home (rxvt)
    {8, keys::PcKey::End, false},   // End (rxvt)
    {11, keys::PcKey::F1, false},   {12, keys::PcKey::F2, false},  {13, keys::PcKey::F3, false},
    {14, keys::PcKey::F4, false},   {15, keys::PcKey::F5, false},  {17, keys::PcKey::F6, false},
    {18, keys::PcKey::F7, false},   {19, keys::PcKey::F8, false},  {20, keys::PcKey::F9, false},
    {21, keys::PcKey::F10, false},  {23, keys::PcKey::F11, false}, {24, keys::PcKey::F12, false},
    // Shift+F3 to Shift+F10 (rxvt, Linux console).
    {25, keys::PcKey::F3, true},    {26, keys::PcKey::F4, true},   {28, keys::PcKey::F5, true},
    {29, keys::PcKey::F6, true},    {31, keys::PcKey::F7, true},   {32, keys::PcKey::F8, true},
    {33, keys::PcKey::F9, true},    {34, keys::PcKey::F10, true},
}};

// The final bytes that name a key by themselves, in CSI and SS3 alike.
struct FinalKey {
    char final;
    keys::PcKey key;
};
inline constexpr std::array<FinalKey, 10> kFinalKeys{{
    {'A', keys::PcKey::Up},   {'B', keys::PcKey::Down}, {'C', keys::PcKey::Right}, {'D', keys::PcKey::Left},
    {'H', keys::PcKey::Home}, {'F', keys::PcKey::End},  {'P', keys::PcKey::F1},    {'Q', keys::PcKey::F2},
    {'R', keys::PcKey::F3},   {'S', keys::PcKey::F4},
}};

// rxvt: CSI a-d are Shift+arrows, SS3 a-d Ctrl+arrows.
inline constexpr std::string_view kRxvtArrowFinals = "abcd";
inline constexpr std::array<keys::PcKey, 4> kRxvtArrows{keys::PcKey::Up, keys::PcKey::Down, keys::PcKey::Right,
                                                        keys::PcKey::Left};

// The Linux console's F1-F5: Esc [ [ A-E.
inline constexpr std::string_view kLinuxFunctionFinals = "ABCDE";

// The application keypad's keys, SS3 j-y, M and X, and the characters they
// carry.
inline constexpr std::string_view kKeypadFinals = "jklmnopqrstuvwxyMX";
inline constexpr std::string_view kKeypadChars = "*+,-./0123456789\r=";

// kitty's codes for keys that have no character: all in the private use
// area, U+E000 to U+F8FF.
inline constexpr int kKittyFirstKey = 0xE000;
inline constexpr int kKittyLastKey = 0xF8FF;
inline constexpr int kKittyPrintScreen = 57361;
inline constexpr int kKittyPause = 57362;
inline constexpr int kKittyKeypad0 = 57399;  // to 57408, keypad 9
// 57409-57416: . / * - + Enter = ,
inline constexpr int kKittyKeypadSigns = kKittyKeypad0 + 10;
inline constexpr std::string_view kKittyKeypadSignChars = "./*-+\r=,";
inline constexpr int kKittyKeypadEnter = kKittyKeypadSigns + static_cast<int>(kKittyKeypadSignChars.find('\r'));
// 57417-57426: the keypad's cursor keys; 57427 the centre key, which
// reports nothing.
inline constexpr int kKittyKeypadMoves = kKittyKeypadSigns + static_cast<int>(kKittyKeypadSignChars.size());
inline constexpr std::array<keys::PcKey, 10> kKittyKeypadMoveKeys{
    keys::PcKey::Left, keys::PcKey::Right, keys::PcKey::Up,  keys::PcKey::Down, keys::PcKey::PgUp,
    keys::PcKey::PgDn, keys::PcKey::Home,  keys::PcKey::End, keys::PcKey::Ins,  keys::PcKey::Del};
inline constexpr int kKittyKeypadCentre = kKittyKeypadMoves + static_cast<int>(kKittyKeypadMoveKeys.size());

// The modifier parameter is 1 + these bits: Shift, Alt, Ctrl, Meta in
// xterm (Super in kitty), Meta in kitty; kitty's Caps Lock and Num Lock
// change no key.
inline constexpr int kModShift = 1;
inline constexpr int kModAlt = 2;
inline constexpr int kModCtrl = 4;
inline constexpr int kModMeta = 8;
inline constexpr int kModKittyMeta = 32;
inline constexpr int kModLocks = 64 | 128;
// The largest modifier parameter read as one: every combination of kitty's
// eight bits.
inline constexpr int kMaxModParam = 256;

// kitty's event type, after the modifiers: 1 press, 2 repeat, 3 release.
inline constexpr int kKeyRelease = 3;

// xterm's modifyOtherKeys: CSI 27 ; mods ; code ~
inline constexpr int kModifyOtherKeys = 27;

// An unfinished sequence longer than this is dropped, so that a stream of
// stray bytes cannot grow the input without end.
inline constexpr std::size_t kMaxSequence = 64;
// A device control string (ESC P ... ESC \) longer than this is too long to
// be an answer and is dropped as far as it goes.
inline constexpr std::size_t kMaxControlString = 512;

}  // namespace meridox::keyseq
