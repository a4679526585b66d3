#pragma once
// Where the edit line stands on the screen, and its redrawing. Byte k of the
// line is shown k cells after the start cell, continuing at column 1 of the
// next row after column 80; when the line passes row 24 the text area
// scrolls, and the rows the line occupies are followed along.
#include <cstddef>
#include <string>
#include <vector>

#include "console/TextConsole.h"

namespace meridox {

class LineDisplay {
public:
    // The start cell is the cursor's cell now; it must not be wrap-pending.
    explicit LineDisplay(TextConsole& console);

    // Redraws the line from byte `from` to its end, blanks the cells a
    // shorter line no longer covers, and puts the cursor on the cell of byte
    // `pos`. A `from` past the end only moves the cursor.
    void show(const std::string& line, std::size_t from, std::size_t pos);
    // Puts the cursor on the cell of byte `pos`. When that cell is past
    // column 80 of the line's last row so far, the byte there (a blank at the
    // end of the line) is written at column 1 of the next row first.
    void placeCursor(const std::string& line, std::size_t pos);

private:
    std::size_t lineRowOf(std::size_t k) const { return (offset_ + k) / kCols; }
    int columnOf(std::size_t k) const { return static_cast<int>((offset_ + k) % kCols) + 1; }
    void write(const std::string& line, std::size_t from, std::size_t end);
    void followNewRow();

    TextConsole& console_;
    std::size_t offset_;     // start column - 1
    std::vector<int> rows_;  // screen row of each row of the line shown so far
    std::size_t shown_ = 0;  // bytes of the line as last drawn
};

}  // namespace meridox
