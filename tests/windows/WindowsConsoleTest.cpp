// The Windows console host on this test's own console: keys typed into its
// input with WriteConsoleInputW, cells read back with ReadConsoleOutputW.
#include "windows/WindowsConsole.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dos/FileHost.h"
#include "console/KeyCodes.h"
#include "dos/RunError.h"
#include "console/TextConsole.h"
#include "setup/RunSetup.h"
#include "console/Cp437.h"
#include "ConsoleTyping.h"

namespace meridox {
namespace {

using test::consoleInput;
using test::consoleOutput;
using test::flushInput;
using test::typeKey;
using test::typeText;

// The 25 x 80 cells at the top left of the visible window.
std::vector<CHAR_INFO> shownCells() {
    const HANDLE out = consoleOutput();
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(out, &info);
    std::vector<CHAR_INFO> cells(static_cast<std::size_t>(kRows * kCols));
    // The right and bottom edges belong to the region, hence the - 1: from column 0, 80 columns
    // end at 79. The window's own corner is the start, as the buffer may be scrolled.
    SMALL_RECT region{info.srWindow.Left, info.srWindow.Top, static_cast<SHORT>(info.srWindow.Left + kCols - 1),
                      static_cast<SHORT>(info.srWindow.Top + kRows - 1)};
    // Sizes are given as columns, then rows. The call writes back to region what it really read,
    // and cells outside the screen buffer stay zeroed in the result.
    ReadConsoleOutputW(out, cells.data(), COORD{kCols, kRows}, COORD{0, 0}, &region);
    CloseHandle(out);
    return cells;
}

// Rows and columns count from 1, as in ScreenCells: row 2, column 5 is index 80 + 4 = 84. The
// reference lasts only as long as the vector, and nothing checks the range.
const CHAR_INFO& at(const std::vector<CHAR_INFO>& cells, int row, int col) {
    return cells[static_cast<std::size_t>((row - 1) * kCols + (col - 1))];
}

// The caller keeps col + length - 1 within the row; past its end the text would run on into the
// next row.
std::wstring rowText(const std::vector<CHAR_INFO>& cells, int row, int col, int length) {
    std::wstring text;
    for (int c = col; c < col + length; ++c) text += at(cells, row, c).Char.UnicodeChar;
    return text;
}

// Where the console differs from the cells it was given: glyphs as their
// Unicode characters, attributes without blink.
std::string differences(const ScreenCells& model, const std::vector<CHAR_INFO>& shown) {
    // Stays empty when the two agree, so the tests compare it with "" and a failure prints the
    // places as (row,column).
    std::string out;
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kCols; ++c) {
            const Cell& want = model.at(r, c);
            const CHAR_INFO& got = at(shown, r, c);
            // Bit 7 is taken off the wanted attribute alone, so 0x9F must show as 0x1F, and a
            // bright background in its place counts as a difference. Console flags above the low
            // byte are ignored.
            if (got.Char.UnicodeChar != static_cast<wchar_t>(cp437::toUnicode(want.glyph)) ||
                (got.Attributes & 0xFF) != (want.attr & 0x7F)) {
                out += "(" + std::to_string(r) + "," + std::to_string(c) + ") ";
                // Enough places to see the pattern; a wholly wrong screen would otherwise list
                // 2000 cells.
                if (out.size() > 200) return out;
            }
        }
    }
    return out;
}

// The console host with a look at the console after every showing: what the
// program gave and what the console then showed.
class WatchedConsole : public ConsoleHost {
public:
    // Copies taken at the time of the showing, so later changes to the program's cells do not
    // alter them.
    struct Shown {
        ScreenCells model;
        CursorView cursor;
        std::vector<CHAR_INFO> console;
    };
    // Only a reference is kept, so the inner console must outlive this one.
    explicit WatchedConsole(WindowsConsole& inner) : inner_(inner) {}

    void present(const ScreenCells& cells, const CursorView& cursor) override {
        // The order matters: the console must have drawn before its cells are read, and the record
        // must be stored before the hook sees it. The hook gets a reference into the vector, so it
        // must not cause another showing, which could move the records.
        inner_.present(cells, cursor);
        shown.push_back(Shown{cells, cursor, shownCells()});
        if (onShow) onShow(shown.back());
    }
    std::string pollKey() override { return inner_.pollKey(); }
    std::string waitKey() override { return inner_.waitKey(); }
    void bell() override { inner_.bell(); }
    void discardTypeAhead() override { inner_.discardTypeAhead(); }
    void pause(std::chrono::milliseconds length) override { inner_.pause(length); }
    bool stdioIsConsole() const override { return inner_.stdioIsConsole(); }

    std::vector<Shown> shown;
    // May be left unset; present tests for that, since calling an empty function would throw.
    std::function<void(const Shown&)> onShow;

private:
    WindowsConsole& inner_;
};

