/*
 * Drives a text console over a scripted host and checks the cells, the cursor and the errors
 * raised. Text goes in through printText, printLine or plainOutput, and what it did is read back
 * from the console's own cells; keys, bells and the cursor handed on are read from the host. The
 * fixture builds the console on the host, so the host has to be declared first. Rows and columns
 * count from 1, while the row strings are indexed from 0. Many cases turn on the bottom of the
 * screen, where row 25 lies outside the area that printLine scrolls.
 */
#include "console/TextConsole.h"

#include <gtest/gtest.h>

#include <functional>
#include <string_view>

#include "console/KeyCodes.h"
#include "dos/RunError.h"
#include "support/ScriptedHost.h"

namespace meridox {
namespace {

using test::ScriptedHost;

class TextConsoleTest : public ::testing::Test {
protected:
    ScriptedHost host;
    TextConsole console{host};

    // Text written from (r, c), the cursor left after it.
    void textAt(int r, int c, std::string_view text) {
        // Raises a RunError when the place is off the screen, so a test must give rows 1 to 25 and
        // columns 1 to 80.
        console.moveCursor(r, c);
        console.printText(text);
    }
    std::string row(int r) const { return test::rowText(console.cells(), r); }
    std::uint8_t attr(int r, int c) const { return console.cells().at(r, c).attr; }
    void expectCursor(int r, int c) const {
        EXPECT_EQ(console.cursorRow(), r);
        EXPECT_EQ(console.cursorCol(), c);
    }
};

TEST_F(TextConsoleTest, ClearFillsAllRowsInCurrentAttributeAndHomesCursor) {
    console.moveCursor(10, 10);
    console.setColour(15, 1);
    console.clearScreen();
    const auto blueBlank = Attribute::make(15, 1, false);
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kCols; ++c) {
            // An ASSERT, so a clear that went wrong reports its first bad cell and not the whole
            // screen. The blank is a space, 32, in the colours set just before.
            ASSERT_EQ(console.cells().at(r, c), (Cell{32, blueBlank})) << r << "," << c;
        }
    }
    expectCursor(1, 1);
}

TEST_F(TextConsoleTest, ColourPairMapsToAttribute) {
    struct Case {
        int fg, bg;
        int wantFg, wantBg;
        bool wantBlink;
    };
    // A foreground of 16 or more is the colour less 16, blinking: 31 is 15 with blink. A
    // background keeps only its low three bits, so 8 becomes 0 and 15 becomes 7.
    const Case cases[] = {
        {7, 0, 7, 0, false},  {31, 1, 15, 1, true}, {16, 7, 0, 7, true},
        {15, 8, 15, 0, false}, {9, 15, 9, 7, false}, {0, 5, 0, 5, false},
    };
    for (const auto& c : cases) {
        console.setColour(c.fg, c.bg);
        // Brings each X back to the same cell, where the attribute is read.
        console.moveCursor(1, 1);
        console.printText("X");
        const auto a = attr(1, 1);
        EXPECT_EQ(Attribute::foreground(a), c.wantFg) << c.fg << "/" << c.bg;
        EXPECT_EQ(Attribute::background(a), c.wantBg) << c.fg << "/" << c.bg;
        EXPECT_EQ(Attribute::blink(a), c.wantBlink) << c.fg << "/" << c.bg;
    }
}

TEST_F(TextConsoleTest, SetColourAloneChangesNoCell) {
    console.printText("ABC");
    // A copy, not a reference, or the screen would be compared with itself.
    const ScreenCells before = console.cells();
    console.setColour(31, 1);
    EXPECT_EQ(console.cells(), before);
}

TEST_F(TextConsoleTest, OutOfRangeArgumentsRaiseIllegalFunctionCall) {
    struct Case {
        const char* what;
        // Holds the call back until the loop runs it inside the try; made while the table was
        // being built, it would raise outside it.
        std::function<void()> call;
    };
    const Case cases[] = {
        {"moveCursor(0,1)", [&] { console.moveCursor(0, 1); }},
        {"moveCursor(26,1)", [&] { console.moveCursor(26, 1); }},
        {"moveCursor(1,0)", [&] { console.moveCursor(1, 0); }},
        {"moveCursor(1,81)", [&] { console.moveCursor(1, 81); }},
        {"setColour(32,0)", [&] { console.setColour(32, 0); }},
        {"setColour(0,16)", [&] { console.setColour(0, 16); }},
        {"setColour(-1,0)", [&] { console.setColour(-1, 0); }},
        {"byteText(256)", [] { byteText(256); }},
        {"byteText(-1)", [] { byteText(-1); }},
        {"repeatByte(-1,x)", [] { repeatByte(-1, "x"); }},
        {"repeatByte(3,\"\")", [] { repeatByte(3, ""); }},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            // Reached only when the call returned normally.
            ADD_FAILURE() << c.what << " did not raise";
        } catch (const RunError& e) {
            EXPECT_EQ(e.number(), kIllegalFunctionCall) << c.what;
        }
    }
    // The largest values allowed, each one short of a value refused above. They need no check,
    // since an exception would fail the test.
    console.moveCursor(25, 1);  // accepted
    console.moveCursor(1, 80);
    console.setColour(31, 15);
}

