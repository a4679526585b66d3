// The code pages of the answers: characters at the codes their published
// charts give, the characters each lacks, every code back to itself, a code
// page 437 terminal's bytes, and DOS text in UTF-8.
#include "console/CodePage.h"

#include <gtest/gtest.h>

namespace meridox {
namespace {

// A number the code page does not know fails the calling test but does not end it: the function
// returns a value, so it cannot use an ASSERT. Later checks then run against the default page,
// 437.
CodePage page(int number) {
    const std::optional<CodePage> found = CodePage::numbered(number);
    EXPECT_TRUE(found) << number;
    return found.value_or(CodePage());
}

TEST(CodePage, CharactersStandAtTheirChartsCodes) {
    const struct {
        int page;
        // Kept as an int so that a failure prints it as a number; a std::uint8_t would be streamed
        // as a character.
        int code;
        char32_t ch;
    } rows[] = {
        {437, 0x82, U'\u00E9'}, {437, 0x9D, U'\u00A5'}, {437, 0xE1, U'\u00DF'},  {437, 0xFF, U'\u00A0'},
        {850, 0x82, U'\u00E9'}, {850, 0x9D, U'\u00D8'}, {850, 0xBE, U'\u00A5'},  {850, 0xD5, U'\u0131'},
        {858, 0xD5, U'\u20AC'}, {852, 0x88, U'\u0142'}, {852, 0xA5, U'\u0105'},  {852, 0x9D, U'\u0141'},
        {866, 0x80, U'\u0410'}, {866, 0x84, U'\u0414'}, {866, 0xE0, U'\u0440'},  {737, 0x80, U'\u0391'},
        {862, 0x80, U'\u05D0'}, {865, 0x9B, U'\u00F8'}, {857, 0x8D, U'\u0131'},  {866, 0xC9, U'\u2554'},
        {850, 0x7F, U'\u2302'}, {866, 0x7F, U'\u2302'},
    };
    // Each row is checked both ways, code to character and back. 0x9D is the yen sign on 437 but
    // U+00D8 on 850, which has the yen sign at 0xBE; 850 and 858 are told apart by 0xD5.
    for (const auto& r : rows) {
        const CodePage cp = page(r.page);
        EXPECT_EQ(cp.charOf(static_cast<std::uint8_t>(r.code)), r.ch) << r.page << " " << r.code;
        EXPECT_EQ(cp.codeOf(r.ch), std::optional<std::uint8_t>(static_cast<std::uint8_t>(r.code)))
            << r.page << " " << r.code;
    }
}

TEST(CodePage, ACharacterACodePageLacksHasNoCode) {
    const struct {
        int page;
        char32_t ch;
    } rows[] = {
        {437, U'\u00D8'}, {437, U'\u0142'}, {850, U'\u0142'}, {850, U'\u20AC'}, {858, U'\u0131'},
        {852, U'\u00F1'}, {866, U'\u00E9'}, {866, U'\u0142'}, {850, U'\u4E2D'}, {866, U'\U0001F600'},
        {850, U'\u263A'},  // the picture of code 1: a code no character types
    };
    for (const auto& r : rows) EXPECT_FALSE(page(r.page).codeOf(r.ch)) << r.page << " U+" << std::hex << int(r.ch);
}

// A table with one character at two codes, or a code at the wrong place,
// would give some code back as another.
TEST(CodePage, EveryCodeWithACharacterIsTypedBackAsItself) {
    // The pages come from the class's own list, so a page added there is tested here with no
    // change.
    for (const int number : CodePage::numbers()) {
        const CodePage cp = page(number);
        EXPECT_EQ(cp.number(), number);
        int withCharacter = 0;
        // Starts at 127 because that code has a character of its own, U+2302; 0x20 to 0x7E are
        // checked below as standing for themselves.
        for (int code = 127; code < 256; ++code) {
            const char32_t ch = cp.charOf(static_cast<std::uint8_t>(code));
            // A zero character marks a code the page leaves empty, so there is nothing to type
            // back.
            if (ch == 0) continue;
            ++withCharacter;
            EXPECT_EQ(cp.codeOf(ch), std::optional<std::uint8_t>(static_cast<std::uint8_t>(code))) << number << " " << code;
        }
        // Of the 129 codes tried, more than 100 must have a character; otherwise a page that
        // answered zero throughout would pass.
        EXPECT_GT(withCharacter, 100) << number;
        for (char32_t ch = 0x20; ch < 0x7F; ++ch) EXPECT_EQ(cp.codeOf(ch), std::optional<std::uint8_t>(ch)) << number;
        // U+007F is the character DEL, not the code 0x7F, and so it has no code even though code
        // 0x7F has a character.
        for (char32_t ch : {U'\0', U'\r', U'\x1b', U'\x7f'}) EXPECT_FALSE(cp.codeOf(ch)) << number;
    }
}

TEST(CodePage, TheUsualCodePagesAreKnownAndOthersAreNot) {
    for (const int number : {437, 850, 852, 866}) EXPECT_TRUE(CodePage::numbered(number)) << number;
    for (const int number : {0, 1252, 65001, 932, 436}) EXPECT_FALSE(CodePage::numbered(number)) << number;
    // The default page that page() falls back on.
    EXPECT_EQ(CodePage().number(), 437);
}

TEST(CodePage, ACodePage437TerminalsBytesAreTakenByTheirCharacters) {
    for (int byte = 0x80; byte < 0x100; ++byte) {
        // On page 437 itself every high byte must come back unchanged.
        EXPECT_EQ(CodePage().codeOfCp437(static_cast<std::uint8_t>(byte)), std::optional<std::uint8_t>(byte)) << byte;
    }
    const CodePage cp850 = page(850);
    EXPECT_EQ(cp850.codeOfCp437(0x82), std::optional<std::uint8_t>(0x82)) << "e acute";
    // The byte is read as a 437 character and then looked up in this page: 0x9D is yen, which 850
    // has at 0xBE. Passing the byte through would type U+00D8 instead.
    EXPECT_EQ(cp850.codeOfCp437(0x9D), std::optional<std::uint8_t>(0xBE)) << "yen";
    EXPECT_EQ(cp850.codeOfCp437(0xFF), std::optional<std::uint8_t>(0xFF)) << "no-break space";
    EXPECT_FALSE(cp850.codeOfCp437(0xE0)) << "alpha";
    EXPECT_EQ(page(866).codeOfCp437(0xC9), std::optional<std::uint8_t>(0xC9)) << "a frame corner";
}

TEST(CodePage, DosTextInUtf8) {
    // The literal is split after \xA2 because a hex escape takes every hex digit that follows, and
    // the d would be read as part of it.
    EXPECT_EQ(page(852).utf8("C:\\\x9D\xA2" "d\xAB"), "C:\\\u0141\u00F3d\u017A");
    // Code 1 stays the control character here, not its picture, while 0x7F and 0xFF become U+2302
    // and the no-break space.
    EXPECT_EQ(CodePage().utf8("CAF\x90\x01\x7F\xFF"), "CAF\u00C9\x01\u2302\u00A0");
    EXPECT_EQ(page(866).utf8("\x80\x8F"), "\u0410\u041F");
    EXPECT_EQ(page(857).utf8("A\xD5"), "A?") << "a code without a character";
}

}  // namespace
}  // namespace meridox
