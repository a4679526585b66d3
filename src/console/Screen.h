#pragma once
// The 25 x 80 cells of the text screen: a code page 437 glyph byte and a PC
// text attribute per cell. Nothing here knows how a terminal shows them.
#include <array>
#include <cstdint>

#include "console/Colours.h"

namespace meridox {

inline constexpr int kRows = 25;
inline constexpr int kCols = 80;
inline constexpr int kTextAreaBottom = 24;  // rows 1-24 scroll, row 25 does not

// Attribute byte as a PC colour text screen stores it:
// bits 0-3 foreground, bits 4-6 background, bit 7 blink.
struct Attribute {
    static constexpr std::uint8_t make(int fg, int bg, bool blink) {
        return static_cast<std::uint8_t>((fg & 0x0F) | ((bg & 0x07) << 4) | (blink ? 0x80 : 0));
    }
    static constexpr int foreground(std::uint8_t a) { return a & 0x0F; }
    static constexpr int background(std::uint8_t a) { return (a >> 4) & 0x07; }
    static constexpr bool blink(std::uint8_t a) { return (a & 0x80) != 0; }
};

struct Cell {
    std::uint8_t glyph = 32;
    std::uint8_t attr = Attribute::make(colour::kLightGrey, colour::kBlack, false);
    friend bool operator==(const Cell&, const Cell&) = default;
};

// How the cursor is shown: not at all (the normal state), as a thin underline
// (line input in overwrite mode), as a block (insert mode), or in the
// terminal's own default shape (after the program has ended).
enum class CursorShape { Hidden, Underline, Block, Default };

struct CursorView {
    int row = 1;     // 1-25
    int col = 1;     // 1-81; 81 means a wrap is pending after column 80
    CursorShape shape = CursorShape::Hidden;
    // The attribute of the current colour pair: what a glyph written at the
    // cursor next will have.
    std::uint8_t pen = Attribute::make(colour::kLightGrey, colour::kBlack, false);
    // Two views are the same cursor when place and shape agree; the pen only
    // says how the next glyph will look.
    friend bool operator==(const CursorView& a, const CursorView& b) {
        return a.row == b.row && a.col == b.col && a.shape == b.shape;
    }
};

class ScreenCells {
public:
    Cell& at(int row, int col) { return cells_[index(row, col)]; }
    const Cell& at(int row, int col) const { return cells_[index(row, col)]; }
    friend bool operator==(const ScreenCells&, const ScreenCells&) = default;

private:
    static constexpr std::size_t index(int row, int col) {
        return static_cast<std::size_t>((row - 1) * kCols + (col - 1));
    }
    std::array<Cell, kRows * kCols> cells_{};
};

}  // namespace meridox
