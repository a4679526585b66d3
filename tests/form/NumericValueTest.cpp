#include "form/NumericValue.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace meridox {
namespace {

struct Case {
    std::string text;
    double want;
};

void expectValues(std::initializer_list<Case> cases) {
    for (const auto& c : cases) {
        const double got = numericValue(c.text);
        EXPECT_EQ(got, c.want) << '"' << c.text << '"';
    }
}

TEST(NumericValue, NodeCountAnswers) {
    expectValues({
        {"4", 4}, {"4 nodes", 4}, {"-2", -2}, {"12", 12},
        {"", 0}, {"0", 0}, {"0.0", 0}, {"-0", 0}, {"ABC", 0}, {"&H0", 0},
    });
    EXPECT_TRUE(std::signbit(numericValue("-0")));
}

TEST(NumericValue, DecimalNumbers) {
    expectValues({
        {"+5", 5}, {".5", 0.5}, {"-.25", -0.25}, {"5.", 5}, {"007", 7},
        {"1.2.3", 1.2},          // a second point ends the number
        {"--5", 0}, {"+-5", 0}, {"-", 0}, {".", 0}, {"-.", 0},
        {"E5", 0}, {"x4", 0},    // cannot begin a number
        {"4x5", 4}, {"3,4", 3}, {"2\"", 2},
    });
}

TEST(NumericValue, ExponentsWithEOrD) {
    expectValues({
        {"1E3", 1000}, {"1e3", 1000}, {"1D3", 1000}, {"1d3", 1000},
        {"2.5E-1", 0.25}, {"25E+1", 250}, {".5D1", 5},
        {"1E", 1}, {"1E-", 1}, {"1Ex", 1},  // an exponent without digits counts as none
        {"4 dogs", 4},
        {"0E999", 0},
    });
}

TEST(NumericValue, BlanksTabsAndLineBreaksAreSkippedBeforeAndInside) {
    expectValues({
        {"1 2", 12}, {" \t\r\n7", 7}, {"- 2", -2}, {"1 . 5", 1.5}, {"1 E 2", 100},
        {"1E - 2", 0.01}, {"1\t0\r0\n0", 1000}, {"  -  .  5", -0.5},
    });
}

TEST(NumericValue, HexadecimalAndOctal) {
    expectValues({
        {"&H1F", 31}, {"&h1f", 31}, {"&HFFFF", 65535}, {"&HG", 0}, {"&H", 0},
        {"&O17", 15}, {"&o17", 15}, {"&17", 15}, {"&18", 1}, {"&8", 0}, {"&", 0},
        {" &H10", 16},                  // blanks before the ampersand are skipped
        {"& H1", 0}, {"&H 1", 0}, {"&1 1", 1},  // but none after it
        {"&H00000000000000000001", 1},
    });
}

TEST(NumericValue, TypeMarks) {
    expectValues({
        {"5!", 5}, {"5#", 5}, {"&H10#", 16},
        {"12%", 12}, {"12&", 12}, {"-12%", -12}, {"&H10%", 16},
        // A whole-number mark rounds to the nearest whole number, halves to even.
        {"0.4%", 0}, {"0.6%", 1}, {"2.5%", 2}, {"3.5&", 4}, {"-0.4&", 0},
        {"-2.5%", -2}, {"-3.5%", -4}, {"0.5%", 0}, {"1.5%", 2}, {"0.49999999999999994%", 0},
        {"32766.5%", 32766}, {"-32767.5%", -32768}, {"2147483646.5&", 2147483646.0},
        {"32767%", 32767}, {"-32768%", -32768}, {"2147483647&", 2147483647.0},
    });
}

// The values that have no whole-number or double reading stay non-zero, so
// the form accepts them as a node count.
TEST(NumericValue, OutOfRangeNumbersAreNonZero) {
    const double inf = std::numeric_limits<double>::infinity();
    expectValues({
        {"1E400", inf}, {"-1E400", -inf}, {"1D99999999999999999999999", inf},
        {"0.00001E400", inf},
        {"32768%", 32768}, {"-32769%", -32769}, {"40000%", 40000}, {"&HFFFF%", 65535},
        {"32767.5%", 32767.5}, {"-32768.6%", -32768.6}, {"2147483647.5&", 2147483647.5},
        {"3000000000&", 3e9}, {"1E400%", inf},
        {"1E-400", 0}, {"0E99999999999999999999", 0},
    });
    EXPECT_EQ(numericValue(std::string(400, '9')), inf);
    EXPECT_EQ(numericValue("&H" + std::string(300, 'F')), inf);
    EXPECT_DOUBLE_EQ(numericValue(std::string(255, '9')), 1e255);
}

// Every decimal reading is the double nearest to the number written, the
// rounding std::from_chars does: halfway cases, digits beyond a double's
// precision, points far into the digits, the ends of the range.
TEST(NumericValue, DecimalsAreCorrectlyRounded) {
    const std::string longDigits = "1" + std::string(300, '0') + "1";
    for (const std::string& text : std::initializer_list<std::string>{
             "0.1", "0.3", "1.1", "123.456", "4", "0007.50", "999999999999999", "999999999999999e22",
             "1e22", "1e-22", "123456789012345e-22", "0.000000000000000000000000000001", "1000000000000000",
             "9999999999999999", "1e-23", "7e22", "3.14159265358979323846264338327950288",
             "9007199254740993", "9007199254740992.5", "9007199254740993.0000000000000000001",
             "4503599627370496.5", "4503599627370497.5", "1e23", "8.589973e9", "2.2250738585072011e-308",
             "2.2250738585072014e-308", "4.9406564584124654e-324", "1.7976931348623157e308",
             "1.7976931348623158e308", "0.000000000000000000000000000000000001234e40",
             "123456789012345678901234567890e-25", "-0.1", "-1.5e-5", ".5e1", "5.e-1",
             longDigits + "e-301", "0." + longDigits, std::string(250, '9') + ".9e-200"}) {
        double want = 0.0;
        const auto read = std::from_chars(text.data(), text.data() + text.size(), want);
        ASSERT_EQ(read.ec, std::errc{}) << text;
        ASSERT_EQ(read.ptr, text.data() + text.size()) << text;
        EXPECT_EQ(numericValue(text), want) << text;
    }
}

}  // namespace
}  // namespace meridox
