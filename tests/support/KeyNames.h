#pragma once
// Key codes named by the keys that type them, for the tests' tables of keys.
#include <cstdint>
#include <string>

namespace meridox::test {

// Ctrl with a letter (upper case) or with one of @ [ \ ] ^ _: the control
// code the key types, as a key.
inline std::string ctrl(char key) { return std::string(1, static_cast<char>(key & 0x1F)); }

// Ctrl+Backspace types DEL.
inline const std::string kCtrlBackspace(1, '\x7F');

// Scan codes of extended keys the keyboard delivers that are no key of the
// line editor's: they are neither acted on nor refused with the bell.
inline constexpr std::uint8_t kAltEscScan = 1;
inline constexpr std::uint8_t kAltBackspaceScan = 14;
inline constexpr std::uint8_t kAltEnterScan = 28;
inline constexpr std::uint8_t kPadCentreScan = 76;  // the numeric pad's 5
inline constexpr std::uint8_t kCtrlUpScan = 141;

}  // namespace meridox::test