// A file host the run never reaches.
struct NoFiles : FileHost {
    // Throwing makes an unexpected look at a file show up in the run instead of touching the disk.
    HostFile resolve(std::string_view) override { throw RunError(kPathFileAccessError, RaiseSite::FileLook); }
    void replace(const HostFile&, std::string_view) override {}
};

class WindowsConsoleTest : public ::testing::Test {
protected:
    // The tests share one console input buffer. Flushing on both sides keeps a key left by one
    // test from being read by the next.
    void SetUp() override { flushInput(); }
    void TearDown() override { flushInput(); }
};

TEST_F(WindowsConsoleTest, KeysTypedBeforeTheStartAreTakenFirstAndCtrlCIsAKey) {
    // Typed before the host exists, so the test fails if starting it throws away what already
    // waits.
    typeText("x");
    WindowsConsole console;
    typeKey('C', 3, LEFT_CTRL_PRESSED);
    typeKey(VK_F1, 0);
    EXPECT_EQ(console.pollKey(), "x");
    EXPECT_EQ(console.waitKey(), std::string(1, keys::kCtrlC));
    EXPECT_EQ(console.waitKey(), keys::extended(keys::kF1));
    // Polled, since waiting on an empty input would not return.
    EXPECT_EQ(console.pollKey(), "") << "nothing else waits";
}

// Each refused with the bell as it is typed, and named after the run: a
// character the code page lacks, and one beyond the first plane, which the
// console gives as its two halves.
TEST_F(WindowsConsoleTest, CharactersTheCodePageLacksAreRefusedAndKept) {
    WindowsConsole console;
    typeKey(0, L'\u20ac');
    // These two halves make one character, U+1F600, so the three events before the "e" give two
    // refusals.
    typeKey(0, L'\xd83d');
    typeKey(0, L'\xde00');
    typeText("e");
    EXPECT_EQ(console.waitKey(), keys::untypable());
    EXPECT_EQ(console.waitKey(), keys::untypable());
    EXPECT_EQ(console.waitKey(), "e");
    // The names come as UTF-8, in the order typed, with the halves joined into one four-byte
    // character. The call also empties the list, which the next line checks.
    EXPECT_EQ(console.refusedCharacters(), (std::vector<std::string>{"\xE2\x82\xAC", "\xF0\x9F\x98\x80"}));
    EXPECT_TRUE(console.refusedCharacters().empty()) << "taken once";
}

TEST_F(WindowsConsoleTest, ABreakComesAfterTheKeysTypedBeforeIt) {
    WindowsConsole console;
    typeText("ab");
    // The handler is called directly, with no real signal. Nothing has been read yet, so the break
    // must wait behind both letters.
    WindowsConsole::deliverControlEvent(CTRL_BREAK_EVENT);
    EXPECT_EQ(console.waitKey(), "a");
    EXPECT_EQ(console.waitKey(), "b");
    EXPECT_EQ(console.waitKey(), keys::ctrlBreak());
}

TEST_F(WindowsConsoleTest, AClosedWindowEndsTheRunLikeAHangUp) {
    WindowsConsole console;
    WindowsConsole::deliverControlEvent(CTRL_CLOSE_EVENT);
    try {
        // The wait has to end by throwing; the line after it is reached only if a key is returned.
        // The status 129 is the Unix form of a hang-up, 128 + 1.
        console.waitKey();
        ADD_FAILURE() << "the wait went on";
    } catch (const HostEnded& ended) {
        EXPECT_EQ(ended.status, 129);
    }
}

// The state is read before, during and after the host's life. The inner block is what makes its
// destructor run ahead of the last readings.
TEST_F(WindowsConsoleTest, ModesCursorAndAttributeArePutBack) {
    const HANDLE in = consoleInput();
    const HANDLE out = consoleOutput();
    DWORD inBefore = 0, outBefore = 0;
    ASSERT_TRUE(GetConsoleMode(in, &inBefore));
    ASSERT_TRUE(GetConsoleMode(out, &outBefore));
    CONSOLE_CURSOR_INFO cursorBefore{};
    GetConsoleCursorInfo(out, &cursorBefore);
    CONSOLE_SCREEN_BUFFER_INFO infoBefore{};
    GetConsoleScreenBufferInfo(out, &infoBefore);
    {
        WindowsConsole console;
        DWORD during = 0;
        GetConsoleMode(in, &during);
        // Only these three flags are judged, and all must be off; the other input modes are left
        // open.
        EXPECT_EQ(during & (ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT), 0u)
            << "Ctrl+C a key, no line editing, no echo";
        ScreenCells cells;
        console.present(cells, CursorView{3, 4, CursorShape::Block});
        CONSOLE_CURSOR_INFO shape{};
        GetConsoleCursorInfo(out, &shape);
        EXPECT_TRUE(shape.bVisible);
        EXPECT_EQ(shape.dwSize, 50u) << "half the cell in insert mode";
        // The same cells are given again, so the change of cursor must take effect even when no
        // cell differs.
        console.present(cells, CursorView{3, 4, CursorShape::Hidden});
        GetConsoleCursorInfo(out, &shape);
        EXPECT_FALSE(shape.bVisible);
    }
    DWORD inAfter = 0, outAfter = 0;
    GetConsoleMode(in, &inAfter);
    GetConsoleMode(out, &outAfter);
    EXPECT_EQ(inAfter, inBefore);
    EXPECT_EQ(outAfter, outBefore);
    CONSOLE_CURSOR_INFO cursorAfter{};
    GetConsoleCursorInfo(out, &cursorAfter);
    EXPECT_EQ(cursorAfter.dwSize, cursorBefore.dwSize);
    EXPECT_EQ(cursorAfter.bVisible, cursorBefore.bVisible);
    CONSOLE_SCREEN_BUFFER_INFO infoAfter{};
    GetConsoleScreenBufferInfo(out, &infoAfter);
    EXPECT_EQ(infoAfter.wAttributes, infoBefore.wAttributes);
    CloseHandle(in);
    CloseHandle(out);
}

