// Every key of the line editor, on the edit line alone and through readLine
// on the scripted host: the same table of cases drives both.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "console/KeyCodes.h"
#include "lineinput/LineAnswer.h"
#include "lineinput/LineEditor.h"
#include "lineinput/LineInput.h"
#include "support/KeyNames.h"
#include "support/ScriptedHost.h"

namespace meridox {
namespace {

using test::ctrl;
using test::ScriptedHost;

// Codes from 128 up go through the cast as well, so ch(0xB0) is the one-byte string "\xB0" whether
// or not char is signed.
std::string ch(int code) { return std::string(1, static_cast<char>(code)); }
std::string ext(std::uint8_t scan) { return keys::extended(scan); }

// One row of the table: the state to set up, one key, and the state wanted after it. Rows are
// filled by position, so the order of the fields matters to each of them.
struct KeyCase {
    const char* name;
    std::string before;  // the line, typed from an empty line
    // Must not exceed the length of before: Right at the end of the line types a blank, so the
    // setup itself would change the line.
    std::size_t pos;     // then the edit position, reached with Home and Right
    bool insert;         // then Ins when true
    std::string key;
    // The whole line, trailing blanks included: Tab from 3 on "abc" wants "abc" and five blanks,
    // which puts the position at 8.
    std::string after;
    std::size_t wantPos;
    bool wantInsert;
    // The bell of this key alone. In the rows that want it, line, position and mode all stay as
    // they were.
    bool wantBell;
};

// The cases shared by both tests, built on the first call and handed out by reference. To cover
// another key, add a row here and both the bare editor and readLine are checked with it.
const std::vector<KeyCase>& keyCases() {
    // Positions count from 0. In "ab  cd ef" the words start at 0, 4 and 7, so Ctrl+Left goes from
    // 8 to 7, from 7 to 4 and from 3 to 0. Tab goes to the next multiple of 8: from 2 it lays six
    // blanks over "cdefgh" and leaves "ij", and from 8 it goes on to 16. Typing, Backspace, Del
    // and Tab keep insert mode, while Left, Right, Home and End turn it off. The rows named
    // "ignored" differ from those before them by having no bell.
    static const std::vector<KeyCase> cases = {
        {"printable overwrites", "abc", 1, false, "X", "aXc", 2, false, false},
        {"printable at end appends", "abc", 3, false, "X", "abcX", 4, false, false},
        {"printable inserts", "abc", 1, true, "X", "aXbc", 2, true, false},
        {"Ctrl+Backspace typed", "ab", 2, false, test::kCtrlBackspace, "ab\x7F", 3, false, false},
        {"numeric pad character typed", "", 0, false, ch(0xB0), "\xB0", 1, false, false},
        {"Ctrl+A typed as glyph", "ab", 1, true, ctrl('A'), "a\x01" "b", 2, true, false},
        {"Ctrl+Z typed as glyph", "", 0, false, ctrl('Z'), "\x1A", 1, false, false},
        {"Backspace", "abc", 2, false, ch(keys::kBackspace), "ac", 1, false, false},
        {"Backspace keeps insert", "abc", 3, true, ch(keys::kBackspace), "ab", 2, true, false},
        {"Backspace at 0 deletes first", "abc", 0, false, ch(keys::kBackspace), "bc", 0, false, false},
        {"Backspace on empty line", "", 0, false, ch(keys::kBackspace), "", 0, false, false},
        {"Del", "abc", 1, true, ext(keys::kDel), "ac", 1, true, false},
        {"Del at end", "abc", 3, false, ext(keys::kDel), "abc", 3, false, false},
        {"Left", "abc", 2, true, ext(keys::kLeft), "abc", 1, false, false},
        {"Left at 0", "abc", 0, true, ext(keys::kLeft), "abc", 0, false, false},
        {"Ctrl+]", "abc", 3, false, ctrl(']'), "abc", 2, false, false},
        {"Right", "abc", 1, true, ext(keys::kRight), "abc", 2, false, false},
        {"Right at end types blank", "abc", 3, true, ext(keys::kRight), "abc ", 4, false, false},
        {"Ctrl+backslash", "abc", 0, false, ctrl('\\'), "abc", 1, false, false},
        {"Home", "abc", 2, true, ext(keys::kHome), "abc", 0, false, false},
        {"Ctrl+K", "abc", 3, false, ctrl('K'), "abc", 0, false, false},
        {"End", "abc", 1, true, ext(keys::kEnd), "abc", 3, false, false},
        {"Ctrl+Left inside word", "ab  cd ef", 8, true, ext(keys::kCtrlLeft), "ab  cd ef", 7, false, false},
        {"Ctrl+Left over blanks", "ab  cd ef", 7, false, ext(keys::kCtrlLeft), "ab  cd ef", 4, false, false},
        {"Ctrl+Left to 0", "ab  cd ef", 3, false, ext(keys::kCtrlLeft), "ab  cd ef", 0, false, false},
        {"Ctrl+B from end", "ab  cd ef", 9, false, ctrl('B'), "ab  cd ef", 7, false, false},
        {"Ctrl+Left punctuation", "x.y-z", 4, false, ctrl('B'), "x.y-z", 2, false, false},
        {"Ctrl+Right", "ab  cd ef", 0, true, ext(keys::kCtrlRight), "ab  cd ef", 4, false, false},
        {"Ctrl+Right mid word", "ab  cd ef", 5, false, ext(keys::kCtrlRight), "ab  cd ef", 7, false, false},
        {"Ctrl+F to end", "ab  cd ef", 7, false, ctrl('F'), "ab  cd ef", 9, false, false},
        {"Ctrl+End", "abcdef", 2, true, ext(keys::kCtrlEnd), "ab", 2, false, false},
        {"Ctrl+E", "abcdef", 0, false, ctrl('E'), "", 0, false, false},
        {"Esc", "abcdef", 3, true, ch(keys::kEsc), "", 0, false, false},
        {"Ctrl+U", "abc", 3, false, ctrl('U'), "", 0, false, false},
        {"Tab from 3", "abc", 3, false, ch(keys::kTab), "abc     ", 8, false, false},
        {"Tab from 0", "", 0, false, ch(keys::kTab), "        ", 8, false, false},
        {"Tab from 8", "abcdefgh", 8, false, ch(keys::kTab), "abcdefgh        ", 16, false, false},
        {"Tab overwrites", "abcdefghij", 2, false, ch(keys::kTab), "ab      ij", 8, false, false},
        {"Tab inserts", "abc", 1, true, ch(keys::kTab), "a       bc", 8, true, false},
        {"Ins on", "abc", 1, false, ext(keys::kIns), "abc", 1, true, false},
        {"Ins off", "abc", 1, true, ext(keys::kIns), "abc", 1, false, false},
        {"Ctrl+R", "abc", 1, false, ctrl('R'), "abc", 1, true, false},
        {"Ctrl+Enter", "abc", 1, true, ch(keys::kCtrlEnter), "abc", 1, false, false},
        {"F1", "abc", 1, true, ext(keys::kF1), "abc", 1, true, false},
        {"F10", "abc", 1, false, ext(keys::kF1 + 9), "abc", 1, false, false},
        {"F12", "abc", 1, true, ext(keys::kF12), "abc", 1, true, false},
        {"Ctrl+T", "abc", 1, true, ctrl('T'), "abc", 1, true, false},
        {"Up", "abc", 1, true, ext(keys::kUp), "abc", 1, true, true},
        {"Down", "abc", 1, false, ext(keys::kDown), "abc", 1, false, true},
        {"PgUp", "abc", 1, false, ext(keys::kPgUp), "abc", 1, false, true},
        {"PgDn", "abc", 1, false, ext(keys::kPgDn), "abc", 1, false, true},
        {"Ctrl+Home", "abc", 1, true, ext(keys::kCtrlHome), "abc", 1, true, true},
        {"Ctrl+PgUp", "abc", 1, false, ext(keys::kCtrlPgUp), "abc", 1, false, true},
        {"Ctrl+PgDn", "abc", 1, false, ext(keys::kCtrlPgDn), "abc", 1, false, true},
        {"Shift+Tab", "abc", 1, false, ext(keys::kShiftTab), "abc", 1, false, true},
        {"Ctrl+PrtSc", "abc", 1, false, ext(keys::kCtrlPrtSc), "abc", 1, false, true},
        {"Ctrl+2", "abc", 1, false, ext(keys::kCtrl2), "abc", 1, false, true},
        {"Ctrl+G", "abc", 1, true, ctrl('G'), "abc", 1, true, true},
        {"Ctrl+L", "abc", 1, false, ctrl('L'), "abc", 1, false, true},
        {"Ctrl+^", "abc", 1, false, ctrl('^'), "abc", 1, false, true},
        {"Ctrl+_", "abc", 1, false, ctrl('_'), "abc", 1, false, true},
        {"Alt+A", "abc", 1, false, ext(keys::altLetterScan('A')), "abc", 1, false, true},
        {"Alt+M", "abc", 1, false, ext(keys::altLetterScan('M')), "abc", 1, false, true},
        {"Alt+P", "abc", 1, false, ext(keys::altLetterScan('P')), "abc", 1, false, true},
        {"Alt+1", "abc", 1, false, ext(keys::kAlt1), "abc", 1, false, true},
        {"Alt+0", "abc", 1, false, ext(keys::kAlt0), "abc", 1, false, true},
        {"Alt+-", "abc", 1, false, ext(keys::kAltMinus), "abc", 1, false, true},
        {"Alt+=", "abc", 1, false, ext(keys::kAltEquals), "abc", 1, false, true},
        {"Shift+F1", "abc", 1, false, ext(keys::kShiftF1), "abc", 1, false, true},
        {"Ctrl+F10", "abc", 1, false, ext(keys::kCtrlF1 + 9), "abc", 1, false, true},
        {"Alt+F5", "abc", 1, false, ext(keys::kAltF1 + 4), "abc", 1, false, true},
        {"Shift+F11", "abc", 1, false, ext(keys::kShiftF11), "abc", 1, false, true},
        {"Alt+F12", "abc", 1, true, ext(keys::kAltF12), "abc", 1, true, true},
        {"a character the code page lacks", "abc", 1, true, keys::untypable(), "abc", 1, true, true},
        {"Alt+Esc ignored", "abc", 1, true, ext(test::kAltEscScan), "abc", 1, true, false},
        {"Alt+Backspace ignored", "abc", 1, false, ext(test::kAltBackspaceScan), "abc", 1, false, false},
        {"Alt+Enter ignored", "abc", 1, false, ext(test::kAltEnterScan), "abc", 1, false, false},
        {"pad centre ignored", "abc", 1, false, ext(test::kPadCentreScan), "abc", 1, false, false},
        {"Ctrl+Up ignored", "abc", 1, false, ext(test::kCtrlUpScan), "abc", 1, false, false},
    };
    return cases;
}

// Sends a key the way its class demands: a typed key needs its bytes, since the action alone does
// not say which character it was, and any other key is its action only.
EditResult press(LineEditor& editor, const std::string& key) {
    const EditKey action = classifyKey(key);
    return action == EditKey::Type ? editor.typeBytes(key) : editor.apply(action);
}

// Builds the starting state with the editor's own keys. For "abc" at 2 with insert on, typing
// leaves the position at 3, Home takes it to 0, two Rights to 2, and then the mode is switched.
LineEditor editorAt(const KeyCase& c) {
    LineEditor editor;
    editor.typeBytes(c.before);
    editor.apply(EditKey::Home);
    for (std::size_t i = 0; i < c.pos; ++i) editor.apply(EditKey::Right);
    // Has to come last: Home and Right both turn insert mode off, so switching it on any earlier
    // would be undone.
    if (c.insert) editor.apply(EditKey::ToggleMode);
    return editor;
}

// Runs the table on the editor alone, with a new editor for each row so that no line, position or
// mode carries over.
TEST(LineEditorKeys, EachKeyChangesLinePositionAndMode) {
    for (const auto& c : keyCases()) {
        LineEditor editor = editorAt(c);
        // A wrong starting position would make the checks below meaningless, so this one ends the
        // test instead of going on to further rows.
        ASSERT_EQ(editor.position(), c.pos) << c.name;
        const EditResult result = press(editor, c.key);
        EXPECT_EQ(editor.line(), c.after) << c.name;
        EXPECT_EQ(editor.position(), c.wantPos) << c.name;
        EXPECT_EQ(editor.insertMode(), c.wantInsert) << c.name;
        EXPECT_EQ(result.bell, c.wantBell) << c.name;
    }
}

TEST(LineEditorKeys, TypedControlCodesAndEndingKeys) {
    // Ctrl with B, E, F, G, K, L, R, T or U is left out because the table gives those keys another
    // outcome than typing.
    for (char letter : std::string_view("ADNOPQSVWXYZ")) {
        EXPECT_EQ(classifyKey(ctrl(letter)), EditKey::Type) << "Ctrl+" << letter;
    }
    // The counter is an int so that it can pass 255 and end the loop. The range takes in 127,
    // which Ctrl+Backspace types, and the bytes that are negative where char is signed.
    for (int code = 32; code <= 255; ++code) EXPECT_EQ(classifyKey(ch(code)), EditKey::Type) << code;
    EXPECT_EQ(classifyKey(ch(keys::kEnter)), EditKey::Enter);  // also Ctrl+M
    EXPECT_EQ(classifyKey(ch(keys::kCtrlC)), EditKey::Break);
    // Ctrl+Break has a key string of its own but must end up as the same action as Ctrl+C.
    EXPECT_EQ(classifyKey(keys::ctrlBreak()), EditKey::Break);
}

TEST(LineEditorKeys, LineHoldsAtMost255Bytes) {
    LineEditor editor;
    EXPECT_FALSE(editor.typeBytes(std::string(254, 'x')).bell);
    EXPECT_FALSE(editor.typeBytes("y").bell);  // the 255th byte
    EXPECT_EQ(editor.line().size(), 255u);
    // Three ways to grow a full line from its end: a typed character, the blank that Right types
    // there, and the single blank Tab needs to get from 255 to 256. Each must ring and change
    // nothing.
    for (const std::string& key : {std::string("z"), ext(keys::kRight), ch(keys::kTab)}) {
        EXPECT_TRUE(press(editor, key).bell);
        EXPECT_EQ(editor.line().size(), 255u);
        EXPECT_EQ(editor.position(), 255u);
    }
    // Overwriting inside a full line is no growth; inserting is.
    press(editor, ext(keys::kHome));
    // Replaces the first x and moves to 1, so the length stays 255.
    EXPECT_FALSE(press(editor, "A").bell);
    press(editor, ext(keys::kIns));
    EXPECT_TRUE(press(editor, "B").bell);
    // The A is in and the B is not: 1 + 253 + 1 bytes, with the position still just after the A.
    EXPECT_EQ(editor.line(), "A" + std::string(253, 'x') + "y");
    EXPECT_EQ(editor.position(), 1u);
}

// Tab is all or nothing: when its blanks do not all fit, none is typed, not even the five that
// would still go in after 250.
TEST(LineEditorKeys, TabThatWouldPassTheLimitIsRefusedWhole) {
    LineEditor editor;
    editor.typeBytes(std::string(250, 'x'));  // Tab from 250 needs 6 blanks
    EXPECT_TRUE(press(editor, ch(keys::kTab)).bell);
    EXPECT_EQ(editor.line(), std::string(250, 'x'));
    // From 247 it needs one, which fits.
    press(editor, ext(keys::kLeft));
    // Three Lefts in all, from 250 to 247.
    press(editor, ext(keys::kLeft));
    press(editor, ext(keys::kLeft));
    EXPECT_FALSE(press(editor, ch(keys::kTab)).bell);
    // In overwrite mode the blank replaces the x at 247, so two x's follow it and the line is
    // still 250 bytes long.
    EXPECT_EQ(editor.line(), std::string(247, 'x') + " xx");
    EXPECT_EQ(editor.position(), 248u);
}

// The same table through readLine: the line on the screen, the cursor on the
// edit position's cell in the mode's shape, the bell, and the answer.

void scriptCase(ScriptedHost& host, const KeyCase& c) {
    // The same setup as editorAt, sent as keystrokes, with Ins last for the same reason.
    host.type(c.before).key(ext(keys::kHome));
    for (std::size_t i = 0; i < c.pos; ++i) host.key(ext(keys::kRight));
    if (c.insert) host.key(ext(keys::kIns));
    // The key is set apart from the setup and Enter from the key, so that the last frame before
    // Enter shows what the key did.
    host.later().key(c.key).later().enter();
}

// Each row gets its own host, since the bells and the keys left are counted per host.
TEST(LineInputKeys, EachKeyAsTheOperatorSeesIt) {
    for (const auto& c : keyCases()) {
        ScriptedHost host;
        TextConsole console(host);
        // Starts the line away from the screen's corner, so that the checks on row and column also
        // show that editing is relative to where the cursor stood.
        console.moveCursor(3, 5);
        scriptCase(host, c);
        const std::string answer = LineInput(console).readLine("");
        const test::Frame& beforeEnter = host.waitFrames().back();
        // Columns count from 1 and the string from 0, so column 5 is index 4. Twenty cells are
        // more than the longest wanted line, 16, so text left behind by a deletion shows up too.
        const std::string shown = test::rowText(beforeEnter.cells, 3).substr(4, 20);
        // The wanted line is padded to the same 20 cells: "ab" after Ctrl+End must be followed by
        // 18 blanks, with no trace of "cdef".
        EXPECT_EQ(shown, (c.after + std::string(20, ' ')).substr(0, 20)) << c.name;
        EXPECT_EQ(beforeEnter.cursor.row, 3) << c.name;
        // Position 0 is column 5, so Tab from 3, which ends at 8, puts the cursor in column 13.
        EXPECT_EQ(beforeEnter.cursor.col, 5 + static_cast<int>(c.wantPos)) << c.name;
        EXPECT_EQ(beforeEnter.cursor.shape, c.wantInsert ? CursorShape::Block : CursorShape::Underline) << c.name;
        // Counts the bells of the whole run, so a bell during the setup or at Enter fails the row
        // as well.
        EXPECT_EQ(host.bells(), c.wantBell ? 1 : 0) << c.name;
        // The answer is derived from the line and may differ from it: "abc" with blanks after it
        // gives "abc". The rules themselves are checked in LineAnswerTest.
        EXPECT_EQ(answer, deriveAnswer(c.after).text) << c.name;
        // Shows that readLine took the whole script and did not return before the final Enter.
        EXPECT_EQ(host.keysLeft(), 0u) << c.name;
    }
}

}  // namespace
}  // namespace meridox
