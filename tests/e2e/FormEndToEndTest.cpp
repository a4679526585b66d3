// The door settings form and its confirmation table, typed in a real
// terminal and read back through the terminal emulator.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/PtySession.h"
#include "support/RunDirectory.h"
#include "support/TypedRun.h"

namespace meridox {
namespace {

using test::PtySession;

struct Colour {
    int fg;
    int bg;
};

class FormEndToEnd : public ::testing::Test {
protected:
    FormEndToEnd() : session(MERIDOX_BINARY, options()) {}

    test::PtyOptions options() const {
        test::PtyOptions o;
        o.workdir = dir.path();
        return o;
    }

    const test::VtermScreen& screen() const { return session.screen(); }

    bool waitUntil(const std::function<bool(const test::VtermScreen&)>& done) { return session.waitFor(done); }

    // Waits until the label stands on row 5 and the cursor in its cell.
    bool waitForQuestion(std::string_view label, int cellColumn) {
        return waitUntil([&](const test::VtermScreen& s) {
            return s.text(5, 12, static_cast<int>(label.size())) == label && s.cursorRow() == 5 &&
                   s.cursorCol() == cellColumn;
        });
    }

    bool waitForTable() {
        return waitUntil([](const test::VtermScreen& s) {
            return s.contains("BAT FILE INFO") && s.cursorRow() == 15 && s.cursorCol() == 47;
        });
    }

    void answer(std::string_view label, int cellColumn, std::string_view typed) {
        ASSERT_TRUE(waitForQuestion(label, cellColumn)) << label << "\n" << screen().dump();
        session.type(typed);
        session.type("\r");
    }

    void expectSpan(int row, int col, std::string_view text, Colour colour) const {
        EXPECT_EQ(screen().text(row, col, static_cast<int>(text.size())), text) << "row " << row << " col " << col;
        for (int c = col; c < col + static_cast<int>(text.size()); ++c) {
            EXPECT_EQ(screen().fg(row, c), colour.fg) << "row " << row << " col " << c;
            EXPECT_EQ(screen().bg(row, c), colour.bg) << "row " << row << " col " << c;
        }
    }

    void passOpeningScreensAndMenu() {
        std::string why;
        ASSERT_TRUE(test::walkToTheMenu(session, &why)) << why;
        session.type("2\r");
    }

