// The renderer's bytes replayed into libvterm and compared cell by cell
// (glyph, colours, blink), plus the places where the bytes themselves are
// the point: an unchanged flush, a typed character, the cursor's shape.
#include "terminal/Renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "support/VtermScreen.h"

namespace meridox {
namespace {

using test::VtermScreen;

// PC colour 7 on 0, set explicitly. It is not the terminal's own default, which VtermScreen
// reports as -1.
constexpr std::uint8_t kGrey = Attribute::make(7, 0, false);

ScreenCells blankScreen(std::uint8_t attr = kGrey) {
    ScreenCells cells;
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kCols; ++c) cells.at(r, c) = Cell{32, attr};
    }
    return cells;
}

// Every glyph code and every attribute byte (16 fg x 8 bg x blink) appears.
ScreenCells everyGlyphAndAttribute() {
    ScreenCells cells;
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kCols; ++c) {
            // i runs from 0 to 1999. As 7 and 256 share no factor, i * 7 passes through all 256
            // attributes while i passes through the glyph codes, and neighbouring cells never
            // share an attribute. Cell (3,18) has i = 177: glyph 177, attribute 1239 % 256 = 215.
            const int i = (r - 1) * kCols + (c - 1);
            cells.at(r, c) = Cell{static_cast<std::uint8_t>(i % 256), static_cast<std::uint8_t>((i * 7) % 256)};
        }
    }
    return cells;
}

// A renderer and the emulator it draws on, kept in step. The renderer sends only what differs from
// the frame before, so bytes it returns must reach the screen or later frames build on a wrong
// picture. show() does both and keeps the bytes in last.
struct Terminal {
    Renderer renderer;
    VtermScreen screen{kRows, kCols};
    std::string last;
    void show(const ScreenCells& cells, const CursorView& cursor = {}) {
        last = renderer.render(cells, cursor);
        screen.feed(last);
    }
};

void expectShows(const Terminal& t, const ScreenCells& cells) {
    std::string why;
    EXPECT_TRUE(t.screen.matches(cells, &why)) << why << "\n" << t.screen.dump();
    // The count runs from the terminal's start, so a scroll in an earlier frame fails here as
    // well.
    EXPECT_EQ(t.screen.scrolledLines(), 0);
    EXPECT_FALSE(t.screen.altScreen());
}

TEST(Renderer, EveryGlyphColourAndBlinkShowsAsTheModel) {
    Terminal t;
    const ScreenCells cells = everyGlyphAndAttribute();
    t.show(cells);
    expectShows(t, cells);
    // matches() compares code page codes; these lines look at the Unicode character itself. Cell
    // (1,2) has i = 1, and (3,18) has i = 2 * 80 + 17 = 177.
    EXPECT_EQ(t.screen.cell(1, 2).ch, U'\u263A') << "code 1";
    EXPECT_EQ(t.screen.cell(3, 18).ch, U'\u2592') << "code 177";
    EXPECT_EQ(t.screen.cell(1, 1).ch, U' ') << "code 0 is a blank";
}

TEST(Renderer, NoCellSendsAControlByte) {
    Terminal t;
    ScreenCells cells = blankScreen();
    // Codes 0 to 31 stand for glyphs in the model but act as controls when sent raw. They fill
    // columns 1 to 32 of row 3, and 127, the DEL byte, follows at column 40.
    for (int code = 0; code < 32; ++code) cells.at(3, code + 1) = Cell{static_cast<std::uint8_t>(code), kGrey};
    cells.at(3, 40) = Cell{127, kGrey};
    cells.at(3, 41) = Cell{255, kGrey};
    t.show(cells);
    expectShows(t, cells);
    // Only ESC and the cursor moves CR, LF and BS may appear below 32.
    for (unsigned char b : t.last) {
        // b is unsigned, so the bytes of multi-byte UTF-8 characters count as 128 and up and are
        // not taken for controls.
        if (b < 32) {
            EXPECT_TRUE(b == 0x1b || b == '\r' || b == '\n' || b == '\b') << int(b);
        }
        EXPECT_NE(b, 0x7f);
    }
}

TEST(Renderer, UnchangedFlushWritesNothing) {
    Terminal t;
    const ScreenCells cells = everyGlyphAndAttribute();
    t.show(cells);
    EXPECT_EQ(t.renderer.render(cells, CursorView{}), "");
    // The same cells with another cursor: its place and shape are part of what the renderer
    // remembers, so repeating this frame must be empty too.
    const CursorView line{12, 30, CursorShape::Underline};
    t.show(cells, line);
    EXPECT_EQ(t.renderer.render(cells, line), "");
}

