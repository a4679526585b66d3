#include "lineinput/LineDisplay.h"

#include <algorithm>

namespace meridox {

LineDisplay::LineDisplay(TextConsole& console)
    : console_(console),
      offset_(static_cast<std::size_t>(console.cursorCol() - 1)),
      rows_{console.cursorRow()} {}

void LineDisplay::show(const std::string& line, std::size_t from, std::size_t pos) {
    const std::size_t end = std::max(line.size(), shown_);
    if (from < end) write(line, from, end);
    shown_ = line.size();
    placeCursor(line, pos);
}

void LineDisplay::placeCursor(const std::string& line, std::size_t pos) {
    if (lineRowOf(pos) >= rows_.size()) write(line, pos, pos + 1);
    console_.moveCursor(rows_[lineRowOf(pos)], columnOf(pos));
}

// Writes bytes [from, end) of the line, blanks where the line is shorter.
// Only the row after the last one shown can be new, and it is reached by
// wrapping from column 80 of the row before, so that a wrap on row 24 scrolls
// the text area as typing does.
void LineDisplay::write(const std::string& line, std::size_t from, std::size_t end) {
    if (lineRowOf(from) >= rows_.size()) --from;  // start from column 80 above
    for (std::size_t k = from; k < end; ++k) {
        const std::size_t lineRow = lineRowOf(k);
        const bool newRow = lineRow >= rows_.size();
        if (!newRow && (k == from || columnOf(k) == 1)) console_.moveCursor(rows_[lineRow], columnOf(k));
        console_.printText(std::string(1, k < line.size() ? line[k] : ' '));
        if (newRow) followNewRow();
    }
}

// The glyph just written opened a new row of the line. If the row it landed
// on is not the one below the previous row, the text area scrolled and every
// row of the line inside it moved up by one.
void LineDisplay::followNewRow() {
    const int landed = console_.cursorRow();
    if (landed != rows_.back() + 1) {
        for (int& row : rows_) {
            if (row <= kTextAreaBottom) --row;
        }
    }
    rows_.push_back(landed);
}

}  // namespace meridox
