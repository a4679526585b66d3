#include "dos/AsciiCase.h"

#include <gtest/gtest.h>

namespace meridox {
namespace {

TEST(UpperAscii, ChangesOnlyTheLettersAToZ) {
    EXPECT_EQ(upperAscii("d:\\wc30\\doors\\qx"), "D:\\WC30\\DOORS\\QX");
    EXPECT_EQ(upperAscii("az AZ 09 {}`@"), "AZ AZ 09 {}`@");
    EXPECT_EQ(upperAscii("az{}@[`AZ09\x84\xE1"), "AZ{}@[`AZ09\x84\xE1");
    // Code page 437 letters with accents are not letters here.
    EXPECT_EQ(upperAscii("\x84\x81\xA4"), "\x84\x81\xA4");
    EXPECT_EQ(upperAscii(""), "");
    EXPECT_EQ(upperAscii('q'), 'Q');
    EXPECT_EQ(upperAscii('{'), '{');
}

// The case-blind match of host names: a to z against A to Z only, so "[" is
// not "{" and an accented letter matches only itself.
TEST(SameIgnoringAsciiCase, MatchesOnlyTheLettersAToZAcrossCase) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    } const cases[] = {
        {"doors", "DOORS", true}, {"QX.CFG", "qx.cfg", true}, {"", "", true},
        {"[", "{", false},        {"@", "`", false},          {"\x84", "\x8E", false},
        {"doors", "door", false},
    };
    for (const Case& c : cases) EXPECT_EQ(sameIgnoringAsciiCase(c.a, c.b), c.same) << c.a << " / " << c.b;
}

}  // namespace
}  // namespace meridox