TEST_F(TextConsoleTest, TextBuilders) {
    // One zero byte, not an empty string; a plain "\0" literal would compare as empty.
    EXPECT_EQ(byteText(0), std::string(1, '\0'));
    EXPECT_EQ(byteText(205), "\xCD");
    EXPECT_EQ(repeatByte(0, "x"), "");
    // Only the first character of the text is repeated.
    EXPECT_EQ(repeatByte(3, "ab"), "aaa");
}

TEST_F(TextConsoleTest, EightyGlyphsLeaveWrapPendingUntilNextGlyph) {
    textAt(5, 1, std::string(80, 'x'));
    // Column 81 means that the row is full and the wrap is still owed. It is a state that printing
    // leaves behind; moveCursor refuses 81.
    expectCursor(5, 81);
    console.printText("A");
    // The next glyph pays the wrap first, landing in column 1 of row 6, and leaves the cursor in
    // column 2.
    EXPECT_EQ(row(6)[0], 'A');
    expectCursor(6, 2);
}

TEST_F(TextConsoleTest, MoveCursorCancelsPendingWrap) {
    textAt(5, 1, std::string(80, 'x'));
    // Moving clears the owed wrap, even within the same row; otherwise the A would land on row 6.
    console.moveCursor(5, 1);
    console.printText("A");
    EXPECT_EQ(row(5)[0], 'A');
    EXPECT_EQ(row(6)[0], ' ');
}

TEST_F(TextConsoleTest, LineEndPlacement) {
    struct Case {
        const char* what;
        int row, col;
        int length;
        int wantRow, wantCol;
        bool scrolled;
    };
    // A wrap still owed is not added to the line end: 80 glyphs on row 5 end on row 6, not 7. Ten
    // glyphs from column 75 put six on row 7 and four on row 8, so that line ends on row 9.
    const Case cases[] = {
        {"80 glyphs on row 5 end on row 6", 5, 1, 80, 6, 1, false},
        {"79 glyphs on row 23", 23, 1, 79, 24, 1, false},
        {"text on row 24 scrolls", 24, 1, 3, 24, 1, true},
        {"text on row 25 scrolls and goes to 24", 25, 1, 3, 24, 1, true},
        {"10 glyphs from column 75 of row 7", 7, 75, 10, 9, 1, false},
    };
    for (const auto& c : cases) {
        // A fresh screen for each case, so that a scroll in one cannot move the mark of the next.
        ScriptedHost h;
        TextConsole con(h);
        con.moveCursor(1, 1);
        con.printText("TOP");
        con.moveCursor(c.row, c.col);
        con.printLine(std::string(static_cast<std::size_t>(c.length), 'x'));
        EXPECT_EQ(con.cursorRow(), c.wantRow) << c.what;
        EXPECT_EQ(con.cursorCol(), c.wantCol) << c.what;
        // The mark on row 1 vanishes exactly when the text area moved up.
        EXPECT_EQ(test::rowText(con.cells(), 1).substr(0, 3) == "TOP", !c.scrolled) << c.what;
    }
}

TEST_F(TextConsoleTest, TextWrapsFromColumn80ToNextRow) {
    textAt(7, 75, "0123456789");
    // Index 74 is column 75, and six glyphs fill columns 75 to 80.
    EXPECT_EQ(row(7).substr(74), "012345");
    EXPECT_EQ(row(8).substr(0, 4), "6789");
    expectCursor(8, 5);
}

