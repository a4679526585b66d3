/*
 * Checks the pieces that the screens share: centring, the two key prompts, box frames, the wait
 * for a key and the logo. Each test draws on a fresh scripted host and reads back either the
 * console's own cells, the frame captured at a wait, or what was presented to the host. The pair
 * and the cursor position left behind are checked as well as the drawing, since the caller's next
 * output starts from them.
 */
#include "screens/ScreenKit.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "console/KeyCodes.h"
#include "support/ScreenPieces.h"
#include "support/ScriptedHost.h"

namespace meridox {
namespace {

using test::ScriptedHost;

// The blanks are half of what 80 columns leave, with a tie going to the even number: length 1
// gives 39.5 and so 40, length 3 gives 38.5 and so 38, length 77 gives 1.5 and so 2.
TEST(CenterText, LeadingBlanksFollowRoundHalfToEven) {
    struct Case {
        int length;
        int blanks;
    };
    // From length 79 on there are no blanks, and a text of 95, wider than the screen, comes back
    // uncut rather than shortened or refused.
    const Case cases[] = {{0, 40},  {1, 40},  {3, 38},  {7, 36},  {11, 34}, {17, 32},
                          {45, 18}, {47, 16}, {60, 10}, {77, 2},  {78, 1},  {79, 0}, {80, 0}, {95, 0}};
    for (const auto& c : cases) {
        const std::string text(static_cast<std::size_t>(c.length), 'x');
        const std::string out = centerText(text);
        EXPECT_EQ(out, std::string(static_cast<std::size_t>(c.blanks), ' ') + text) << "length " << c.length;
    }
}

TEST(ScreenKit, BlinkingPromptOnRow22LeavesCyanOnBlack) {
    ScriptedHost host;
    TextConsole console(host);
    host.type("k");
    pressAnyKeyBlinking(console);
    const auto& frame = host.waitFrames().at(0);
    // The 29th character is included to show that a blank follows the 28 of the prompt.
    EXPECT_EQ(test::rowText(frame.cells, 22).substr(0, 29), "Press any key to continue... ");
    for (int c = 1; c <= 28; ++c) EXPECT_EQ(frame.cells.at(22, c).attr, Attribute::make(15, 1, true)) << c;
    EXPECT_EQ(test::penInForce(console, host), Attribute::make(3, 0, false));
    EXPECT_EQ(host.keysLeft(), 0u);
}

// Unlike the blinking prompt, this one changes colour along the way and leaves the pair of its
// last piece, the dots, in force.
TEST(ScreenKit, ColouredPromptPiecesAndColourLeft) {
    ScriptedHost host;
    TextConsole console(host);
    host.type("k");
    pressAnyKeyColoured(console);
    const auto& cells = host.waitFrames().at(0).cells;
    EXPECT_EQ(test::rowText(cells, 22).substr(0, 28), "Press any key to continue...");
    struct Span {
        int from, to, fg;
    };
    // The spans cover columns 1 to 28 without a gap, so the blanks between the words are checked
    // for colour too.
    for (const Span s : {Span{1, 6, 15}, Span{7, 14, 10}, Span{15, 25, 15}, Span{26, 28, 9}}) {
        for (int c = s.from; c <= s.to; ++c) EXPECT_EQ(cells.at(22, c).attr, Attribute::make(s.fg, 0, false)) << c;
    }
    EXPECT_EQ(test::penInForce(console, host), Attribute::make(9, 0, false));
}

// Every kind of frame row, in the pair in force, with the rule between two
// columns however narrow; a single column shows no rule.
TEST(ScreenKit, FrameRowsOfEveryKind) {
    struct Case {
        const char* what;
        std::vector<FrameRow> rows;
        std::vector<std::string> want;  // from column 5 of row 3 down
    };
    // The frame is as wide as its columns plus one cell for each rule between them and two for the
    // sides: widths 2 and 3 give 2 + 1 + 3 + 2 = 8. The top and open rows run straight across the
    // place of the rule; the other kinds mark it. Two rules with an empty column between them
    // stand side by side.
    const Case cases[] = {
        {"two columns",
         {frame::kTop, frame::kOpen, frame::kDivider, frame::kColumns, frame::kRule, frame::kBottom},
         {"\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xBB", "\xBA      \xBA", "\xCC\xCD\xCD\xD1\xCD\xCD\xCD\xB9",
          "\xBA  \xB3   \xBA", "\xC7\xC4\xC4\xC5\xC4\xC4\xC4\xB6", "\xC8\xCD\xCD\xCF\xCD\xCD\xCD\xBC"}},
        {"one column",
         {frame::kTop, frame::kDivider, frame::kColumns, frame::kRule, frame::kBottom},
         {"\xC9\xCD\xCD\xCD\xCD\xCD\xBB", "\xCC\xCD\xCD\xCD\xCD\xCD\xB9", "\xBA     \xBA",
          "\xC7\xC4\xC4\xC4\xC4\xC4\xB6", "\xC8\xCD\xCD\xCD\xCD\xCD\xBC"}},
        {"an empty column between two", {frame::kDivider, frame::kColumns},
         {"\xCC\xCD\xD1\xD1\xCD\xCD\xB9", "\xBA \xB3\xB3  \xBA"}},
    };
    // Entry i belongs to cases[i], so a case added above needs its widths added here at the same
    // place.
    const std::initializer_list<int> widths[] = {{2, 3}, {5}, {1, 0, 2}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        ScriptedHost host;
        TextConsole console(host);
        // The frame takes no colour of its own, so the pair set here must show up in each of its
        // cells.
        console.setColour(1, 7);
        drawFrame(console, 3, 5, c.rows, widths[i]);
        for (std::size_t r = 0; r < c.want.size(); ++r) {
            const int row = 3 + static_cast<int>(r);
            const std::string shown = test::rowText(console.cells(), row);
            // Four blanks stand before column 5, and 76 less the frame's width after it, so the
            // whole row of 80 is compared and a stray glyph on either side fails.
            EXPECT_EQ(shown, "    " + c.want[r] + std::string(76 - c.want[r].size(), ' ')) << c.what << ", row " << row;
            for (int col = 5; col < 5 + static_cast<int>(c.want[r].size()); ++col) {
                EXPECT_EQ(console.cells().at(row, col).attr, Attribute::make(1, 7, false)) << c.what << " " << col;
            }
        }
        // The row below the frame stays blank, and the cursor waits there in column 1, ready for
        // whatever the caller writes next.
        EXPECT_EQ(test::rowText(console.cells(), 3 + static_cast<int>(c.want.size())), std::string(80, ' '))
            << c.what;
        EXPECT_EQ(console.cursorRow(), 3 + static_cast<int>(c.want.size())) << c.what;
        EXPECT_EQ(console.cursorCol(), 1) << c.what;
    }
}

// A function key and an arrow key each count as one key, so a wait must not leave part of one
// behind for the next read. The final poll returns the "z" intact.
TEST(ScreenKit, WaitTakesExactlyOneKeyAndAnyKindOfKey) {
    ScriptedHost host;
    TextConsole console(host);
    host.key(keys::extended(keys::kF1)).key(keys::extended(keys::kUp)).type("z");
    waitForAnyKey(console);
    EXPECT_EQ(host.keysLeft(), 2u);
    waitForAnyKey(console);
    EXPECT_EQ(host.keysLeft(), 1u);
    EXPECT_EQ(console.pollKey(), "z");
}

TEST(ScreenKit, GobletLogoRowsAreSymmetricAboutColumn40) {
    ScriptedHost host;
    TextConsole console(host);
    console.setColour(7, 0);
    console.clearScreen();
    drawGobletLogo(console);
    // The rows are read from the host below, which needs the drawing handed over first.
    console.present();
    const struct {
        int row;
        const char* glyphs;
        int col;
    } rows[] = {
        {5, "\xDB             \xDB", 33}, {6, "\xDB             \xDB", 33}, {7, "\xDB           \xDB", 34},
        {8, "\xDB         \xDB", 35},     {9, "\xDB       \xDB", 36},     {10, "\xDB\xDC\xDC \xDC\xDC\xDB", 37},
        {11, "\xDB \xDB", 39},            {12, "\xDB \xDB", 39},          {13, "\xDB \xDB", 39},
        {14, "\xDC\xDF   \xDF\xDC", 37},  {15, "\xDC\xDF       \xDF\xDC", 35},
        {16, "\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF", 34},
    };
    for (const auto& r : rows) {
        const std::string want(r.glyphs);
        const std::string shown = host.row(r.row);
        // Nothing else is on the row, and the glyphs are centred on column 40.
        EXPECT_EQ(shown, std::string(static_cast<std::size_t>(r.col - 1), ' ') + want +
                             std::string(static_cast<std::size_t>(81 - r.col) - want.size(), ' '))
            << "row " << r.row;
        // Both positions count from 0, so a sum of 78 means the outer columns add up to 80 and
        // their middle is 40. Row 5 runs from 32 to 46, which is columns 33 to 47.
        EXPECT_EQ(shown.find_first_not_of(' ') + shown.find_last_not_of(' '), 78u) << "row " << r.row << " symmetric";
        // The blanks inside the logo are checked too. They must be in 9/0 although the screen was
        // cleared in 7/0, so the logo has to write them rather than skip over them.
        for (int c = r.col; c < r.col + static_cast<int>(want.size()); ++c) {
            EXPECT_EQ(host.attr(r.row, c), Attribute::make(9, 0, false)) << r.row << "," << c;
        }
    }
    EXPECT_EQ(host.row(4), std::string(80, ' '));
    EXPECT_EQ(host.row(17), std::string(80, ' '));
    EXPECT_EQ(test::penInForce(console, host), Attribute::make(9, 0, false));
}

}  // namespace
}  // namespace meridox
