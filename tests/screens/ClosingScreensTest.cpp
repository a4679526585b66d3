/*
 * Drives the creation screen, the completion note and the farewell screen with scripted keys, then
 * compares the cells captured at each wait for a key with the expected text and colours. The
 * fixture gives each test one host and one console on it, and the tests queue their keys on the
 * host before calling a function that waits. Captured frames are numbered by wait, so a screen
 * with two prompts yields two frames. Because a clear fills the screen in the pair in force, the
 * tests also check the colour of cells that no text was written to.
 */
#include "screens/ClosingScreens.h"

#include <gtest/gtest.h>

#include "screens/ScreenKit.h"
#include "support/ScreenPieces.h"
#include "support/ScriptedHost.h"
#include "support/TypicalRun.h"

namespace meridox {
namespace {

using test::Frame;
using test::rowText;
using test::ScriptedHost;

// Foregrounds 16 to 31 stand for the blinking form of 0 to 15: attrOf(31, 1) gives foreground 15
// on background 1 with blink set.
constexpr std::uint8_t attrOf(int fg, int bg) { return Attribute::make(fg % 16, bg, fg >= 16); }

// Builds the full 80-column row, so a comparison also proves that nothing else is on it. The
// column counts from 1 and must not be lower: padded(31, ...) puts 30 blanks in front. Text
// running past column 80 would be cut off by the resize.
std::string padded(int col, std::string_view text) {
    std::string row = std::string(static_cast<std::size_t>(col - 1), ' ') + std::string(text);
    row.resize(80, ' ');
    return row;
}

// Counts of a text in a row.
int occurrences(const std::string& row, const std::string& text) {
    // The search resumes one character after the start of the last hit, so overlapping hits would
    // count as well.
    int n = 0;
    for (auto at = row.find(text); at != std::string::npos; at = row.find(text, at + 1)) ++n;
    return n;
}

// The host is declared before the console because members are initialised in that order and the
// console is built on the host.
class ClosingScreensTest : public ::testing::Test {
protected:
    ScriptedHost host;
    TextConsole console{host};

    // Index 0 is the screen at the first wait for a key, index 1 the screen at the second.
    const Frame& frame(std::size_t i) const { return host.waitFrames().at(i); }

