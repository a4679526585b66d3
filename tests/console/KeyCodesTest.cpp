#include "console/KeyCodes.h"

#include <gtest/gtest.h>

namespace meridox {
namespace {

// Alt with a letter is reported by the scan code of the letter's key on a PC
// keyboard.
TEST(KeyCodes, AltLetterScanIsTheScanCodeOfTheLettersKey) {
    const struct {
        char letter;
        int scan;
    } cases[] = {
        {'A', 30}, {'B', 48}, {'C', 46}, {'D', 32}, {'E', 18}, {'F', 33}, {'G', 34}, {'H', 35}, {'I', 23},
        {'J', 36}, {'K', 37}, {'L', 38}, {'M', 50}, {'N', 49}, {'O', 24}, {'P', 25}, {'Q', 16}, {'R', 19},
        {'S', 31}, {'T', 20}, {'U', 22}, {'V', 47}, {'W', 17}, {'X', 45}, {'Y', 21}, {'Z', 44},
    };
    for (const auto& c : cases) EXPECT_EQ(keys::altLetterScan(c.letter), c.scan) << "Alt+" << c.letter;
}

}  // namespace
}  // namespace meridox
