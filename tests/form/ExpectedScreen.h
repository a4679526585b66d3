#pragma once
// Expected screens for the form's tests, painted area by area, and a
// cell-by-cell comparison that names the cells that differ.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/Screen.h"

namespace meridox::test {

constexpr std::uint8_t colour(int fg, int bg) { return Attribute::make(fg, bg, false); }

class ExpectedScreen {
public:
    // Every cell blank in the attribute of the last clear.
    explicit ExpectedScreen(std::uint8_t clearAttr);

    ExpectedScreen& text(int row, int col, std::string_view text, std::uint8_t attr);
    ExpectedScreen& fill(int row, int col, int count, std::uint8_t glyph, std::uint8_t attr);

    // The form window, as drawFormWindow leaves it.
    ExpectedScreen& formWindow();
    // A question on the window: label, blank cell and help lines.
    ExpectedScreen& question(std::string_view label, int cellColumn, int cellWidth,
                             const std::vector<std::string>& helpLines);
    ExpectedScreen& formShadow();

    const ScreenCells& cells() const { return cells_; }

private:
    ScreenCells cells_;
};

// Every cell equal, glyph and attribute; otherwise the first differing cells.
::testing::AssertionResult sameCells(const ScreenCells& want, const ScreenCells& got);

// Equal as the operator sees them: glyph, background and blink everywhere,
// the foreground only where the glyph is not a blank.
::testing::AssertionResult looksSame(const ScreenCells& want, const ScreenCells& got);

}  // namespace meridox::test
