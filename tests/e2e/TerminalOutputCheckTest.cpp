// The checker of terminal output that the soak relies on: what the renderer
// really sends passes, and each kind of stray byte is caught where it is.
#include <gtest/gtest.h>

#include <string>

#include "terminal/Renderer.h"
#include "terminal/TerminalSequences.h"
#include "support/TerminalOutputCheck.h"

namespace meridox {
namespace {

using test::checkTerminalOutput;

// Passes when the checker returns an empty optional, so a single fault anywhere in the bytes fails
// it. Both tests of good output go through here.
void expectClean(const std::string& bytes) {
    const auto fault = checkTerminalOutput(bytes);
    // The fault is dereferenced only when there is one; otherwise the message is the empty text.
    EXPECT_FALSE(fault.has_value()) << (fault ? test::describeFault(*fault, bytes) : "");
}

// Frames that use every glyph, every attribute and every cursor shape, drawn
// from scratch and as changes, at sizes too small and large enough.
TEST(TerminalOutputCheck, WhatTheRendererSendsPasses) {
    Renderer renderer;
    std::string out;
    ScreenCells cells;
    // Rows and columns count from 1, so i = kCols lands on row 2, column 1. The attribute steps by
    // 7, which is odd and so shares no factor with 256: any 256 cells in a row run through all
    // attribute values, just as they do all glyphs.
    for (int i = 0; i < kRows * kCols; ++i) {
        Cell& c = cells.at(i / kCols + 1, i % kCols + 1);
        c.glyph = static_cast<std::uint8_t>(i % 256);
        c.attr = static_cast<std::uint8_t>((i * 7) % 256);
    }
    // Column 81 is one more than the checker accepts in a cursor move, so this frame passes only
    // if the renderer never sends that column as it was given.
    out += renderer.render(cells, CursorView{25, 81, CursorShape::Underline});
    // One cell changes per step, which exercises drawing by differences. The casts wrap modulo
    // 256: step 7 gives glyph 259 - 256 = 3.
    for (int step = 0; step < 60; ++step) {
        const int row = step % kRows + 1;
        const int col = (step * 13) % kCols + 1;
        cells.at(row, col) = Cell{static_cast<std::uint8_t>(step * 37), static_cast<std::uint8_t>(step * 53)};
        const auto shape = step % 3 == 0   ? CursorShape::Block
                           : step % 3 == 1 ? CursorShape::Hidden
                                           : CursorShape::Default;
        // The modulus 81 lets the cursor column run from 1 to 81. With 80 columns, step 57 has col
        // = 741 % 80 + 1 = 22, and 242 % 81 + 1 = 81, the column past the edge.
        out += renderer.render(cells, CursorView{(row * 7) % kRows + 1, (col * 11) % 81 + 1, shape});
    }
    // The same renderer goes on through each new size, so what it remembers of the earlier frames
    // is part of what is tested.
    renderer.resize(10, 40);
    out += renderer.render(cells, CursorView{});
    renderer.resize(1, 1);
    out += renderer.render(cells, CursorView{});
    renderer.resize(50, 132);
    out += renderer.render(cells, CursorView{3, 4, CursorShape::Underline});
    out += seq::kBell;
    out += Renderer::restoreSequence(CursorView{25, 81, CursorShape::Hidden});
    // Each start is paired with its mirror image: row 1, column 1 moves to the last row and
    // column. With 25 rows, row 13 mirrors to itself, which gives moves along one row.
    for (int from = 1; from <= kRows; from += 3) {
        for (int to = 1; to <= kCols; to += 7) out += seq::cheapestMove({from, to}, {kRows + 1 - from, kCols + 1 - to});
    }
    // Everything is checked as one stream, so the places where one frame's bytes meet the next are
    // covered too.
    expectClean(out);
}

// What the program sends besides the renderer's frames, and characters of
// code page 437 in UTF-8.
TEST(TerminalOutputCheck, TheProgramsOtherOutputPasses) {
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"the keyboard query, what is pushed, and the way back: modifyOtherKeys reset, or set again at the level "
         "the terminal answered",
         "\x1b[?u\x1b[?4m\x1b[>c\x1b[c\x1b[>1u\x1b[<u\x1b[>4;1m\x1b[>4m\x1b[>4;0m\x1b[>4;2m"},
        {"the cursor key and mouse reset", std::string(seq::kNormalKeysNoMouse)},
        {"a message on standard error", "meridox: no terminal to draw on (it uses /dev/tty, at least 80x25)\n"},
        {"glyphs: block, corner, smiley, C cedilla, house", "\xe2\x96\x88\xe2\x95\x94\xe2\x98\xba\xc3\x87\xe2\x8c\x82"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expectClean(c.bytes);
    }
}

// The offset counts from the start of these bytes alone; the test adds the length of what it puts
// in front. For a bad sequence it is the place of its escape byte, not of the byte that spoils it.
struct Bad {
    const char* what;
    std::string bytes;
    std::size_t offset;
};

TEST(TerminalOutputCheck, StrayBytesAreCaughtWhereTheyAre) {
    // The NUL case gives its length because a plain C string would end before that byte. The
    // escape before "7" is a literal of its own because a hex escape takes in every hex digit that
    // follows.
    const Bad cases[] = {
        {"horizontal tab", "ab\tc", 2},
        {"shift out", "\x0e", 0},
        {"NUL", std::string("x\0", 2), 1},
        {"DEL", "ab\x7f", 2},
        {"escape at the end", "ok\x1b", 2},
        {"control sequence at the end", "\x1b[12;3", 0},
        {"control byte inside a sequence", "\x1b[1\x01H", 0},
        {"byte above the final range", "\x1b[1\x80", 0},
        {"escape sequence never sent",
         "\x1b"
         "7",
         0},
        {"character set designation", "\x1b(B", 0},
        {"query", "\x1b[6n", 0},
        {"scroll region", "\x1b[1;24r", 0},
        {"cursor row past 25", "\x1b[26;1H", 0},
        {"cursor column past 80", "\x1b[1;81H", 0},
        {"column past 80", "\x1b[81G", 0},
        {"row 0 given", "\x1b[0d", 0},
        {"bold", "\x1b[1m", 0},
        {"256 colours", "\x1b[38;5;200m", 0},
        {"erase to the end of the line", "\x1b[K", 0},
        {"other private mode", "\x1b[?1049h", 0},
        {"application cursor keys set", "\x1b[?1h", 0},
        {"mouse reports set", "\x1b[?1;9;1000;1002;1003;1006h", 0},
        {"another set of modes reset", "\x1b[?1;1049l", 0},
        {"modifyOtherKeys with more than a level", "\x1b[>4;1;2m", 0},
        {"another key modifier option", "\x1b[>1;2m", 0},
        {"cursor shape 2", "\x1b[2 q", 0},
        {"lone continuation byte", "a\x80", 1},
        {"truncated character", "\xe2\x94", 0},
        {"overlong slash", "\xc0\xaf", 0},
        {"overlong in three bytes", "\xe0\x80\xaf", 0},
        {"surrogate", "\xed\xa0\x80", 0},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", 0},
        {"C1 control as UTF-8", "\xc2\x85", 0},
        {"character outside code page 437", "\xc3\x80", 0},
        {"raw byte 0xDB", "\xdb", 0},
    };
    for (const Bad& c : cases) {
        // A valid cursor home of three bytes comes first, hence the + 3 below: the tab at offset 2
        // must be reported at 5. A checker that always answered 0 would fail.
        const std::string bytes = "\x1b[H" + c.bytes;
        const auto fault = checkTerminalOutput(bytes);
        // This has to be an ASSERT, since the next line dereferences the fault. It also ends the
        // test, so later rows are not tried after a miss.
        ASSERT_TRUE(fault.has_value()) << c.what;
        EXPECT_EQ(fault->offset, c.offset + 3) << c.what << ": " << test::describeFault(*fault, bytes);
    }
}

}  // namespace
}  // namespace meridox
