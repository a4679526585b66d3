/*
 * Drives LineInput::readLine with scripted keys and checks the answer, the screen cells, the
 * cursor and the bells. The keys are queued on the ScriptedHost before readLine is called, because
 * the call returns only when the line is entered or broken off. later() splits the queue into
 * batches that arrive at separate waits, and waitFrames() keeps the screen as it stood at each
 * wait, so states in the middle of an edit are examined after the call. Console and host live for
 * a whole test, so a second readLine goes on where the first left the cursor.
 */
#include "lineinput/LineInput.h"

#include <gtest/gtest.h>

#include "console/KeyCodes.h"
#include "console/RunEnd.h"
#include "dos/RunError.h"
#include "support/ScreenPieces.h"
#include "support/ScriptedHost.h"

namespace meridox {
namespace {

using test::ScriptedHost;

std::string ext(std::uint8_t scan) { return keys::extended(scan); }
const std::string kBackspace(1, keys::kBackspace);
const std::string kCtrlC(1, keys::kCtrlC);

class LineInputTest : public ::testing::Test {
protected:
    // Declaration order matters: the console is built on the host and the input on the console,
    // and members are destroyed in reverse.
    ScriptedHost host;
    TextConsole console{host};
    LineInput input{console};

    std::string row(int r) const { return test::rowText(console.cells(), r); }
    std::string text(int r, int col, std::size_t length) const {
        return row(r).substr(static_cast<std::size_t>(col - 1), length);
    }
    void expectCursor(int r, int c) const {
        EXPECT_EQ(console.cursorRow(), r);
        EXPECT_EQ(console.cursorCol(), c);
    }
    // Leaves the cursor after the glyph, so tests place their marks before moving the cursor to
    // where the input starts.
    void mark(int r, int c, char glyph) {
        console.moveCursor(r, c);
        console.printText(std::string(1, glyph));
    }
};

TEST_F(LineInputTest, PromptAndEchoInTheCurrentColoursCursorBelowAfterEnter) {
    console.setColour(12, 0);
    console.moveCursor(5, 10);
    host.line("hello");
    EXPECT_EQ(input.readLine("Name? "), "hello");
    EXPECT_EQ(text(5, 10, 12), "Name? hello ");
    for (int c = 10; c < 21; ++c) EXPECT_EQ(console.cells().at(5, c).attr, Attribute::make(12, 0, false)) << c;
    expectCursor(6, 1);
    EXPECT_EQ(test::penInForce(console, host), Attribute::make(12, 0, false));
    ASSERT_EQ(host.waits(), 1);
    EXPECT_EQ(host.waitFrames()[0].cursor, (CursorView{5, 16, CursorShape::Underline}));
}

TEST_F(LineInputTest, HomeThenBackspaceDeletesTheFirstByte) {
    // With nothing to the left of the edit position, Backspace removes the byte under the cursor
    // instead.
    host.type("abc").key(ext(keys::kHome)).key(kBackspace).enter();
    EXPECT_EQ(input.readLine(""), "bc");
    EXPECT_EQ(text(1, 1, 4), "bc  ");
}

TEST_F(LineInputTest, InsertThenLeftReturnsToOverwrite) {
    // Right puts the edit position on b and X goes in before it: aXbc. Left steps back onto X and
    // ends insert mode, so Y replaces X instead of pushing it along.
    host.type("abc").key(ext(keys::kHome)).key(ext(keys::kRight)).key(ext(keys::kIns)).type("X");
    host.key(ext(keys::kLeft)).type("Y").enter();
    EXPECT_EQ(input.readLine(""), "aYbc");
}

TEST_F(LineInputTest, RightAtTheEndAddsABlankThatTheAnswerDrops) {
    host.type("abc").key(ext(keys::kRight)).enter();
    // Both lines gain a blank at the end. Unquoted, it is trimmed from the answer; after an
    // opening quote that is never closed, it belongs to the text and stays.
    host.type("\"abc").key(ext(keys::kRight)).enter();
    EXPECT_EQ(input.readLine(""), "abc");
    EXPECT_EQ(input.readLine(""), "abc ");
}

TEST_F(LineInputTest, ModeStartsAsOverwriteOnEveryCallAndEveryRedo) {
    host.key(ext(keys::kIns)).line("a");
    // a,b is two items, so readLine asks again within the same call, and the insert mode set
    // before must not carry over.
    host.key(ext(keys::kIns)).line("a,b").line("c");
    input.readLine("");
    input.readLine("");
    const auto& frames = host.waitFrames();
    // Waits: Ins, "a"; Ins, "a,b", "c".
    ASSERT_EQ(frames.size(), 5u);
    EXPECT_EQ(frames[0].cursor.shape, CursorShape::Underline);
    EXPECT_EQ(frames[1].cursor.shape, CursorShape::Block);
    EXPECT_EQ(frames[2].cursor.shape, CursorShape::Underline);  // second call
    EXPECT_EQ(frames[3].cursor.shape, CursorShape::Block);
    EXPECT_EQ(frames[4].cursor.shape, CursorShape::Underline);  // after the redo
}

TEST_F(LineInputTest, ShortenedLineIsBlankedWhereItNoLongerReaches) {
    mark(2, 1, 'Z');
    console.moveCursor(1, 1);
    host.type("abcdef").key(ext(keys::kHome)).key(ext(keys::kDel)).key(ext(keys::kDel)).later().enter();
    EXPECT_EQ(input.readLine(""), "cdef");
    EXPECT_EQ(text(1, 1, 8), "cdef    ");
    EXPECT_EQ(host.waitFrames().back().cursor, (CursorView{1, 1, CursorShape::Underline}));
    EXPECT_EQ(text(2, 1, 1), "Z");  // nothing past the line is touched
}

TEST_F(LineInputTest, The255thByteIsTakenAndThe256thRings) {
    // Fifteen groups of 16 make 240 bytes and a last group of 15 reaches 255 exactly. The y comes
    // in a later batch, so it is refused on its own.
    host.type(std::string(255, 'x')).later().type("y").later().enter();
    EXPECT_EQ(input.readLine(""), std::string(255, 'x'));
    EXPECT_EQ(host.bells(), 1);
    // 255 bytes from (1, 1): three full rows and 15 cells of the fourth.
    EXPECT_EQ(row(3), std::string(80, 'x'));
    EXPECT_EQ(text(4, 1, 16), std::string(15, 'x') + " ");
    EXPECT_EQ(host.waitFrames().back().cursor, (CursorView{4, 16, CursorShape::Underline}));
}

TEST_F(LineInputTest, KeysTypedAheadAreTypedInGroupsOfSixteen) {
    host.type("abcdefghijklmnopqrst").enter();
    EXPECT_EQ(input.readLine(""), "abcdefghijklmnopqrst");
    // One wait for the first 16, one for the last four; Enter was held.
    EXPECT_EQ(host.waits(), 2);
}

TEST_F(LineInputTest, AGroupThatWouldOverfillTheLineIsRefusedWhole) {
    // 250 + 6 = 256 is one over the limit, so not even the five bytes that would have fitted are
    // kept.
    host.type(std::string(250, 'x')).later().type("abcdef").later().enter();
    EXPECT_EQ(input.readLine(""), std::string(250, 'x'));
    EXPECT_EQ(host.bells(), 1);
}

// 270 letters and digits in one paste, no two neighbours alike: the groups
// that fit are typed, the first that does not is refused, and so is
// everything pasted after it.
std::string pasted270() {
    constexpr std::string_view kChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string text;
    for (std::size_t i = 0; i < 270; ++i) text += kChars[i % kChars.size()];
    return text;
}

TEST_F(LineInputTest, ALongPasteKeepsOnlyItsBeginning) {
    const std::string paste = pasted270();
    host.type(paste).enter();
    // Fifteen groups give 240 bytes; the sixteenth would make 256 and is refused. The 14 bytes
    // left would fit, 240 + 14 = 254, but are dropped without a second bell, so the answer is an
    // unbroken beginning of the paste.
    EXPECT_EQ(input.readLine(""), paste.substr(0, 240));
    EXPECT_EQ(host.bells(), 1);
}

TEST_F(LineInputTest, AfterARefusedPasteTheNextKeyOfAnotherKindStillActs) {
    // Home is queued right behind the paste and must not be swallowed with its refused rest. It
    // moves to the first byte, which Z overwrites, so the length stays 240.
    host.type(pasted270()).key(ext(keys::kHome)).type("Z").later().enter();
    const std::string answer = input.readLine("");
    EXPECT_EQ(answer, "Z" + pasted270().substr(1, 239));
    EXPECT_EQ(host.bells(), 1);
}

TEST_F(LineInputTest, KeysTypedAfterARefusedPasteAreTypedAgain) {
    // The first 16 y's would make 266 and are refused, and the other four are dropped with them.
    // Backspace then cuts the line to 249 bytes and z is accepted: the refusal does not outlast
    // the paste.
    host.type(std::string(250, 'x')).later().type(std::string(20, 'y')).later().type(std::string(1, keys::kBackspace));
    host.later().type("z").later().enter();
    EXPECT_EQ(input.readLine(""), std::string(249, 'x') + "z");
    EXPECT_EQ(host.bells(), 1);
}

TEST_F(LineInputTest, KeysTypedOneAtATimeFillTheLineToTheLast) {
    host.type(std::string(250, 'x'));
    // Each letter is a group of its own, so a to e fill bytes 251 to 255 and only f rings.
    for (char ch : std::string("abcdef")) host.later().type(std::string(1, ch));
    host.later().enter();
    EXPECT_EQ(input.readLine(""), std::string(250, 'x') + "abcde");
    EXPECT_EQ(host.bells(), 1);
}

TEST_F(LineInputTest, AnotherKeyEndsAGroupAndIsActedOnNext) {
    host.type("abc").key(ext(keys::kLeft)).type("X").enter();
    EXPECT_EQ(input.readLine(""), "abX");
    EXPECT_EQ(host.waits(), 2);  // "abc" with Left held, then "X" with Enter held
}

TEST_F(LineInputTest, RedoPutsTheMessageBelowTheSkippedRowAndAsksAgain) {
    mark(16, 1, 'Q');
    const std::string prompt = "Is this information correct (Y/N)? ";
    console.moveCursor(15, 12);
    host.line("a,b").line("y");
    // The first try is on row 15, so the message comes on row 17 and the second prompt on row 18,
    // in column 1 although the first began in column 12.
    EXPECT_EQ(input.readLine(prompt), "y");
    EXPECT_EQ(text(15, 12, prompt.size() + 3), prompt + "a,b");
    EXPECT_EQ(text(16, 1, 2), "Q ");  // left as it was
    EXPECT_EQ(text(17, 1, 16), "Redo from start ");
    EXPECT_EQ(text(18, 1, prompt.size() + 2), prompt + "y ");
    EXPECT_EQ(host.waitFrames().back().cursor.row, 18);
    EXPECT_EQ(host.waitFrames().back().cursor.col, static_cast<int>(prompt.size()) + 1);
    expectCursor(19, 1);
}

TEST_F(LineInputTest, EveryLineWithMoreThanOneItemIsRedone) {
    // A trailing comma opens a second, empty item, and text after a closing quote is refused as
    // well. In the third line the comma is inside the quotes and the blanks outside them are
    // dropped, which leaves one item.
    host.line("abc,").line("\"ab\"c").line("  \"a,b\"  ");
    EXPECT_EQ(input.readLine(""), "a,b");
    // Each failed try takes three rows, the line, a skipped row and the message, so the lines
    // stand on rows 1, 4 and 7.
    EXPECT_EQ(text(3, 1, 15), "Redo from start");
    EXPECT_EQ(text(6, 1, 15), "Redo from start");
    EXPECT_EQ(text(7, 1, 9), "  \"a,b\"  ");
}

TEST_F(LineInputTest, PromptEndingInColumn80StartsTheLineOnTheNextRow) {
    mark(4, 1, 'Z');
    console.moveCursor(3, 71);
    host.line("ab");
    EXPECT_EQ(input.readLine("0123456789"), "ab");
    EXPECT_EQ(text(3, 71, 10), "0123456789");
    EXPECT_EQ(text(4, 1, 3), "ab ");
    EXPECT_EQ(host.waitFrames()[0].cursor, (CursorView{4, 1, CursorShape::Underline}));
}

TEST_F(LineInputTest, PromptEndingInColumn80OfRow24ScrollsFirst) {
    // The mark counts the scrolls: the full prompt row causes one and Enter another, which takes
    // it from row 3 to row 1.
    mark(3, 1, 'A');
    console.moveCursor(24, 71);
    host.line("ab");
    EXPECT_EQ(input.readLine("0123456789"), "ab");
    EXPECT_EQ(host.waitFrames()[0].cursor, (CursorView{24, 1, CursorShape::Underline}));
    EXPECT_EQ(test::rowText(host.waitFrames()[0].cells, 23).substr(70), "0123456789");
    // Enter on row 24 scrolls once more.
    EXPECT_EQ(text(1, 1, 1), "A");
    EXPECT_EQ(text(22, 71, 10), "0123456789");
    EXPECT_EQ(text(23, 1, 3), "ab ");
    expectCursor(24, 1);
}

TEST_F(LineInputTest, LinePastColumn80ContinuesOnTheNextRow) {
    mark(11, 5, 'Z');
    console.moveCursor(10, 75);
    host.type("0123456789").key(ext(keys::kHome)).later().enter();
    EXPECT_EQ(input.readLine(""), "0123456789");
    EXPECT_EQ(text(10, 75, 6), "012345");
    EXPECT_EQ(text(11, 1, 5), "6789Z");
    // Enter with the edit position on the first row: the cursor goes to the
    // second row, which the line occupies.
    expectCursor(11, 1);
}

TEST_F(LineInputTest, CursorNeverRestsPastColumn80) {
    mark(6, 1, 'Z');
    console.moveCursor(5, 71);
    // Left goes from the end, position 10, to the last digit in column 80. Right then returns to
    // the end without adding a blank, since there was still a byte under the cursor.
    host.type("0123456789").later().key(ext(keys::kLeft)).later().key(ext(keys::kRight)).later().enter();
    EXPECT_EQ(input.readLine(""), "0123456789");
    const auto& frames = host.waitFrames();
    ASSERT_EQ(frames.size(), 4u);
    // At the end of a line that fills column 80, the cursor's cell is column 1
    // of the next row, with a blank written there.
    EXPECT_EQ(frames[1].cursor, (CursorView{6, 1, CursorShape::Underline}));
    EXPECT_EQ(test::rowText(frames[1].cells, 6)[0], ' ');
    EXPECT_EQ(frames[2].cursor, (CursorView{5, 80, CursorShape::Underline}));
    EXPECT_EQ(frames[3].cursor, (CursorView{6, 1, CursorShape::Underline}));
    expectCursor(7, 1);
}

TEST_F(LineInputTest, LeftFromColumn1GoesToColumn80OfTheRowAbove) {
    console.moveCursor(8, 79);
    // a and b take columns 79 and 80, c and d start row 9. Three Lefts from the end stop on d, c
    // and then b, so X replaces b.
    host.type("abcd").later().key(ext(keys::kLeft)).later().key(ext(keys::kLeft)).later().key(ext(keys::kLeft));
    host.later().type("X").later().enter();
    EXPECT_EQ(input.readLine(""), "aXcd");
    // Waits: empty line, after "abcd", after each Left, after X.
    const auto& frames = host.waitFrames();
    ASSERT_EQ(frames.size(), 6u);
    EXPECT_EQ(frames[1].cursor.row, 9);
    EXPECT_EQ(frames[1].cursor.col, 3);
    EXPECT_EQ(frames[3].cursor.row, 9);
    EXPECT_EQ(frames[3].cursor.col, 1);
    EXPECT_EQ(frames[4].cursor.row, 8);
    EXPECT_EQ(frames[4].cursor.col, 80);
    EXPECT_EQ(text(8, 79, 2), "aX");
}

TEST_F(LineInputTest, LinePastRow24ScrollsAndStaysEditable) {
    mark(1, 1, 'A');
    mark(2, 1, 'B');
    console.moveCursor(24, 70);
    // Eleven bytes fit on row 24 and the twelfth forces the scroll, which moves the line's start
    // to row 23. The later keys check that drawing follows the moved start.
    host.type("0123456789abcdef").later().type("ghij").later().key(ext(keys::kHome)).later().type("X").later();
    host.key(ext(keys::kRight)).later().enter();
    EXPECT_EQ(input.readLine(""), "X123456789abcdefghij");
    // Waits: empty line, after 16, after 20, after Home, after X, after Right.
    const auto& frames = host.waitFrames();
    ASSERT_EQ(frames.size(), 6u);
    EXPECT_EQ(frames[2].cursor.row, 24);
    EXPECT_EQ(frames[2].cursor.col, 10);
    EXPECT_EQ(frames[3].cursor.row, 23);  // Home: the line's start moved up with the scroll
    EXPECT_EQ(frames[3].cursor.col, 70);
    EXPECT_EQ(text(1, 1, 1), "B");  // scrolled once
    EXPECT_EQ(text(23, 70, 11), "X123456789a");
    EXPECT_EQ(text(24, 1, 10), "bcdefghij ");
    // Enter with the edit position on the first of the two rows.
    expectCursor(24, 1);
}

TEST_F(LineInputTest, EnterAtTheEndOfALineFillingRow24Scrolls) {
    console.moveCursor(24, 71);
    host.type("0123456789").later().enter();
    EXPECT_EQ(input.readLine(""), "0123456789");
    // The cursor's blank at column 1 opened a new row 24; Enter scrolls again.
    EXPECT_EQ(text(22, 71, 10), "0123456789");
    expectCursor(24, 1);
}

TEST_F(LineInputTest, LongLineIsErasedOnEveryRowItCovered) {
    console.moveCursor(3, 41);
    // 40 bytes end row 3 and 60 go on to row 4. Esc empties the line, so both rows must be blank
    // apart from the new text.
    host.type(std::string(100, 'q')).later().key(std::string(1, keys::kEsc)).later().type("ok").later().enter();
    EXPECT_EQ(input.readLine(""), "ok");
    EXPECT_EQ(row(3), std::string(40, ' ') + "ok" + std::string(38, ' '));
    EXPECT_EQ(row(4), std::string(80, ' '));
}

TEST_F(LineInputTest, ControlCodesShowAsTheirGlyphs) {
    host.type("\x01\x04\x1A").enter();
    EXPECT_EQ(input.readLine(""), "\x01\x04\x1A");
    EXPECT_EQ(text(1, 1, 3), "\x01\x04\x1A");
}

struct BreakCase {
    const char* name;
    std::string breakKey;
};

TEST_F(LineInputTest, BreakMovesToTheEndOfTheLineAndThrows) {
    for (const BreakCase& c : {BreakCase{"Ctrl+C", kCtrlC}, BreakCase{"Ctrl+Break", keys::ctrlBreak()}}) {
        // These hide the fixture's host and console, so each break key starts with a fresh screen,
        // key queue and discard count.
        ScriptedHost host;
        TextConsole console(host);
        console.moveCursor(7, 3);
        // Home leaves the edit position at the start, yet the break must go past the whole line: 3
        // + 2 + 6 = column 11. zz arrives with the break key and is discarded, giving the count of
        // 2; k comes later and answers the closing message.
        host.type("abcdef").key(ext(keys::kHome)).later().key(c.breakKey).type("zz").later().type("k");
        EXPECT_THROW(LineInput(console).readLine("> "), BreakRequested) << c.name;
        EXPECT_EQ(console.cursorRow(), 7) << c.name;
        EXPECT_EQ(console.cursorCol(), 11) << c.name;
        EXPECT_EQ(runBreakSequence(console), kExitBreak) << c.name;
        EXPECT_EQ(test::rowText(console.cells(), 7).substr(2, 16), "> abcdef*Break* ") << c.name;
        EXPECT_EQ(test::rowText(console.cells(), 8).substr(0, 31), "Hit any key to return to system") << c.name;
        EXPECT_EQ(host.keysDiscarded(), 2) << c.name;
        EXPECT_EQ(host.keysLeft(), 0u) << c.name;
        EXPECT_EQ(host.cursor().shape, CursorShape::Default) << c.name;
    }
}

TEST_F(LineInputTest, BreakAfterALineFillingColumn80WritesOnTheNextRow) {
    console.moveCursor(5, 71);
    // The line ends in column 80, so the cell after it is column 1 of row 6.
    host.type("0123456789").key(ext(keys::kHome)).later().key(kCtrlC);
    EXPECT_THROW(input.readLine(""), BreakRequested);
    expectCursor(6, 1);
}

}  // namespace
}  // namespace meridox
