#pragma once
// The key decoder fuzzer's input: a mode byte, then the plan, then the
// terminal's bytes.
//
// The mode byte: its low five bits are the plan's length P; 0x20 makes the
// terminal a code page 437 one; 0x40 has the terminal's answers awaited
// throughout; 0x80 has them awaited until the Primary Device Attributes
// answer comes, as the terminal host does after its keyboard query.
//
// Plan byte i says how the i-th read is cut (low four bits: 1-16 bytes) and
// how long the terminal then stays silent (high four bits, times 8 ms); the
// plan is used round and round. No plan bytes: the bytes come in one read.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/Cp437.h"

namespace keyfuzz {

inline constexpr std::uint8_t kPlanLength = 0x1f;
inline constexpr std::uint8_t kCp437 = 0x20;
inline constexpr std::uint8_t kAnswersAwaited = 0x40;
inline constexpr std::uint8_t kAnswersUntilDa1 = 0x80;

struct Input {
    meridox::Charset charset = meridox::Charset::Utf8;
    bool answersAwaited = false;  // from the start
    bool untilDa1 = false;        // and no longer once DA1 has come
    std::string_view plan;
    std::string_view bytes;
};

// Takes at least one byte.
inline Input parse(const std::uint8_t* data, std::size_t size) {
    const std::uint8_t mode = data[0];
    const std::size_t planLength = std::min<std::size_t>(mode & kPlanLength, size - 1);
    const auto* text = reinterpret_cast<const char*>(data + 1);
    return Input{(mode & kCp437) != 0 ? meridox::Charset::Cp437 : meridox::Charset::Utf8,
                 (mode & (kAnswersAwaited | kAnswersUntilDa1)) != 0, (mode & kAnswersUntilDa1) != 0,
                 std::string_view(text, planLength), std::string_view(text + planLength, size - 1 - planLength)};
}

// The input that parse() reads back as these; the plan is at most 31 bytes.
inline std::string compose(std::uint8_t modeBits, std::string_view plan, std::string_view bytes) {
    std::string input(1, static_cast<char>(modeBits | static_cast<std::uint8_t>(plan.size())));
    return input.append(plan).append(bytes);
}

struct Step {
    std::size_t length;
    std::chrono::milliseconds pause;
};

inline Step stepOf(std::uint8_t plan) {
    return Step{static_cast<std::size_t>(plan & 0x0F) + 1, std::chrono::milliseconds{8 * (plan >> 4)}};
}

}  // namespace keyfuzz
