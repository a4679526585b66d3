#pragma once
// The code page 437 glyphs the screens draw with, named for what they show.
#include <cstdint>

namespace meridox::glyph {

// Shade and blocks.
inline constexpr std::uint8_t kMediumShade = 177;     // ▒
inline constexpr std::uint8_t kFullBlock = 219;       // █
inline constexpr std::uint8_t kLowerHalfBlock = 220;  // ▄
inline constexpr std::uint8_t kUpperHalfBlock = 223;  // ▀

// Single lines.
inline constexpr std::uint8_t kSingleVertical = 179;    // │
inline constexpr std::uint8_t kSingleHorizontal = 196;  // ─
inline constexpr std::uint8_t kSingleCross = 197;       // ┼

// Double lines: the sides and the corners.
inline constexpr std::uint8_t kDoubleVertical = 186;     // ║
inline constexpr std::uint8_t kDoubleHorizontal = 205;   // ═
inline constexpr std::uint8_t kDoubleDownRight = 201;    // ╔
inline constexpr std::uint8_t kDoubleDownLeft = 187;     // ╗
inline constexpr std::uint8_t kDoubleUpRight = 200;      // ╚
inline constexpr std::uint8_t kDoubleUpLeft = 188;       // ╝
// Where a double rule meets a double side.
inline constexpr std::uint8_t kDoubleVerticalRight = 204;  // ╠
inline constexpr std::uint8_t kDoubleVerticalLeft = 185;   // ╣
// Where a single line meets a double one.
inline constexpr std::uint8_t kDoubleVerticalSingleRight = 199;  // ╟
inline constexpr std::uint8_t kDoubleVerticalSingleLeft = 182;   // ╢
inline constexpr std::uint8_t kDoubleHorizontalSingleDown = 209;  // ╤
inline constexpr std::uint8_t kDoubleHorizontalSingleUp = 207;    // ╧

}  // namespace meridox::glyph
