// Cursor moves by cost and SGR deltas: here the bytes are the point.
#include "terminal/TerminalSequences.h"

#include <gtest/gtest.h>

#include "console/Screen.h"

namespace meridox {
namespace {

using seq::CursorPos;

// Each row pins the shortest bytes, so the expected form changes with distance: two rows down is
// two line feeds, but five rows down is the four-byte ESC[5B. From column 10 to 2, a return and
// one step right cost four bytes, the same as ESC[8D, and the tie goes to the return.
TEST(TerminalSequences, CheapestCursorMove) {
    struct Row {
        // Row, then column, both counted from 1. A bare line feed is expected to keep the column,
        // so the bytes hold only where output is not translated to CR LF.
        CursorPos from, to;
        std::string bytes;
    } const rows[] = {
        {{5, 10}, {5, 10}, ""},
        {{5, 10}, {5, 1}, "\r"},
        {{5, 10}, {6, 1}, "\r\n"},
        {{5, 10}, {6, 10}, "\n"},
        {{5, 10}, {7, 10}, "\n\n"},
        {{5, 10}, {10, 10}, "\x1b[5B"},
        {{5, 10}, {4, 10}, "\x1bM"},
        {{5, 10}, {2, 10}, "\x1b[3A"},
        {{5, 10}, {5, 9}, "\b"},
        {{5, 10}, {5, 7}, "\b\b\b"},
        {{5, 10}, {5, 2}, "\r\x1b[C"},
        {{5, 10}, {5, 3}, "\x1b[7D"},
        {{5, 10}, {5, 11}, "\x1b[C"},
        {{5, 10}, {5, 30}, "\x1b[20C"},
        {{5, 10}, {5, 79}, "\x1b[69C"},
        {{5, 10}, {6, 11}, "\n\x1b[C"},
        {{20, 70}, {3, 2}, "\x1b[3;2H"},
        {{20, 70}, {1, 1}, "\x1b[H"},
        {{20, 70}, {7, 1}, "\x1b[7H"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(seq::cheapestMove(r.from, r.to), r.bytes)
            << "(" << r.from.row << "," << r.from.col << ") -> (" << r.to.row << "," << r.to.col << ")";
    }
}

TEST(TerminalSequences, PcColoursToSgr) {
    // PC numbering has blue as 1 and red as 4, SGR the reverse: 1 gives 34, 4 gives 31. From 8 up
    // the bright codes start at 90.
    const int fg[16] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};
    for (int n = 0; n < 16; ++n) EXPECT_EQ(seq::sgrForeground(n), fg[n]) << n;
    const int bg[8] = {40, 44, 42, 46, 41, 45, 43, 47};
    for (int n = 0; n < 8; ++n) EXPECT_EQ(seq::sgrBackground(n), bg[n]) << n;
}

// Blink going off alone is sent as 25; when both colours change too, 0 with both colours is one
// byte shorter.
TEST(TerminalSequences, OnlyTheAttributeChangesAreSent) {
    const auto a = [](int fg, int bg, bool blink) { return Attribute::make(fg, bg, blink); };
    struct Row {
        // With nullopt nothing is known of the terminal's state, so a reset and both colours are
        // sent.
        std::optional<std::uint8_t> from;
        std::uint8_t to;
        std::string bytes;
    } const rows[] = {
        {std::nullopt, a(7, 0, false), "\x1b[0;37;40m"},
        {std::nullopt, a(15, 1, true), "\x1b[0;5;97;44m"},
        {a(7, 0, false), a(7, 0, false), ""},
        {a(7, 0, false), a(15, 0, false), "\x1b[97m"},
        {a(7, 0, false), a(7, 2, false), "\x1b[42m"},
        {a(15, 1, true), a(3, 0, false), "\x1b[0;36;40m"},
        {a(15, 1, true), a(15, 1, false), "\x1b[25m"},
        {a(3, 0, false), a(3, 0, true), "\x1b[5m"},
    };
    // The cast prints the attribute as a number, not a character.
    for (const Row& r : rows) EXPECT_EQ(seq::attributeChange(r.from, r.to), r.bytes) << int(r.to);
}

}  // namespace
}  // namespace meridox
