/*
 * Paints an expected screen in layers and compares it cell by cell with a captured one. Each
 * painting method overwrites what lies beneath and returns the object for chaining, so the order
 * of calls decides the result: window first, then question and shadow. Both comparisons share one
 * loop and differ only in when two cells count as equal.
 */
#include "form/ExpectedScreen.h"

#include <sstream>

#include "support/ScriptedHost.h"

namespace meridox::test {

ExpectedScreen::ExpectedScreen(std::uint8_t clearAttr) {
    for (int r = 1; r <= kRows; ++r) fill(r, 1, kCols, ' ', clearAttr);
}

ExpectedScreen& ExpectedScreen::text(int row, int col, std::string_view text, std::uint8_t attr) {
    // Stays on one row without wrapping, so the text must fit before the right edge. The cast
    // keeps frame glyphs such as \xC9 at 201 where char is signed.
    for (char ch : text) cells_.at(row, col++) = Cell{static_cast<std::uint8_t>(ch), attr};
    return *this;
}

ExpectedScreen& ExpectedScreen::fill(int row, int col, int count, std::uint8_t glyph, std::uint8_t attr) {
    // A negative count would become a huge size here.
    return text(row, col, std::string(static_cast<std::size_t>(count), static_cast<char>(glyph)), attr);
}

ExpectedScreen& ExpectedScreen::formWindow() {
    const auto base = colour(1, 7);
    // Column 80 and the rows from 24 on keep the colour of the clear.
    for (int r = 1; r <= 23; ++r) fill(r, 1, 79, 177, base);
    // 1 + 58 + 1 cells, columns 10 to 69.
    const auto line = [](char left, char fill, char right) { return left + std::string(58, fill) + right; };
    text(2, 10, line('\xC9', '\xCD', '\xBB'), base);
    for (int r : {3, 5, 7, 8, 9}) text(r, 10, line('\xBA', ' ', '\xBA'), base);
    for (int r : {4, 6}) text(r, 10, line('\xCC', '\xCD', '\xB9'), base);
    text(10, 10, line('\xC8', '\xCD', '\xBC'), base);
    text(3, 11, std::string(25, ' ') + "BAT INFO" + std::string(25, ' '), colour(9, 7));
    for (int r = 7; r <= 9; ++r) fill(r, 12, 56, ' ', colour(15, 5));
    return *this;
}

ExpectedScreen& ExpectedScreen::question(std::string_view label, int cellColumn, int cellWidth,
                                         const std::vector<std::string>& helpLines) {
    text(5, 12, label, colour(15, 1));
    fill(5, cellColumn, cellWidth, ' ', colour(15, 2));
    for (std::size_t i = 0; i < helpLines.size(); ++i) {
        // Help has rows 7 to 9; a fourth line would overwrite the bottom border.
        text(7 + static_cast<int>(i), 12, helpLines[i], colour(15, 5));
    }
    return *this;
}

ExpectedScreen& ExpectedScreen::formShadow() {
    // The window's outline moved one cell right and down: column 70 beside it, row 11 below it.
    for (int r = 3; r <= 10; ++r) fill(r, 70, 1, ' ', colour(3, 0));
    return fill(11, 11, 60, ' ', colour(3, 0));
}

namespace {

// These glyphs draw nothing, so their foreground cannot be seen.
bool isBlank(std::uint8_t glyph) { return glyph == ' ' || glyph == 0 || glyph == 255; }

template <typename Same>
::testing::AssertionResult compareCells(const ScreenCells& want, const ScreenCells& got, Same same) {
    std::ostringstream out;
    int differences = 0;
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kCols; ++c) {
            const Cell& w = want.at(r, c);
            const Cell& g = got.at(r, c);
            if (same(w, g)) continue;
            // Every difference is counted but only twelve are listed, which keeps a wholly wrong
            // screen readable.
            if (++differences <= 12) {
                // Converted to int because a stream would print the bytes as characters.
                out << "\n  (" << r << "," << c << ") want glyph " << int{w.glyph} << " attr " << int{w.attr}
                    << ", got glyph " << int{g.glyph} << " attr " << int{g.attr};
            }
        }
    }
    if (differences == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differences << " cells differ:" << out.str() << "\nscreen:\n"
                                         << dumpScreen(got);
}

}  // namespace

::testing::AssertionResult sameCells(const ScreenCells& want, const ScreenCells& got) {
    return compareCells(want, got, [](const Cell& a, const Cell& b) { return a == b; });
}

::testing::AssertionResult looksSame(const ScreenCells& want, const ScreenCells& got) {
    return compareCells(want, got, [](const Cell& a, const Cell& b) {
        // Glyphs are compared first, so a 0 and a space differ although both are blank.
        if (a.glyph != b.glyph) return false;
        if (Attribute::background(a.attr) != Attribute::background(b.attr)) return false;
        if (Attribute::blink(a.attr) != Attribute::blink(b.attr)) return false;
        return isBlank(a.glyph) || Attribute::foreground(a.attr) == Attribute::foreground(b.attr);
    });
}

}  // namespace meridox::test
