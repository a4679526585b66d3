#pragma once
// Pieces the screen tests share: a check of one run of cells, the colour
// pair a screen leaves in force, and the file-creation screen drawn by hand
// as the batch writer leaves it, for the screens that come after it.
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

// Cleared in 3/0, "CREATING" and the batch name on row 10, "One moment
// please" on row 12; the cursor at column 1 of row 13 and 10/0 in force.
inline void drawCreationScreen(TextConsole& console, std::string_view batchName) {
    console.setColour(3, 0);
    console.clearScreen();
    console.moveCursor(10, 31);
    console.setColour(15, 0);
    console.printLine("CREATING");
    console.moveCursor(10, 40);
    console.setColour(9, 0);
    console.printLine(batchName);
    console.moveCursor(12, 32);
    console.setColour(10, 0);
    console.printLine("One moment please");
}

}  // namespace meridox::test
