// The BBS type menu and its answer line, typed in a real terminal and read
// back through the terminal emulator.
#include <gtest/gtest.h>

#include <string>

#include "support/PtySession.h"
#include "support/TypedRun.h"

namespace meridox {
namespace {

using test::PtySession;

// What an xterm sends for these keys.
constexpr std::string_view kHome = "\x1b[H";
constexpr std::string_view kEnd = "\x1b[F";
constexpr std::string_view kIns = "\x1b[2~";
constexpr std::string_view kBackspace = "\x7f";
constexpr std::string_view kCtrlC = "\x03";

// libvterm's cursor shapes.
constexpr int kBlockCursor = 1;
constexpr int kUnderlineCursor = 2;

// Every test gets a fixture of its own, and with it a fresh run of the program. The tests wait for
// a screen state after each key or group of keys, because the program answers in its own time.
class MenuEndToEnd : public ::testing::Test {
protected:
    MenuEndToEnd() : session(MERIDOX_BINARY) {}

    const test::VtermScreen& screen() const { return session.screen(); }

    void reachTheMenu() {
        std::string why;
        ASSERT_TRUE(test::walkToTheMenu(session, &why)) << why;
        // The prompt's 19 characters start at column 30, so the answer begins at 30 + 19 = 49.
        ASSERT_TRUE(waitForAnswerLine("", 49)) << screen().dump();
    }

    // Waits until the answer cell shows the text and the cursor stands at
    // the column given.
    bool waitForAnswerLine(std::string_view shown, int cursorCol, int shape = kUnderlineCursor) {
        return session.waitFor([&](const test::VtermScreen& s) {
            // One cell more than the text is read and must be blank. For "2" the cells must hold
            // "2 ", so a "2x" not yet redrawn doesn't pass.
            return s.contains("Enter Your Choice: ") && s.text(18, 49, static_cast<int>(shown.size()) + 1) ==
                                                            std::string(shown) + " " &&
                   s.cursorRow() == 18 && s.cursorCol() == cursorCol && s.cursorVisible() && s.cursorShape() == shape;
        });
    }

    PtySession session;
};

TEST_F(MenuEndToEnd, ChoiceTypedWithCorrectionsLeadsToTheForm) {
    reachTheMenu();
    session.type("x");
    ASSERT_TRUE(waitForAnswerLine("x", 50)) << screen().dump();
    session.type(kHome);
    ASSERT_TRUE(waitForAnswerLine("x", 49)) << screen().dump();
    session.type(kIns);
    ASSERT_TRUE(waitForAnswerLine("x", 49, kBlockCursor)) << screen().dump();
    // The block cursor marks insert mode: "2" goes in at column 49 and pushes the "x" to 50
    // instead of replacing it.
    session.type("2");
    ASSERT_TRUE(waitForAnswerLine("2x", 50, kBlockCursor)) << screen().dump();
    EXPECT_EQ(screen().fg(18, 49), 12);
    EXPECT_EQ(screen().fg(18, 50), 12);
    // End also leaves insert mode, so the underline cursor is expected again, one column past the
    // "x".
    session.type(kEnd);
    ASSERT_TRUE(waitForAnswerLine("2x", 51)) << screen().dump();
    session.type(kBackspace);
    ASSERT_TRUE(waitForAnswerLine("2", 50)) << screen().dump();
    EXPECT_EQ(screen().bells(), 0);
    session.type("\r");
    ASSERT_TRUE(session.waitForText("BAT File name:")) << screen().dump();
    EXPECT_FALSE(screen().contains("BBS CONFIGURATION"));
}

TEST_F(MenuEndToEnd, WrongChoiceRingsAndRedrawsTheMenu) {
    reachTheMenu();
    session.type("4\r");
    // The bell is waited for first. The answer line was already empty before the key, so the next
    // wait alone could pass on the old screen.
    ASSERT_TRUE(session.waitFor([](const test::VtermScreen& s) { return s.bells() == 1; })) << screen().dump();
    ASSERT_TRUE(waitForAnswerLine("", 49)) << screen().dump();
    EXPECT_EQ(screen().text(18, 30, 21), "Enter Your Choice:   ");
    session.type("1\r");
    ASSERT_TRUE(session.waitForText("BAT File name:")) << screen().dump();
}

TEST_F(MenuEndToEnd, CtrlCAtTheMenuBreaksTheRun) {
    reachTheMenu();
    session.type("12");
    // With the cursor back at column 49, "*Break*" must still appear after the typed "12", at
    // column 51, and not at the cursor.
    session.type(kHome);
    ASSERT_TRUE(waitForAnswerLine("12", 49)) << screen().dump();
    session.type(kCtrlC);
    ASSERT_TRUE(session.waitForText("Hit any key to return to system")) << screen().dump();
    // 19 characters of prompt, 2 typed, 7 of "*Break*" and a blank make the 29 cells.
    EXPECT_EQ(screen().text(18, 30, 29), "Enter Your Choice: 12*Break* ");
    EXPECT_EQ(screen().text(19, 1, 31), "Hit any key to return to system");
    // The prompt's pause lets keys typed right after the break go unanswered;
    // wait past it before the key that ends the run.
    session.pump(std::chrono::milliseconds{600});
    ASSERT_TRUE(session.running());
    session.type("k");
    const auto status = session.waitExit();
    ASSERT_TRUE(status.has_value()) << screen().dump();
    // 130 is 128 + 2, the shell's number for an end by SIGINT, here returned as an ordinary exit
    // status.
    EXPECT_EQ(*status, 130);
    std::string why;
    EXPECT_TRUE(session.modesRestored(&why)) << why;
    EXPECT_TRUE(screen().cursorVisible());
    // The break line must outlive the program: ending the run doesn't clear the screen.
    EXPECT_EQ(screen().text(18, 30, 29), "Enter Your Choice: 12*Break* ");
}

}  // namespace
}  // namespace meridox