TEST_F(WindowsConsoleTest, OnlyTheCellsThatChangedAreWritten) {
    WindowsConsole console;
    ScreenCells cells;
    // The first showing sets what the host believes is on the console, which the second is
    // compared with.
    console.present(cells, CursorView{});
    // Written behind the host's back: it stays, as the host believes the
    // console still shows the blank it wrote.
    const HANDLE out = consoleOutput();
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(out, &info);
    DWORD done = 0;
    // The window's corner is cell (1,1) of the model. If the host rewrote the whole screen, its
    // blank would replace this mark.
    WriteConsoleOutputCharacterW(out, L"#", 1, COORD{info.srWindow.Left, info.srWindow.Top}, &done);
    cells.at(2, 5) = Cell{'A', 0x1F};
    console.present(cells, CursorView{});
    const auto shown = shownCells();
    EXPECT_EQ(at(shown, 1, 1).Char.UnicodeChar, L'#') << "an unchanged cell is not written again";
    EXPECT_EQ(at(shown, 2, 5).Char.UnicodeChar, L'A');
    EXPECT_EQ(at(shown, 2, 5).Attributes & 0xFF, 0x1F);
    CloseHandle(out);
}

// Splash, title, menu 2, then Ctrl+Break at the form's first question: the
// screens as the program drew them, and the break ending the run.
TEST_F(WindowsConsoleTest, TheRunsScreensAndABreakAtTheFirstQuestion) {
    WindowsConsole console;
    WatchedConsole watched(console);
    // All typed ahead: one x each for the splash and the title, then 2 and Enter for the menu.
    typeText("xx2\r");
    // The hook runs inside present, so the break is already waiting when the program asks for its
    // next key. The cursor's place and shape pick out the question; without the break the run
    // would wait there for input.
    watched.onShow = [](const WatchedConsole::Shown& s) {
        if (s.cursor.row == 5 && s.cursor.col == 27 && s.cursor.shape == CursorShape::Underline) {
            WindowsConsole::deliverControlEvent(CTRL_BREAK_EVENT);
        }
    };
    NoFiles files;
    // A break ends the run with 130, the Unix form of an interrupt, 128 + 2.
    EXPECT_EQ(runProgram(watched, files), 130);
    ASSERT_GE(watched.shown.size(), 3u);

    const auto& splash = watched.shown.front();
    EXPECT_EQ(differences(splash.model, splash.console), "");
    EXPECT_EQ(rowText(splash.console, 18, 17, 7), L"Quorvex");

    const WatchedConsole::Shown* form = nullptr;
    // The loop does not stop at a match, so the last such showing is taken. The pointer stays
    // valid because the run is over and no more records are added.
    for (const auto& s : watched.shown) {
        if (s.cursor.row == 5 && s.cursor.col == 27) form = &s;
    }
    ASSERT_NE(form, nullptr) << "the form's first question was never shown";
    EXPECT_EQ(differences(form->model, form->console), "");
    EXPECT_EQ(rowText(form->console, 1, 1, 79), std::wstring(79, L'\u2592'));
    EXPECT_EQ(at(form->console, 1, 1).Attributes & 0xFF, 0x71) << "blue on light grey";
    EXPECT_EQ(rowText(form->console, 5, 12, 14), L"BAT File name:");
    EXPECT_EQ(rowText(form->console, 2, 10, 1), L"\u2554");

    // Read while the host still exists, so this is the screen as the run left it, with the break's
    // mark where the answer would have begun.
    const auto after = shownCells();
    EXPECT_EQ(rowText(after, 5, 27, 7), L"*Break*");
}

}  // namespace
}  // namespace meridox
