#pragma once
// Pieces the screen tests share: a check of one run of cells, and the colour
// pair a screen leaves in force.
#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

#include "console/TextConsole.h"
#include "support/ScriptedHost.h"

namespace meridox::test {

// The text stands from (row, col) on, every cell of it in attribute a.
inline void expectSpan(const ScreenCells& cells, int row, int col, std::string_view text, std::uint8_t a) {
    EXPECT_EQ(rowText(cells, row).substr(static_cast<std::size_t>(col - 1), text.size()), text)
        << "row " << row << " col " << col;
    for (int c = col; c < col + static_cast<int>(text.size()); ++c) {
        EXPECT_EQ(cells.at(row, c).attr, a) << "row " << row << " col " << c;
    }
}

// The attribute of the colour pair in force, as the host is handed it for
// the next glyph: the console is shown and the cursor's pen read.
inline std::uint8_t penInForce(TextConsole& console, const ScriptedHost& host) {
    console.present();
    return host.cursor().pen;
}

}  // namespace meridox::test
