#pragma once
// Code page 437 glyphs as Unicode: the terminal is sent every cell as UTF-8,
// and characters typed in UTF-8 are turned back into code page 437 codes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace meridox {

// What a terminal is set to: UTF-8 (every modern terminal), or code page 437
// (BBS terminal programs, PuTTY set to CP437), whose bytes are the glyphs.
enum class Charset { Utf8, Cp437 };

}  // namespace meridox

namespace meridox::cp437 {

// The Unicode character drawn for a glyph code. Codes 0, 32 and 255 are a
// plain blank; the control codes 1-31 and 127 have their picture glyphs, so
// no cell ever sends a control character.
char32_t toUnicode(std::uint8_t code);

// The UTF-8 bytes of a glyph code's character (1 to 3 bytes).
std::string_view utf8(std::uint8_t code);

// The bytes a terminal of this character set is sent for a glyph code. On a
// code page 437 terminal a code is its own byte, but for 0 and 255 (a blank)
// and the control codes 1-31 and 127, which such a terminal would act on:
// those go out as the small square of code 254.
std::string_view glyphBytes(std::uint8_t code, Charset charset);

// The code page 437 code of a typed character, for the characters of codes
// 127-255 (and the no-break space as 255). Printable ASCII maps to itself.
// The pictures of the control codes 1-31 give nothing: those codes are keys
// with a meaning of their own (Enter, Esc, Tab, Backspace).
std::optional<std::uint8_t> fromUnicode(char32_t ch);

// The code whose glyph is drawn as this character: the inverse of toUnicode
// over all codes, the blank giving 32. For reading back what a terminal shows.
std::optional<std::uint8_t> codeOfGlyph(char32_t ch);

// The UTF-8 encoding of one character.
std::string encodeUtf8(char32_t ch);

}  // namespace meridox::cp437
