#pragma once
// The sixteen colours of the PC colour text screen by name, as setColour
// takes them: any of them as a foreground, the first eight as a background
// (a background of 8-15 shows as its 0-7 counterpart).
namespace meridox::colour {

inline constexpr int kBlack = 0;
inline constexpr int kBlue = 1;
inline constexpr int kGreen = 2;
inline constexpr int kCyan = 3;
inline constexpr int kRed = 4;
inline constexpr int kMagenta = 5;
inline constexpr int kBrown = 6;
inline constexpr int kLightGrey = 7;
inline constexpr int kDarkGrey = 8;
inline constexpr int kLightBlue = 9;
inline constexpr int kLightGreen = 10;
inline constexpr int kLightCyan = 11;
inline constexpr int kLightRed = 12;
inline constexpr int kLightMagenta = 13;
inline constexpr int kYellow = 14;
inline constexpr int kWhite = 15;

// The foreground that shows the colour blinking: 16 on from its number.
constexpr int blinking(int fg) { return fg + 16; }

}  // namespace meridox::colour
