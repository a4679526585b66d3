#pragma once
// What a key code from the keyboard may be: one byte that is not 0, or 0
// and the scan code of an extended key the keyboard reports (or of the
// untypable key, a character the code page of the answers lacks).
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>

#include "console/KeyCodes.h"

namespace fuzzkeys {

inline std::bitset<256> reportedScans() {
    namespace keys = meridox::keys;
    std::bitset<256> scans;
    const auto range = [&](int from, int count) {
        for (int i = 0; i < count; ++i) scans.set(static_cast<std::size_t>(from + i));
    };
    range(keys::kF1, 10);
    range(keys::kShiftF1, 10);
    range(keys::kCtrlF1, 10);
    range(keys::kAltF1, 10);
    range(keys::kF11, 2);
    range(keys::kShiftF11, 2);
    range(keys::kCtrlF11, 2);
    range(keys::kAltF11, 2);
    range(keys::kAlt1, 10);
    for (std::uint8_t s : {keys::kCtrl2, keys::kShiftTab, keys::kHome, keys::kUp, keys::kPgUp, keys::kLeft,
                           keys::kRight, keys::kEnd, keys::kDown, keys::kPgDn, keys::kIns, keys::kDel,
                           keys::kCtrlPrtSc, keys::kCtrlLeft, keys::kCtrlRight, keys::kCtrlEnd, keys::kCtrlPgDn,
                           keys::kCtrlHome, keys::kAltMinus, keys::kAltEquals, keys::kCtrlPgUp, keys::kUntypable}) {
        scans.set(s);
    }
    for (char letter = 'A'; letter <= 'Z'; ++letter) scans.set(keys::altLetterScan(letter));
    return scans;
}

inline bool isValidKey(const std::string& key) {
    static const std::bitset<256> reported = reportedScans();
    if (key.size() == 1) return key[0] != '\0';
    return meridox::keys::isExtended(key) && reported.test(meridox::keys::scanOf(key));
}

}  // namespace fuzzkeys