TEST(Renderer, ChangesAreDrawnOverWhatIsShown) {
    Terminal t;
    ScreenCells cells = everyGlyphAndAttribute();
    t.show(cells);
    // The fixed seed gives the same frames in each run, so a failing frame number can be
    // reproduced.
    std::mt19937 random(7);
    for (int frame = 0; frame < 20; ++frame) {
        for (int n = 0; n < 40; ++n) {
            const int r = static_cast<int>(random() % kRows) + 1;
            const int c = static_cast<int>(random() % kCols) + 1;
            cells.at(r, c) = Cell{static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random())};
        }
        // Column 81 is in range on purpose: it stands for the cursor waiting to wrap after column
        // 80. The braces fix the order of the random calls, row before column.
        t.show(cells, CursorView{static_cast<int>(random() % 25) + 1, static_cast<int>(random() % 81) + 1,
                                 frame % 2 ? CursorShape::Underline : CursorShape::Hidden});
        std::string why;
        // Stops at the first wrong frame, as later ones are drawn over it.
        ASSERT_TRUE(t.screen.matches(cells, &why)) << "frame " << frame << ": " << why;
    }
    EXPECT_EQ(t.screen.scrolledLines(), 0);
}

// A screen cleared in new colours: the renderer may clear the terminal and
// draw only what is not blank; the result must still be the model.
TEST(Renderer, ScreenClearedInNewColoursShowsAsTheModel) {
    Terminal t;
    t.show(everyGlyphAndAttribute());
    ScreenCells cyan = blankScreen(Attribute::make(3, 0, false));
    for (int c = 30; c < 40; ++c) cyan.at(9, c) = Cell{'M', Attribute::make(10, 0, false)};
    t.show(cyan);
    expectShows(t, cyan);
    EXPECT_LT(t.last.size(), 200u) << "cleared, not 2000 blanks drawn one by one";
    // A blank's blink flag is compared like any other, so an erase that drops it would show up
    // here.
    const ScreenCells blinking = blankScreen(Attribute::make(15, 1, true));
    t.show(blinking);
    expectShows(t, blinking);
    // Two kinds of blank share this screen: 960 cells of code 0 in one attribute and 1040 of code
    // 32 in another. Whichever colour a clear uses, the other part must still be painted.
    ScreenCells mixed = blankScreen(Attribute::make(7, 1, false));
    for (int r = 1; r <= 12; ++r) {
        for (int c = 1; c <= kCols; ++c) mixed.at(r, c) = Cell{0, Attribute::make(2, 5, false)};
    }
    t.show(mixed);
    expectShows(t, mixed);
}

// After a glyph in column 80 the terminal holds a pending wrap, and the next printed glyph would
// go to the row below; on row 25 that would scroll the screen. These frames write to that column
// in the orders that could trigger it.
TEST(Renderer, LastColumnsNeverScroll) {
    Terminal t;
    ScreenCells cells = blankScreen();
    for (int r = 1; r <= kRows; ++r) {
        cells.at(r, kCols) = Cell{static_cast<std::uint8_t>('A' + r), Attribute::make(15, 1, false)};
    }
    t.show(cells);
    // The bottom right corner and its left neighbour change in one frame, in different colours.
    cells.at(25, 80) = Cell{219, Attribute::make(14, 4, true)};
    cells.at(25, 79) = Cell{'x', kGrey};
    t.show(cells);
    // (24,80) is followed by (25,1), the very cell a wrap leads to.
    cells.at(24, 80) = Cell{'y', kGrey};
    cells.at(25, 1) = Cell{'z', kGrey};
    t.show(cells);
    expectShows(t, cells);
}

TEST(Renderer, TypingAtTheCursorCostsOnlyTheGlyph) {
    Terminal t;
    ScreenCells cells = blankScreen();
    t.show(cells, CursorView{5, 10, CursorShape::Underline});
    // Printing the glyph moves the cursor from column 10 to 11 by itself, and the colours are
    // already set, so one byte does the whole frame.
    cells.at(5, 10) = Cell{'x', kGrey};
    t.show(cells, CursorView{5, 11, CursorShape::Underline});
    EXPECT_EQ(t.last, "x");
    // Two bytes in UTF-8 but one column wide, so here too the cursor ends where it is wanted
    // without a move.
    cells.at(5, 11) = Cell{130, kGrey};
    t.show(cells, CursorView{5, 12, CursorShape::Underline});
    EXPECT_EQ(t.last, "\xc3\xa9");  // code 130, e acute, in UTF-8
    expectShows(t, cells);
    EXPECT_EQ(t.screen.cursorRow(), 5);
    EXPECT_EQ(t.screen.cursorCol(), 12);
}

