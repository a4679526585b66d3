// The key decoder on any bytes, in any split, with any pauses. Input layout:
// a byte P (mod 32), then P plan bytes, then the terminal's bytes. Plan byte
// i says how the i-th read is cut (low four bits: 1-16 bytes) and how long
// the terminal then stays silent (high four bits, times 8 ms); the plan is
// used round and round. No plan bytes: the bytes come in one read.
//
// Checked: every key is one non-zero byte or 0 and a reported scan code;
// after the escape wait nothing is held; when no pause reaches the escape
// wait, the keys do not depend on how the bytes were cut; plain ASCII
// without Esc gives one key per byte.
#include <bitset>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "console/KeyCodes.h"
#include "keys/KeyDecoder.h"

namespace {

namespace keys = meridox::keys;
using std::chrono::milliseconds;
using Keys = std::vector<std::string>;

// The scan codes of the extended keys the keyboard reports.
std::bitset<256> reportedScans() {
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
                           keys::kCtrlHome, keys::kAltMinus, keys::kAltEquals, keys::kCtrlPgUp}) {
        scans.set(s);
    }
    for (char letter = 'A'; letter <= 'Z'; ++letter) scans.set(keys::altLetterScan(letter));
    return scans;
}

const std::bitset<256> kReported = reportedScans();

void checkKeys(const Keys& got) {
    for (const std::string& key : got) {
        if (key.size() == 1) {
            FUZZ_CHECK(key[0] != '\0', "a one-byte key is never 0");
        } else {
            FUZZ_CHECK(keys::isExtended(key), "a key is one byte or 0 and a scan code");
            FUZZ_CHECK(kReported.test(keys::scanOf(key)), "an extended key has a reported scan code");
        }
    }
}

struct Step {
    std::size_t length;
    milliseconds pause;
};

Step stepOf(std::uint8_t plan) {
    return Step{static_cast<std::size_t>(plan & 0x0F) + 1, milliseconds{8 * (plan >> 4)}};
}

void append(Keys& all, const Keys& more) { all.insert(all.end(), more.begin(), more.end()); }

// Feeds the bytes by the plan; `pauseCap` shortens every pause to at most it.
Keys decode(std::string_view bytes, std::string_view plan, milliseconds pauseCap) {
    meridox::KeyDecoder decoder;
    Keys all;
    std::size_t at = 0;
    for (std::size_t i = 0; at < bytes.size(); ++i) {
        const Step step = plan.empty() ? Step{bytes.size(), milliseconds{0}}
                                       : stepOf(static_cast<std::uint8_t>(plan[i % plan.size()]));
        const std::size_t length = std::min(step.length, bytes.size() - at);
        append(all, decoder.feed(bytes.substr(at, length)));
        at += length;
        append(all, decoder.elapse(std::min(step.pause, pauseCap)));
        FUZZ_CHECK(decoder.waitLeft() <= meridox::KeyDecoder::kEscapeWait, "the wait never exceeds its length");
    }
    append(all, decoder.elapse(meridox::KeyDecoder::kEscapeWait));
    FUZZ_CHECK(!decoder.holding(), "after the escape wait nothing is held");
    checkKeys(all);
    return all;
}

bool isPlainAscii(std::string_view bytes) {
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x80 || b == 0x1b) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t planLength = std::min<std::size_t>(data[0] % 32, size - 1);
    const std::string_view plan(reinterpret_cast<const char*>(data + 1), planLength);
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1 + planLength), size - 1 - planLength);

    decode(bytes, plan, milliseconds::max());  // with the pauses as planned
    const milliseconds shortPause = meridox::KeyDecoder::kEscapeWait - milliseconds{1};
    const Keys whole = decode(bytes, {}, shortPause);
    const Keys split = decode(bytes, plan, shortPause);
    FUZZ_CHECK(whole == split, "the keys do not depend on how the bytes are cut");
    if (isPlainAscii(bytes)) FUZZ_CHECK(whole.size() == bytes.size(), "plain ASCII gives one key per byte");
    return 0;
}