    test::RunDirectory dir{"form"};
    PtySession session;
};

TEST_F(FormEndToEnd, FullPassThenTheTableThenAgainAfterNo) {
    passOpeningScreensAndMenu();

    ASSERT_TRUE(waitForQuestion("BAT File name:", 27)) << screen().dump();
    // The window as the first question is read.
    expectSpan(1, 1, std::string(79, '\xB1'), {1, 7});
    expectSpan(2, 10, "\xC9" + std::string(58, '\xCD') + "\xBB", {1, 7});
    expectSpan(3, 11, std::string(25, ' ') + "BAT INFO" + std::string(25, ' '), {9, 7});
    expectSpan(5, 12, "BAT File name:", {15, 1});
    expectSpan(5, 27, std::string(41, ' '), {15, 2});
    expectSpan(7, 12, "Enter the name of the .BAT file used to call this", {15, 5});
    expectSpan(8, 12, "door from the BBS.  DO NOT INCLUDE THE .BAT EXTENSION!", {15, 5});
    expectSpan(10, 10, "\xC8" + std::string(58, '\xCD') + "\xBC", {1, 7});
    for (int r = 3; r <= 10; ++r) EXPECT_EQ(screen().bg(r, 70), 0) << r;
    for (int c = 11; c <= 70; ++c) EXPECT_EQ(screen().bg(11, c), 0) << c;
    EXPECT_EQ(screen().glyph(11, 10), 0xB1);
    EXPECT_EQ(screen().glyph(2, 70), 0xB1);
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(screen().glyph(r, 80), ' ') << r;
    EXPECT_EQ(screen().row(24), std::string(80, ' '));
    EXPECT_EQ(screen().row(25), std::string(80, ' '));

    session.type("doorx\r");
    answer("Enter path to game .EXE file:", 42, "d:\\wc30\\doors\\qx");
    expectSpan(9, 12, "For example: D:\\WC30\\DOORS\\QX.", {15, 5});
    answer("Enter path to BBS program:", 39, "d:\\wc30");
    answer("Is this BBS Multi-Node:", 36, "maybe");
    // Refused: the bell, and the question again on a cleared row.
    ASSERT_TRUE(waitUntil([](const test::VtermScreen& s) { return s.bells() >= 1; })) << screen().dump();
    ASSERT_TRUE(waitForQuestion("Is this BBS Multi-Node:", 36)) << screen().dump();
    expectSpan(5, 36, std::string(26, ' '), {15, 2});
    answer("Is this BBS Multi-Node:", 36, "y");
    answer("Enter number of nodes:", 35, "4 Nodes");
    answer("Enter the .EXE file name:", 38, "qx.exe");
    answer("Enter the .CFG file name:", 38, "qx");

    ASSERT_TRUE(waitForTable()) << screen().dump();
    expectSpan(1, 11, "\xC9" + std::string(59, '\xCD') + "\xBB", {7, 0});
    expectSpan(2, 12, std::string(23, ' ') + "BAT FILE INFO" + std::string(23, ' '), {15, 5});
    expectSpan(3, 11, "\xCC" + std::string(24, '\xCD') + "\xD1" + std::string(34, '\xCD') + "\xB9", {7, 0});
    expectSpan(5, 11, "\xC7" + std::string(24, '\xC4') + "\xC5" + std::string(34, '\xC4') + "\xB6", {7, 0});
    expectSpan(13, 11, "\xC8" + std::string(24, '\xCD') + "\xCF" + std::string(34, '\xCD') + "\xBC", {7, 0});
    const auto value = [](std::string_view v) { return " " + std::string(v) + std::string(33 - v.size(), ' '); };
    expectSpan(4, 12, " BAT File Name          ", {15, 1});
    expectSpan(4, 37, value("DOORX.BAT"), {15, 2});
    expectSpan(6, 12, " Path to Game .EXE File ", {15, 1});
    expectSpan(6, 37, value("D:\\WC30\\DOORS\\QX"), {15, 2});
    expectSpan(8, 37, value("D:\\WC30"), {15, 2});
    expectSpan(10, 37, value("QX.EXE"), {15, 2});
    expectSpan(12, 12, " Configuration File Name", {15, 1});
    expectSpan(12, 37, value("QX.CFG"), {15, 2});
    EXPECT_EQ(screen().glyph(4, 36), 0xB3);
    EXPECT_EQ(screen().glyph(12, 71), 0xBA);
    expectSpan(15, 12, "Is this information correct (Y/N)? ", {3, 0});

    // N: the form again from its first question, the cell empty.
    session.type("n\r");
    ASSERT_TRUE(waitForQuestion("BAT File name:", 27)) << screen().dump();
    expectSpan(5, 27, std::string(41, ' '), {15, 2});
    expectSpan(3, 36, "BAT INFO", {9, 7});
    for (int c = 11; c <= 70; ++c) EXPECT_EQ(screen().bg(11, c), 0) << c;
    session.type("doorx\r");
    answer("Enter path to game .EXE file:", 42, "d:\\wc30\\doors\\qx");
    answer("Enter path to BBS program:", 39, "d:\\wc30");
    answer("Is this BBS Multi-Node:", 36, "n");
    answer("Enter the .EXE file name:", 38, "qx");
    answer("Enter the .CFG file name:", 38, "qx.cfg");
    ASSERT_TRUE(waitForTable()) << screen().dump();
    expectSpan(4, 37, value("DOORX.BAT"), {15, 2});  // never DOORX.BAT.BAT
    expectSpan(12, 37, value("QX.CFG"), {15, 2});
    EXPECT_EQ(screen().bells(), 1);
}

// The edit line of the first question as the screen shows it: from its
// cell on row 5, continuing at column 1 of the rows below.
std::string shownLine(const test::VtermScreen& s, std::size_t length) {
    std::string text = s.text(5, 27, 54);
    for (int r = 6; text.size() < length; ++r) text += s.text(r, 1, 80);
    return text.substr(0, length);
}

// 270 letters and digits pasted at once: the answer is what fitted of its
// beginning, never its beginning joined to its end.
TEST_F(FormEndToEnd, ALongPasteIsCutNotSpliced) {
    passOpeningScreensAndMenu();
    ASSERT_TRUE(waitForQuestion("BAT File name:", 27)) << screen().dump();
    constexpr std::string_view kChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string paste;
    for (std::size_t i = 0; i < 270; ++i) paste += kChars[i % kChars.size()];
    session.type(paste);
    ASSERT_TRUE(waitUntil([](const test::VtermScreen& s) { return s.bells() >= 1; })) << screen().dump();
    session.settle();
    const std::string shown = shownLine(screen(), 254);
    EXPECT_EQ(shown.substr(0, 240), paste.substr(0, 240));
    EXPECT_NE(shown.substr(240), paste.substr(256)) << "the end of the paste typed after a gap";
    // 240 bytes from (5, 27): 54 on row 5, 80 on rows 6 and 7, 26 on row 8.
    EXPECT_EQ(screen().cursorRow(), 8);
    EXPECT_EQ(screen().cursorCol(), 27);
    EXPECT_EQ(screen().bells(), 1);
}

// A byte that is no character of the terminal's (Latin-1 e acute, or a
// UTF-8 lead byte left alone) is dropped; it is not Esc, which would erase
// the line.
TEST_F(FormEndToEnd, AStrayEightBitByteLeavesTheLineAsTyped) {
    passOpeningScreensAndMenu();
    ASSERT_TRUE(waitForQuestion("BAT File name:", 27)) << screen().dump();
    session.type("ab");
    session.type("\xE9");
    session.settle(std::chrono::milliseconds{200});  // well past the wait for a sequence's rest
    session.type("cd");
    ASSERT_TRUE(waitUntil([](const test::VtermScreen& s) { return s.cursorRow() == 5 && s.cursorCol() == 31; }))
        << screen().dump();
    session.settle();
    EXPECT_EQ(screen().text(5, 27, 6), "abcd  ");
    EXPECT_EQ(screen().bells(), 0);
}

}  // namespace
}  // namespace meridox