TEST(Renderer, TheFirstKeyTypedInOtherColoursCostsOnlyTheGlyphToo) {
    Terminal t;
    ScreenCells cells = blankScreen();
    const std::uint8_t label = Attribute::make(15, 1, false);
    const std::uint8_t answer = Attribute::make(15, 2, false);
    for (int c = 1; c <= 5; ++c) cells.at(5, c) = Cell{'L', label};
    for (int c = 6; c <= 9; ++c) cells.at(5, c) = Cell{32, answer};
    // The fourth member names the colours of the coming input. The first frame must leave the pen
    // in them, although the label drawn beside the field uses others; otherwise the first key
    // would need a colour sequence in front of it.
    t.show(cells, CursorView{5, 6, CursorShape::Underline, answer});
    cells.at(5, 6) = Cell{'q', answer};
    t.show(cells, CursorView{5, 7, CursorShape::Underline, answer});
    EXPECT_EQ(t.last, "q");
    expectShows(t, cells);
}

TEST(Renderer, CursorShapeAndVisibility) {
    Terminal t;
    const ScreenCells cells = blankScreen();
    t.show(cells, CursorView{3, 4, CursorShape::Hidden});
    EXPECT_FALSE(t.screen.cursorVisible());
    t.show(cells, CursorView{3, 4, CursorShape::Underline});
    EXPECT_TRUE(t.screen.cursorVisible());
    EXPECT_EQ(t.screen.cursorShape(), 2);  // underline
    EXPECT_EQ(t.screen.cursorRow(), 3);
    EXPECT_EQ(t.screen.cursorCol(), 4);
    // Shape and column change together, so one frame has to send both.
    t.show(cells, CursorView{3, 5, CursorShape::Block});
    EXPECT_EQ(t.screen.cursorShape(), 1);  // block
    EXPECT_EQ(t.screen.cursorCol(), 5);
    t.show(cells, CursorView{3, 5, CursorShape::Hidden});
    EXPECT_FALSE(t.screen.cursorVisible());
    // Column 81 is one past the edge, the place of a cursor waiting to wrap.
    t.show(cells, CursorView{7, 81, CursorShape::Default});
    EXPECT_TRUE(t.screen.cursorVisible());
    EXPECT_EQ(t.screen.cursorRow(), 7);
    EXPECT_EQ(t.screen.cursorCol(), 80) << "a pending wrap shows at column 80";
}

TEST(Renderer, ForgetRepaintsOverAnythingTheTerminalShows) {
    Terminal t;
    const ScreenCells cells = everyGlyphAndAttribute();
    t.show(cells);
    // Besides the text, this leaves the cursor elsewhere and reverse, colour and blink switched
    // on, so the repaint cannot rely on any earlier state of the pen.
    t.screen.feed("\x1b[1;1H\x1b[7;33mgarbage everywhere\x1b[10;5Hmore\x1b[5m");
    // Without it the same cells would count as already shown, and the next frame would be empty.
    t.renderer.forget();
    t.show(cells);
    expectShows(t, cells);
}

// A terminal without background colour erase (GNU screen), as libvterm
// shows it: every erase leaves the default colours, the pen and the cursor
// are kept (saved and restored around the erase).
std::string withoutColourErase(std::string_view bytes) {
    std::string out;
    for (std::size_t at = 0;;) {
        const std::size_t erase = bytes.find("\x1b[2J", at);
        // When no erase is left, erase is npos and substr takes everything to the end.
        out += bytes.substr(at, erase - at);
        if (erase == std::string_view::npos) return out;
        // Saves the cursor and pen, resets the colours, erases, then restores both. The literals
        // are split because a hex escape would otherwise take in the digit 7 or 8 after it.
        out += "\x1b" "7\x1b[0m\x1b[2J\x1b" "8";
        // Skips the four bytes of the erase just replaced.
        at = erase + 4;
    }
}

TEST(Renderer, ATerminalThatErasesInItsOwnColoursKeepsTheScreensColours) {
    ScreenCells blue = blankScreen(Attribute::make(15, 1, false));
    for (int c = 30; c < 40; ++c) blue.at(9, c) = Cell{'M', Attribute::make(14, 1, false)};
    ScreenCells cyan = blankScreen(Attribute::make(3, 0, false));
    for (int r = 1; r <= 12; ++r) {
        for (int c = 1; c <= kCols; ++c) cyan.at(r, c) = Cell{0, Attribute::make(2, 5, false)};
    }
    // The fault the option is for: erasing with the clear attribute leaves
    // the blanks in the terminal's own colours.
    {
        VtermScreen screen(kRows, kCols);
        Renderer renderer;
        screen.feed(withoutColourErase(renderer.render(blue, CursorView{})));
        EXPECT_FALSE(screen.matches(blue)) << "the model shows the fault";
    }
    Renderer renderer(Charset::Utf8, Erase::Uncoloured);
    VtermScreen screen(kRows, kCols);
    const auto show = [&](const ScreenCells& cells) {
        // Compared before and after the frame instead of with 0, because the resize further down
        // adds to the count without any drawing.
        const int scrolled = screen.scrolledLines();  // a smaller size scrolls rows off
        screen.feed(withoutColourErase(renderer.render(cells, CursorView{5, 7, CursorShape::Underline})));
        std::string why;
        EXPECT_TRUE(screen.matches(cells, &why)) << why << "\n" << screen.dump();
        EXPECT_EQ(screen.scrolledLines(), scrolled);
    };
    show(blue);
    show(cyan);  // most cells changed
    show(everyGlyphAndAttribute());
    renderer.forget();
    screen.feed("\x1b[1;1H\x1b[7;33mgarbage everywhere\x1b[5m");
    show(blue);  // repainted
    // Renderer and emulator learn the size separately, and both must have it before the next frame
    // is drawn.
    renderer.resize(20, 70);
    screen.resize(20, 70);
    screen.feed(withoutColourErase(renderer.render(blue, CursorView{})));
    EXPECT_TRUE(screen.contains("Please enlarge the terminal to 80x25")) << screen.dump();
    renderer.resize(kRows, kCols);
    screen.resize(kRows, kCols);
    show(cyan);  // after the notice
}

