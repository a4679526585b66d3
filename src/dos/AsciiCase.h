#pragma once
// Upper-casing as the program does it everywhere: the bytes a to z become A
// to Z and every other byte, code page 437 letters included, stays.
#include <cstddef>
#include <string>
#include <string_view>

namespace meridox {

constexpr char upperAscii(char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch; }

inline std::string upperAscii(std::string_view text) {
    std::string out(text);
    for (char& ch : out) ch = upperAscii(ch);
    return out;
}

// The same bytes but for the case of a to z.
constexpr bool sameIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upperAscii(a[i]) != upperAscii(b[i])) return false;
    }
    return true;
}

}  // namespace meridox
