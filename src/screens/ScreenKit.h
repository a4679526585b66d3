#pragma once
// Drawing pieces the fixed screens share.
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "console/Glyphs.h"
#include "console/TextConsole.h"

namespace meridox {

// One kind of row of a box frame: the glyphs at its two ends, the glyph that
// fills its columns, and the glyph where the rule between two columns
// crosses it.
struct FrameRow {
    std::uint8_t left;
    std::uint8_t fill;
    std::uint8_t rule;
    std::uint8_t right;
};

// The rows of a double-lined frame whose columns are ruled in single lines.
namespace frame {
inline constexpr FrameRow kTop{glyph::kDoubleDownRight, glyph::kDoubleHorizontal, glyph::kDoubleHorizontal,
                               glyph::kDoubleDownLeft};
// Between the sides with no column rule: a title band.
inline constexpr FrameRow kOpen{glyph::kDoubleVertical, ' ', ' ', glyph::kDoubleVertical};
// A double line across, under which the column rules begin.
inline constexpr FrameRow kDivider{glyph::kDoubleVerticalRight, glyph::kDoubleHorizontal,
                                   glyph::kDoubleHorizontalSingleDown, glyph::kDoubleVerticalLeft};
// Between the sides, the column rules shown.
inline constexpr FrameRow kColumns{glyph::kDoubleVertical, ' ', glyph::kSingleVertical, glyph::kDoubleVertical};
// A single line across, crossing the column rules.
inline constexpr FrameRow kRule{glyph::kDoubleVerticalSingleRight, glyph::kSingleHorizontal, glyph::kSingleCross,
                                glyph::kDoubleVerticalSingleLeft};
inline constexpr FrameRow kBottom{glyph::kDoubleUpRight, glyph::kDoubleHorizontal, glyph::kDoubleHorizontalSingleUp,
                                  glyph::kDoubleUpLeft};
}  // namespace frame

// Draws the rows one under the other from (top, col), each written whole and
// followed by a line end, in the pair in force. Each row is its left glyph,
// every column's width in fill glyphs with the rule glyph between two
// columns, and its right glyph: a frame of one column shows no rule.
void drawFrame(TextConsole& console, int top, int col, std::span<const FrameRow> rows,
               std::initializer_list<int> columnWidths);

// A title band: the title between two runs of `side` blanks, from (row,
// col) in fg on bg, as one line. The pair stays in force.
void drawTitleBand(TextConsole& console, int row, int col, int side, std::string_view title, int fg, int bg);

// The text with enough leading blanks to centre it on an 80-column row;
// a half goes to the even neighbour. 79 bytes or more come back unchanged.
std::string centerText(std::string_view text);

// Takes exactly one key; a key already typed ends the wait at once.
void waitForAnyKey(TextConsole& console);

// "Press any key to continue..." blinking white on blue on row 22, then a key.
// Leaves cyan on black in force.
void pressAnyKeyBlinking(TextConsole& console);

// The same prompt in four coloured pieces on row 22, then a key.
// Leaves light blue on black in force.
void pressAnyKeyColoured(TextConsole& console);

// The goblet logo in light blue on black on rows 5-16, which stays in force.
void drawGobletLogo(TextConsole& console);

}  // namespace meridox