TEST(Renderer, LargerTerminalIsBlankBeyondTheScreen) {
    Renderer renderer;
    VtermScreen screen(30, 100);
    // One piece of junk lies below row 25 and one to the right of column 80, where matches() does
    // not look.
    screen.feed("\x1b[28;90Hjunk\x1b[3;95Hjunk");
    renderer.resize(30, 100);
    const ScreenCells cells = everyGlyphAndAttribute();
    screen.feed(renderer.render(cells, CursorView{}));
    std::string why;
    EXPECT_TRUE(screen.matches(cells, &why)) << why;
    for (int r : {3, 28}) {
        for (int c = 81; c <= 100; ++c) ASSERT_EQ(screen.glyph(r, c), 32) << r << "," << c;
    }
    // Black set by the renderer, not the terminal's default, which would read -1.
    EXPECT_EQ(screen.bg(28, 90), 0);
}

TEST(Renderer, SmallTerminalShowsOneCentredNoticeThenRepaints) {
    Renderer renderer;
    VtermScreen screen(20, 70);
    const ScreenCells cells = everyGlyphAndAttribute();
    renderer.resize(20, 70);
    screen.feed(renderer.render(cells, CursorView{}));
    const std::string notice = "Please enlarge the terminal to 80x25 (it is 70x20) or press Ctrl+C";
    // The notice has 66 characters, so it starts at column (70 - 66) / 2 + 1 = 3. It names the
    // size as columns by rows, while resize() takes rows first.
    const int col = (70 - static_cast<int>(notice.size())) / 2 + 1;
    EXPECT_EQ(screen.text(10, col, static_cast<int>(notice.size())), notice) << screen.dump();
    int filled = 0;
    for (int r = 1; r <= 20; ++r) {
        for (int c = 1; c <= 70; ++c) filled += screen.glyph(r, c) != 32;
    }
    // The 66 characters less 11 spaces make 55 filled cells; a larger count means remains of the
    // screen still show.
    EXPECT_EQ(filled, static_cast<int>(notice.size() - std::count(notice.begin(), notice.end(), ' ')))
        << "nothing but the notice";
    EXPECT_EQ(renderer.render(cells, CursorView{}), "") << "the notice is written once";
    renderer.resize(25, 80);
    screen.resize(25, 80);
    screen.feed(renderer.render(cells, CursorView{}));
    std::string why;
    EXPECT_TRUE(screen.matches(cells, &why)) << why;
}

TEST(Renderer, RestoreSequenceResetsAndShowsTheCursor) {
    VtermScreen screen(kRows, kCols);
    // Hides the cursor, makes it an underline and turns on blink and a blue background, so each
    // has something to be undone.
    screen.feed("\x1b[?25l\x1b[3 q\x1b[5;44m");
    // The Hidden shape does not carry over: only the place is used, and the cursor must be visible
    // afterwards.
    screen.feed(Renderer::restoreSequence(CursorView{23, 1, CursorShape::Hidden}));
    // A letter printed after the restore shows both where the cursor stands and which attributes
    // are in force.
    screen.feed("z");
    EXPECT_TRUE(screen.cursorVisible());
    EXPECT_EQ(screen.cursorShape(), 1);  // the default block
    EXPECT_EQ(screen.glyph(23, 1), 'z');
    EXPECT_EQ(screen.bg(23, 1), -1) << "attributes are the terminal's own again";
    EXPECT_FALSE(screen.blink(23, 1));
    screen.feed("\x1b[5;7H");
    screen.feed(Renderer::restoreSequence());
    EXPECT_EQ(screen.cursorRow(), 5) << "nothing shown yet: the cursor is not moved";
    EXPECT_EQ(screen.cursorCol(), 7);
}

}  // namespace
}  // namespace meridox
