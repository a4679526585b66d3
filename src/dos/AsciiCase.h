#pragma once
// Upper-casing as the program does it everywhere: the bytes a to z become A
// to Z and every other byte, code page 437 letters included, stays.
#include <string>
#include <string_view>

namespace meridox {

constexpr char upperAscii(char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch; }

inline std::string upperAscii(std::string_view text) {
    std::string out(text);
    for (char& ch : out) ch = upperAscii(ch);
    return out;
}

}  // namespace meridox
