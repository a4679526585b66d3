#include "console/Cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace meridox::cp437 {
namespace {

// Code page 437, all 256 codes. 0 and 255 are shown as a plain blank.
constexpr std::array<char32_t, 256> kUnicode{
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
    U' ',      U'!',      U'"',      U'#',      U'$',      U'%',      U'&',      U'\'',
    U'(',      U')',      U'*',      U'+',      U',',      U'-',      U'.',      U'/',
    U'0',      U'1',      U'2',      U'3',      U'4',      U'5',      U'6',      U'7',
    U'8',      U'9',      U':',      U';',      U'<',      U'=',      U'>',      U'?',
    U'@',      U'A',      U'B',      U'C',      U'D',      U'E',      U'F',      U'G',
    U'H',      U'I',      U'J',      U'K',      U'L',      U'M',      U'N',      U'O',
    U'P',      U'Q',      U'R',      U'S',      U'T',      U'U',      U'V',      U'W',
    U'X',      U'Y',      U'Z',      U'[',      U'\\',     U']',      U'^',      U'_',
    U'`',      U'a',      U'b',      U'c',      U'd',      U'e',      U'f',      U'g',
    U'h',      U'i',      U'j',      U'k',      U'l',      U'm',      U'n',      U'o',
    U'p',      U'q',      U'r',      U's',      U't',      U'u',      U'v',      U'w',
    U'x',      U'y',      U'z',      U'{',      U'|',      U'}',      U'~',      U'\u2302',
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U' ',
};

// A character's UTF-8 bytes, worked out by the compiler: the tables below
// are read-only data, not strings built when the program starts.
struct Utf8Code {
    std::array<char, 4> bytes{};
    std::uint8_t size = 0;
};

constexpr Utf8Code utf8Code(char32_t ch) {
    Utf8Code code;
    const auto put = [&code](std::uint32_t byte) { code.bytes[code.size++] = static_cast<char>(byte); };
    if (ch < 0x80) {
        put(ch);
    } else if (ch < 0x800) {
        put(0xC0 | (ch >> 6));
        put(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        put(0xE0 | (ch >> 12));
        put(0x80 | ((ch >> 6) & 0x3F));
        put(0x80 | (ch & 0x3F));
    } else {
        put(0xF0 | (ch >> 18));
        put(0x80 | ((ch >> 12) & 0x3F));
        put(0x80 | ((ch >> 6) & 0x3F));
        put(0x80 | (ch & 0x3F));
    }
    return code;
}

constexpr std::array<Utf8Code, 256> kUtf8 = [] {
    std::array<Utf8Code, 256> table{};
    for (std::size_t i = 0; i < table.size(); ++i) table[i] = utf8Code(kUnicode[i]);
    return table;
}();

// The byte a code is drawn with where the terminal takes code page 437
// itself: 0 and 255 as a blank, the control codes as a small square (254).
constexpr std::array<char, 256> kGlyph = [] {
    std::array<char, 256> table{};
    for (int c = 0; c < 256; ++c) {
        const bool control = c < 32 || c == 127;
        table[static_cast<std::size_t>(c)] = c == 0 || c == 255 ? ' ' : control ? static_cast<char>(254) : static_cast<char>(c);
    }
    return table;
}();

// Drawn characters back to codes, sorted by character for a binary search.
// The blank is 32; 0 and 255 are drawn as the same blank.
struct ReverseTable {
    std::array<std::pair<char32_t, std::uint8_t>, 254> entries{};
    ReverseTable() {
        for (int code = 1; code <= 254; ++code) {
            entries[static_cast<std::size_t>(code - 1)] = {kUnicode[static_cast<std::size_t>(code)],
                                                           static_cast<std::uint8_t>(code)};
        }
        std::sort(entries.begin(), entries.end());
    }
};

const ReverseTable& reverseTable() {
    static const ReverseTable table;
    return table;
}

}  // namespace

char32_t toUnicode(std::uint8_t code) { return kUnicode[code]; }

std::string_view utf8(std::uint8_t code) { return {kUtf8[code].bytes.data(), kUtf8[code].size}; }

std::string_view glyphBytes(std::uint8_t code, Charset charset) {
    if (charset == Charset::Utf8) return utf8(code);
    return {&kGlyph[code], 1};
}

std::optional<std::uint8_t> codeOfGlyph(char32_t ch) {
    const auto& entries = reverseTable().entries;
    auto it = std::lower_bound(entries.begin(), entries.end(), std::pair<char32_t, std::uint8_t>{ch, 0});
    if (it == entries.end() || it->first != ch) return std::nullopt;
    return it->second;
}

std::optional<std::uint8_t> fromUnicode(char32_t ch) {
    if (ch >= 0x20 && ch <= 0x7E) return static_cast<std::uint8_t>(ch);
    if (ch == U'\u00A0') return 255;  // no-break space
    auto code = codeOfGlyph(ch);
    if (code && *code >= 127) return code;
    return std::nullopt;
}

std::string encodeUtf8(char32_t ch) {
    const Utf8Code code = utf8Code(ch);
    return std::string(code.bytes.data(), code.size);
}

}  // namespace meridox::cp437