TEST_F(TextConsoleTest, ScrollMovesRowsUpBlanksRow24InCurrentColourLeavesRow25) {
    textAt(25, 1, "STATUS");
    textAt(2, 1, "SECOND");
    console.moveCursor(24, 1);
    // Set after the other rows are written, so the new colours on row 24 can only come from the
    // scroll or from BOTTOM, which has moved to row 23.
    console.setColour(14, 1);
    console.printLine("BOTTOM");
    EXPECT_EQ(row(1).substr(0, 6), "SECOND");
    EXPECT_EQ(row(23).substr(0, 6), "BOTTOM");
    EXPECT_EQ(row(24), std::string(80, ' '));
    EXPECT_EQ(attr(24, 1), Attribute::make(14, 1, false));
    EXPECT_EQ(row(25).substr(0, 6), "STATUS");
    expectCursor(24, 1);
}

TEST_F(TextConsoleTest, PrintLineOnRow25WritesThereThenScrollsTextArea) {
    textAt(1, 1, "FIRST");
    textAt(2, 1, "SECOND");
    console.moveCursor(25, 1);
    console.printLine("LAST");
    // The text stays on row 25 because the scroll moves rows 1 to 24 only; the cursor then goes to
    // row 24, not back to 25.
    EXPECT_EQ(row(25).substr(0, 4), "LAST");
    EXPECT_EQ(row(1).substr(0, 6), "SECOND");
    EXPECT_EQ(row(24), std::string(80, ' '));
    expectCursor(24, 1);
}

TEST_F(TextConsoleTest, PlainOutputKeepsCellColours) {
    console.setColour(3, 0);
    console.clearScreen();
    console.setColour(12, 1);
    console.moveCursor(14, 1);
    // Plain output changes the characters but leaves each cell's colours, so the 12 on 1 in force
    // has no effect and the cleared 3 on 0 remains.
    console.plainOutput("Bad");
    EXPECT_EQ(row(14).substr(0, 3), "Bad");
    EXPECT_EQ(attr(14, 1), Attribute::make(3, 0, false));
}

TEST_F(TextConsoleTest, PlainCrLfGoesDownToRow25ThenMovesWholeScreen) {
    textAt(1, 1, "ONE");
    textAt(2, 1, "TWO");
    console.moveCursor(24, 1);
    // Unlike printLine, a plain line end on row 24 goes down to row 25 without scrolling.
    console.plainOutput("\r\n");
    expectCursor(25, 1);
    EXPECT_EQ(row(1).substr(0, 3), "ONE");
    // From row 25 the whole screen moves, that row included: END ends up on row 24 and ONE is lost
    // from the top.
    console.plainOutput("END\r\n");
    expectCursor(25, 1);
    EXPECT_EQ(row(24).substr(0, 3), "END");
    EXPECT_EQ(row(25), std::string(80, ' '));
    EXPECT_EQ(row(1).substr(0, 3), "TWO");
}

TEST_F(TextConsoleTest, PollReturnsKeysInOrderAndDropsCtrlBreak) {
    host.type("abc");
    EXPECT_EQ(console.pollKey(), "a");
    EXPECT_EQ(console.pollKey(), "b");
    EXPECT_EQ(console.pollKey(), "c");
    EXPECT_EQ(console.pollKey(), "");
    host.key(keys::extended(keys::kF1)).key(keys::ctrlBreak()).type("z");
    // The length is given because the key's first byte is zero, at which a plain literal would
    // end. 0x3B is 59, the scan code of F1.
    EXPECT_EQ(console.pollKey(), std::string("\0\x3B", 2));
    // The break uses up one poll and looks like no key waiting, so an empty answer does not prove
    // that the queue is empty.
    EXPECT_EQ(console.pollKey(), "");  // Ctrl+Break taken and dropped
    EXPECT_EQ(console.pollKey(), "z");
}

TEST_F(TextConsoleTest, PresentHandsOnTheCurrentColourPairAsThePen) {
    console.setColour(31, 2);
    console.moveCursor(5, 27);
    // Queued before waitKey so that the wait has a key to take.
    host.type("k");
    console.waitKey(CursorShape::Underline);
    EXPECT_EQ(host.cursor(), (CursorView{5, 27, CursorShape::Underline}));
    // The pen is the attribute, not the pair as given: 31 arrives as colour 15 with blink.
    EXPECT_EQ(host.cursor().pen, Attribute::make(15, 2, true));
}

TEST_F(TextConsoleTest, BellIsSoundedThroughHostWithoutTouchingScreen) {
    console.printText("Q");
    // Copied before the bell, so that a stray character printed by it would show as a difference.
    const ScreenCells before = console.cells();
    console.soundBell();
    EXPECT_EQ(host.bells(), 1);
    EXPECT_EQ(console.cells(), before);
    expectCursor(1, 2);
}

}  // namespace
}  // namespace meridox
