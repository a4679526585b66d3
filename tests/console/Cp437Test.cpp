// The code page 437 table: the glyphs the screens use, the blanks, the
// pictures of the control codes, and typing back.
#include "console/Cp437.h"

#include <gtest/gtest.h>

namespace meridox {
namespace {

TEST(Cp437, GlyphsTheScreensAndAnswersUse) {
    struct Row {
        int code;
        char32_t ch;
    } const rows[] = {
        {1, U'\u263A'}, {4, U'\u2666'}, {14, U'\u266B'}, {16, U'\u25BA'}, {26, U'\u2192'},
        {127, U'\u2302'}, {130, U'\u00E9'}, {177, U'\u2592'}, {179, U'\u2502'}, {182, U'\u2562'},
        {185, U'\u2563'}, {186, U'\u2551'}, {187, U'\u2557'}, {188, U'\u255D'}, {196, U'\u2500'},
        {197, U'\u253C'}, {199, U'\u255F'}, {200, U'\u255A'}, {201, U'\u2554'}, {204, U'\u2560'},
        {205, U'\u2550'}, {207, U'\u2567'}, {209, U'\u2564'}, {219, U'\u2588'}, {220, U'\u2584'},
        {223, U'\u2580'}, {224, U'\u03B1'}, {254, U'\u25A0'},
        {0, U' '}, {32, U' '}, {255, U' '}, {65, U'A'},
    };
    // Codes 0, 32 and 255 all show as a plain space, so from the glyph alone they cannot be told
    // apart.
    for (const Row& r : rows) EXPECT_EQ(cp437::toUnicode(static_cast<std::uint8_t>(r.code)), r.ch) << r.code;
    EXPECT_EQ(cp437::utf8(205), "\xe2\x95\x90");
    EXPECT_EQ(cp437::utf8(130), "\xc3\xa9");
    EXPECT_EQ(cp437::utf8(65), "A");
}

TEST(Cp437, Utf8OfOneToFourBytes) {
    EXPECT_EQ(cp437::encodeUtf8(U'A'), "A");
    EXPECT_EQ(cp437::encodeUtf8(U'\u007F'), "\x7f");
    EXPECT_EQ(cp437::encodeUtf8(U'\u00A0'), "\xc2\xa0");
    // U+07FF is the last character that fits two bytes and U+0800 the first that needs three, so
    // these two lines hold the boundary from both sides.
    EXPECT_EQ(cp437::encodeUtf8(U'\u07FF'), "\xdf\xbf");
    EXPECT_EQ(cp437::encodeUtf8(U'\u0800'), "\xe0\xa0\x80");
    EXPECT_EQ(cp437::encodeUtf8(U'\u2302'), "\xe2\x8c\x82");
    EXPECT_EQ(cp437::encodeUtf8(U'\U0001F600'), "\xf0\x9f\x98\x80");
}

TEST(Cp437, EveryCodeHasOneDistinctPrintableCharacter) {
    for (int code = 0; code < 256; ++code) {
        const char32_t ch = cp437::toUnicode(static_cast<std::uint8_t>(code));
        EXPECT_GE(ch, U' ') << code;
        EXPECT_NE(ch, U'\x7f') << code;
        const auto back = cp437::codeOfGlyph(ch);
        // An ASSERT, since the next check dereferences the result.
        ASSERT_TRUE(back.has_value()) << code;
        // Codes 0 and 255 are blanks like 32, and a space can lead back to one code only, so they
        // are left out of the round trip.
        if (code != 0 && code != 255) {
            EXPECT_EQ(*back, code);
        }
        const std::string bytes(cp437::utf8(static_cast<std::uint8_t>(code)));
        EXPECT_EQ(bytes, cp437::encodeUtf8(ch));
        // Three bytes reach up to U+FFFF, so a glyph needing four would fail here.
        EXPECT_LE(bytes.size(), 3u);
    }
}

// Typing is stricter than looking up a glyph: U+263A is what code 1 shows, yet typing it gives no
// code. Typing also tells the no-break space from the space, giving 255, although code 255 shows
// as a plain space.
TEST(Cp437, TypedCharactersToCodes) {
    EXPECT_EQ(cp437::fromUnicode(U'\u00E9'), 130);
    EXPECT_EQ(cp437::fromUnicode(U'a'), 'a');
    EXPECT_EQ(cp437::fromUnicode(U'\u2302'), 127);
    EXPECT_EQ(cp437::fromUnicode(U'\u00A0'), 255);
    EXPECT_EQ(cp437::fromUnicode(U'\u03C0'), 227);
    EXPECT_EQ(cp437::fromUnicode(U'\u20AC'), std::nullopt) << "euro sign: no code";
    EXPECT_EQ(cp437::fromUnicode(U'\u263A'), std::nullopt) << "the picture of a control code";
    EXPECT_EQ(cp437::fromUnicode(U'\u2190'), std::nullopt) << "the picture of Esc";
}

TEST(Cp437, ACodePage437TerminalGetsEachCodeAsItsByteButTheControls) {
    for (int c = 0; c < 256; ++c) {
        const auto code = static_cast<std::uint8_t>(c);
        const std::string_view bytes = cp437::glyphBytes(code, Charset::Cp437);
        // Must hold before bytes[0] is read; an empty view would have no first byte.
        ASSERT_EQ(bytes.size(), 1u) << c;
        const auto b = static_cast<unsigned char>(bytes[0]);
        // The two blank codes go out as a real space, not as their own bytes.
        if (c == 0 || c == 255) {
            EXPECT_EQ(b, ' ') << c;
        } else if (c < 32 || c == 127) {
            // Codes 1 to 31 and 127 all share the byte 254, the small square, so on such a
            // terminal their pictures are lost but the column count stays right.
            EXPECT_EQ(b, 254) << c << ": a control code would act, not show";
        } else {
            EXPECT_EQ(b, c);
        }
        // The same call with the UTF-8 charset gives the full glyph, pictures of the control codes
        // included.
        EXPECT_EQ(cp437::glyphBytes(code, Charset::Utf8), cp437::utf8(code)) << c;
    }
}

}  // namespace
}  // namespace meridox
