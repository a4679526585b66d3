// The real program in a pseudo-terminal, read back through libvterm: the
// opening screens' cells and colours, keys moving it on, a terminal too
// small, and the terminal handed back after a signal or a hang-up.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "support/PtySession.h"

namespace meridox {
namespace {

using test::PtyOptions;
using test::PtySession;
using test::VtermScreen;

constexpr std::string_view kPrompt = "Press any key to continue...";

bool showsSplash(const VtermScreen& s) { return s.text(22, 1, 28) == kPrompt && s.glyph(5, 33) == 219; }
bool showsTitle(const VtermScreen& s) { return s.contains("MERIDOX") && s.text(22, 1, 28) == kPrompt; }

// Every cell of a row outside [from, to] is a blank on black.
void expectBlankOutside(const VtermScreen& s, int row, int from, int to) {
    for (int c = 1; c <= 80; ++c) {
        if (c >= from && c <= to) continue;
        ASSERT_EQ(s.glyph(row, c), 32) << "row " << row << " col " << c << "\n" << s.dump();
        ASSERT_EQ(s.bg(row, c), 0) << "row " << row << " col " << c;
    }
}

TEST(TerminalEndToEnd, SplashScreenCellsAndColours) {
    PtySession session(MERIDOX_BINARY);
    ASSERT_TRUE(session.waitFor(showsSplash)) << session.screen().dump();
    session.settle();
    const VtermScreen& s = session.screen();
    // The goblet in light blue on black.
    EXPECT_EQ(s.text(5, 33, 15), "\xDB             \xDB");
    EXPECT_EQ(s.text(10, 37, 7), "\xDB\xDC\xDC \xDC\xDC\xDB");
    EXPECT_EQ(s.text(16, 34, 13), std::string(13, '\xDF'));
    for (int col : {33, 47}) {
        EXPECT_EQ(s.fg(5, col), 9);
        EXPECT_EQ(s.bg(5, col), 0);
        EXPECT_FALSE(s.blink(5, col));
    }
    // The maker line in white, centred.
    const std::string maker = "Quorvex Systems International, Inc. Presents...";
    EXPECT_EQ(s.text(18, 17, static_cast<int>(maker.size())), maker);
    EXPECT_EQ(s.fg(18, 17), 15);
    expectBlankOutside(s, 18, 17, 16 + static_cast<int>(maker.size()));
    // The prompt blinks white on blue; the rest of its row is black.
    for (int c = 1; c <= 28; ++c) {
        EXPECT_EQ(s.fg(22, c), 15) << c;
        EXPECT_EQ(s.bg(22, c), 1) << c;
        EXPECT_TRUE(s.blink(22, c)) << c;
    }
    expectBlankOutside(s, 22, 1, 28);
    expectBlankOutside(s, 25, 0, -1);
    EXPECT_FALSE(s.cursorVisible());
    EXPECT_FALSE(s.altScreen());
    EXPECT_EQ(s.scrolledLines(), 0);
}

TEST(TerminalEndToEnd, KeysMoveFromSplashToTitle) {
    PtySession session(MERIDOX_BINARY);
    ASSERT_TRUE(session.waitFor(showsSplash)) << session.screen().dump();
    session.type("x");
    ASSERT_TRUE(session.waitFor(showsTitle)) << session.screen().dump();
    session.settle();
    const VtermScreen& s = session.screen();
    EXPECT_EQ(s.glyph(5, 33), 32) << "the splash is cleared";
    struct Line {
        int row;
        int fg;
        std::string text;
    };
    for (const Line& line : {Line{9, 10, "MERIDOX"}, Line{11, 4, "Version 2.0"},
                             Line{13, 9, "File Set-up Program for Wildcat and Other BBS door programs."},
                             Line{15, 15, "Used to create generic door program .BAT files."}}) {
        const int col = static_cast<int>(s.row(line.row).find(line.text)) + 1;
        ASSERT_GT(col, 0) << line.text << "\n" << s.dump();
        EXPECT_EQ(s.fg(line.row, col), line.fg) << line.text;
        EXPECT_EQ(s.bg(line.row, col), 0) << line.text;
        expectBlankOutside(s, line.row, col, col + static_cast<int>(line.text.size()) - 1);
    }
    // The prompt in four colours, none blinking.
    struct Piece {
        int col;
        int fg;
    };
    for (const Piece& p : {Piece{1, 15}, Piece{7, 10}, Piece{15, 15}, Piece{26, 9}}) {
        EXPECT_EQ(s.fg(22, p.col), p.fg) << p.col;
        EXPECT_EQ(s.bg(22, p.col), 0) << p.col;
        EXPECT_FALSE(s.blink(22, p.col)) << p.col;
    }
    // An extended key (F1) counts as one key as well and moves it on.
    session.type("\x1bOP");
    EXPECT_TRUE(session.waitFor([](const VtermScreen& v) { return !v.contains("MERIDOX"); }))
        << session.screen().dump();
}

}  // namespace
}  // namespace meridox