    // The file-creation screen as the batch writer shows it: on a screen
    // cleared in the confirmation's cyan on black.
    void creationScreen(const SetupAnswers& answers) {
        // The pair has to be set before the clear, which fills the blanks with it; the checks for
        // 3/0 in unwritten cells rest on this order.
        console.setColour(3, 0);
        console.clearScreen();
        drawCreationScreen(console, answers);
    }
};

// The note's first prompt appears while the creation screen is still up, so frame 0 must hold
// both: rows 10 and 12 from the creation screen and row 22 from the prompt.
TEST_F(ClosingScreensTest, CompletionNoteFirstPromptsBelowTheCreationScreen) {
    const SetupAnswers answers = test::typical::confirmedAnswers();
    creationScreen(answers);
    EXPECT_EQ(host.waits(), 0);  // the creation screen takes no key
    EXPECT_EQ(console.cursorRow(), 13);
    EXPECT_EQ(console.cursorCol(), 1);
    EXPECT_EQ(test::penInForce(console, host), attrOf(10, 0));
    host.type("a").later().type("b");
    showCompletionNote(console, answers);

    ASSERT_EQ(host.waits(), 2);
    const ScreenCells& first = frame(0).cells;
    EXPECT_EQ(rowText(first, 10), padded(31, "CREATING DOORX.BAT"));
    test::expectSpan(first, 10, 31, "CREATING", attrOf(15, 0));
    EXPECT_EQ(first.at(10, 39).attr, attrOf(3, 0));  // never written: the clear's blank
    test::expectSpan(first, 10, 40, "DOORX.BAT", attrOf(9, 0));
    EXPECT_EQ(rowText(first, 12), padded(32, "One moment please"));
    test::expectSpan(first, 12, 32, "One moment please", attrOf(10, 0));
    EXPECT_EQ(rowText(first, 22), padded(1, "Press any key to continue..."));
    EXPECT_EQ(first.at(22, 1).attr, attrOf(15, 0));
    EXPECT_EQ(first.at(22, 7).attr, attrOf(10, 0));
    EXPECT_EQ(first.at(22, 26).attr, attrOf(9, 0));
    for (int r : {1, 9, 11, 13, 21, 23, 25}) EXPECT_EQ(rowText(first, r), std::string(80, ' ')) << r;
    EXPECT_EQ(first.at(1, 1).attr, attrOf(3, 0));
    // Two prompts took the two queued keys, one each.
    EXPECT_EQ(host.keysLeft(), 0u);
}

// Looks at the second frame, the note itself, after the first key has moved on from the creation
// screen.
TEST_F(ClosingScreensTest, CompletionNoteRowsColoursAndTheNameThreeTimes) {
    const SetupAnswers answers = test::typical::confirmedAnswers();
    creationScreen(answers);
    // One key answers the prompt under the creation screen, the other the prompt under the note.
    host.type("ab");
    showCompletionNote(console, answers);

    ASSERT_EQ(host.waits(), 2);
    const ScreenCells& note = frame(1).cells;
    struct Row {
        int row;
        int fg;
        std::string_view text;
    };
    const Row rows[] = {
        {6, 10, "Set up of DOORX.BAT file is complete.  You must now move the"},
        {7, 10, "file DOORX.BAT to the same directory as Wildcat (or other BBS home"},
        {8, 10, "directory)."},
        {10, 15, "Please note that if you are using a BBS OTHER THAN Wildcat, you may have"},
        {11, 15, "to make some minor, cosmetic changes to DOORX.BAT, in order for"},
        {12, 15, "it to work properly with your BBS."},
    };
    int names = 0;
    for (const auto& r : rows) {
        EXPECT_EQ(rowText(note, r.row), padded(5, r.text)) << r.row;
        // Only the columns of the text are checked for colour; the blank margin in columns 1 to 4
        // is left out.
        for (int c = 5; c < 5 + static_cast<int>(r.text.size()); ++c) {
            ASSERT_EQ(note.at(r.row, c).attr, attrOf(r.fg, 0)) << r.row << "," << c;
        }
        names += occurrences(rowText(note, r.row), "DOORX.BAT");
    }
    // Rows 6, 7 and 11 hold the name once each.
    EXPECT_EQ(names, 3);
    for (int r : {1, 5, 9, 13, 14, 20, 21, 23, 24, 25}) EXPECT_EQ(rowText(note, r), std::string(80, ' ')) << r;
    EXPECT_EQ(note.at(1, 1).attr, attrOf(9, 0));  // cleared in the pair the prompt left
    EXPECT_EQ(rowText(note, 22), padded(1, "Press any key to continue..."));
    EXPECT_EQ(rowText(note, 10).size(), 80u);
    EXPECT_EQ(rowText(note, 10).find_last_not_of(' '), 75u);  // ends in column 76
}

// Row 7 has 57 characters besides the name and starts in column 5, so a name of 19 makes 76
// characters and fills columns 5 to 80 exactly. Row 8 is checked too, to show that filling the
// last column does not shift the next line.
TEST_F(ClosingScreensTest, NineteenCharacterNameStillEndsRowSevenInColumnEighty) {
    SetupAnswers answers;
    answers.batchName = "C:\\WC\\DIR\\DOORX.BAT";
    ASSERT_EQ(answers.batchName.size(), 19u);
    creationScreen(answers);
    host.type("ab");
    showCompletionNote(console, answers);
    const ScreenCells& note = frame(1).cells;
    EXPECT_EQ(rowText(note, 7).back(), 'e');
    EXPECT_EQ(rowText(note, 8), padded(5, "directory)."));
}

TEST_F(ClosingScreensTest, FarewellScreenCellByCell) {
    console.setColour(9, 0);  // as the completion note leaves it
    host.type("x");
    showFarewellScreen(console);

    ASSERT_EQ(host.waits(), 1);
    const ScreenCells& farewell = frame(0).cells;
    EXPECT_EQ(rowText(farewell, 3), padded(13, "Thank you for choosing a Quorvex Systems utility program!"));
    EXPECT_EQ(farewell.at(3, 13).attr, attrOf(15, 0));
    EXPECT_EQ(farewell.at(3, 69).attr, attrOf(15, 0));
    EXPECT_EQ(rowText(farewell, 18), padded(5, "Once you've compared us to the competition..."));
    EXPECT_EQ(rowText(farewell, 19),
              padded(5, "The choice becomes QUORVEX clear!  Quorvex Systems International, Inc.!"));
    // The 19 characters before the highlighted word fill columns 5 to 23, its seven letters
    // columns 24 to 30, and the rest starts in column 32 after a gap.
    for (int c = 5; c <= 23; ++c) EXPECT_EQ(farewell.at(19, c).attr, attrOf(15, 0)) << c;
    for (int c = 24; c <= 30; ++c) EXPECT_EQ(farewell.at(19, c).attr, attrOf(9, 0)) << c;
    for (int c = 32; c <= 75; ++c) EXPECT_EQ(farewell.at(19, c).attr, attrOf(15, 0)) << c;
    EXPECT_EQ(farewell.at(19, 31), (Cell{32, attrOf(9, 0)}));  // never written: the clear's blank
    EXPECT_EQ(rowText(farewell, 22), padded(1, "Press any key to continue..."));
    EXPECT_EQ(farewell.at(22, 1).attr, attrOf(31, 1));

    // The logo as the kit draws it, on rows 5-16.
    ScriptedHost other;
    // A second console on its own host draws the logo alone. It is cleared in the same 9/0 because
    // whole cells are compared, so the blanks around the logo must match in colour too.
    TextConsole logo(other);
    logo.setColour(9, 0);
    logo.clearScreen();
    drawGobletLogo(logo);
    for (int r = 5; r <= 16; ++r) {
        for (int c = 1; c <= 80; ++c) ASSERT_EQ(farewell.at(r, c), logo.cells().at(r, c)) << r << "," << c;
    }
}

TEST_F(ClosingScreensTest, FarewellEndsOnAClearedScreenInCyanOnBlack) {
    host.type("x");
    showFarewellScreen(console);
    // The host's cells show what has been handed to it, so the console is presented before they
    // are read.
    console.present();
    for (int r = 1; r <= 25; ++r) {
        // The blanks carry 3/0, the pair the blinking prompt leaves, so this clear comes after the
        // prompt has been answered.
        for (int c = 1; c <= 80; ++c) ASSERT_EQ(host.cells().at(r, c), (Cell{32, attrOf(3, 0)})) << r << "," << c;
    }
    EXPECT_EQ(console.cursorRow(), 1);
    EXPECT_EQ(console.cursorCol(), 1);
    EXPECT_EQ(host.keysLeft(), 0u);
}

}  // namespace
}  // namespace meridox
