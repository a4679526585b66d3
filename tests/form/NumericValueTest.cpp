#include "form/NumericValue.h"

#include <gtest/gtest.h>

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
        {"3000000000&", 3e9}, {"1E400%", inf},
        {"1E-400", 0}, {"0E99999999999999999999", 0},
    });
    EXPECT_EQ(numericValue(std::string(400, '9')), inf);
    EXPECT_EQ(numericValue("&H" + std::string(300, 'F')), inf);
    EXPECT_DOUBLE_EQ(numericValue(std::string(255, '9')), 1e255);
}

// Every reading is the double nearest to the number as written, the same on
// a processor that keeps 80 bits between steps (the 32-bit program's x87
// unit) as on one that keeps 64: cases where a reading through wider
// intermediate values, through rounding twice or through a double at every
// digit lands on another double. The expected values are C++ literals, which
// the compiler rounds correctly whatever the target's floating point.
TEST(NumericValue, NearestDoubleWhateverThePrecisionKept) {
    const double inf = std::numeric_limits<double>::infinity();
    const double largest = std::numeric_limits<double>::max();
    const double smallest = std::numeric_limits<double>::denorm_min();
    expectValues({
        // 2^53 + 1 is halfway between two doubles: to the even one, 2^53.
        {"9007199254740993", 9007199254740992.0}, {"9007199254740995", 9007199254740996.0},
        {"9007199254740993.0000000000000000000000000001", 9007199254740994.0},
        // 2^53 + 1 + 2^-11: rounded first to the x87's 64 bits it becomes
        // 2^53 + 1, a tie, and then 2^53; the nearest double is 2^53 + 2.
        {"9007199254740993.00048828125", 9007199254740994.0},
        {"0.1", 0.1}, {"0.3", 0.3}, {"2.2250738585072014E-308", 2.2250738585072014e-308},
        {"1.7976931348623157E308", largest}, {"1.7976931348623158E308", largest},
        {"1E308", 1e308}, {"1E309", inf}, {"1E361", inf}, {"-1E361", -inf}, {"10E308", inf},
        {"4.9406564584124654E-324", smallest}, {"5E-324", smallest}, {"-5E-324", -smallest},
        {"2.4703282292062328E-324", smallest}, {"2.4703282292062327E-324", 0.0},
        {"7.4109846876186982E-324", 2 * smallest},  // 1.5 x the smallest: to the even, 2 x
        {"1E-324", 0.0}, {"1E-325", 0.0},
        {"123456789012345678901234567890", 123456789012345678901234567890.0},
        {"0.000000000000000000000000000001234567890123456789", 1.234567890123456789e-30},
        // A whole number through a double at every digit would drop the last
        // 1 of 2^57 + 17 at the 14th digit (2^53 + 1 is a tie) and end on
        // 2^57; the nearest double is 2^57 + 32.
        {"&H200000000000011", 144115188075855904.0}, {"&O10000000000000000021", 144115188075855904.0},
        {"&H20000000000001", 9007199254740992.0}, {"&HFFFFFFFFFFFFFFFF", 18446744073709551615.0},
        {"&H" + std::string(255, 'F'), 0x1p1020}, {"&H1" + std::string(256, '0'), inf},
    });
    EXPECT_TRUE(std::signbit(numericValue("-1E-400")));
}

// 5^1075 x 10^-1075 is 2^-1075, exactly half the smallest double: a tie,
// which goes to the even 0; a 1 in its 800th digit or later, past where
// the digits are cut off, tips it over to the smallest double.
constexpr const char* kHalfSmallest =
    "247032822920623272088284396434110686182529901307162382212792841250337753635104375932649918180817"
    "996189898282347722858865463328355177969898199387398005390939063150356595155702263922908583924491"
    "051844359318028499365361525003193704576782492193656236698636584807570015857692699037063119282795"
    "585513329278343384093519780155312465972635795746227664652728272200563740064854999770965994704540"
    "208281662262378573934507363390079677619305775067401763246736009689513405355374585166611342237666"
    "786041621596804619144672918403005300575308490487653917113865916462395249126236538818796362393732"
    "804238910186723484976682350898633885879256283027559956575244555072551893136908362547791869486679"
    "94968324049705821028513185451396213837722826145437693412532098591327667236328125";
// (2^54 - 1) x 2^970, exactly halfway from the largest double to 2^1024: a
// tie, which goes to the even 2^1024, an infinity.
constexpr const char* kHalfPastLargest =
    "179769313486231580793728971405303415079934132710037826936173778980444968292764750946649017977587"
    "207096330286416692887910946555547851940402630657488671505820681908902000708383676273854845817711"
    "531764475730270069855571366959622842914819860834936475292719074168444365510704342711559699508093"
    "042880177904174497792";

TEST(NumericValue, HalfwayPointsDecidedByTheirLastDigit) {
    const std::string halfSmallest = kHalfSmallest;
    const std::string halfPastLargest = kHalfPastLargest;
    const double smallest = std::numeric_limits<double>::denorm_min();
    const double largest = std::numeric_limits<double>::max();
    const double inf = std::numeric_limits<double>::infinity();
    expectValues({
        {halfSmallest + "E-1075", 0.0},
        {halfSmallest + std::string(200, '0') + "1E-1276", smallest},
        {halfSmallest + std::string(2000, '0') + "1E-3076", smallest},
        {"0." + std::string(323, '0') + halfSmallest, 0.0},
        {halfPastLargest, inf},
        {halfPastLargest.substr(0, 308) + "1", largest},  // one less than the tie (its last digit is 2)
        {halfPastLargest + ".000000000000000000000000000000000000001", inf},
        {"-" + halfPastLargest, -inf},
    });
}

}  // namespace
}  // namespace meridox
