// The size notice both hosts draw: its wording for the size found, and
// where its lines go on a screen of that size.
#include "console/SizeNotice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace meridox {
namespace {

TEST(SizeNotice, SaysTheSizeFoundOnAsManyRowsAsItNeeds) {
    using Lines = std::vector<std::string>;
    struct Case {
        int rows, cols;
        Lines lines;
    } const cases[] = {
        {24, 80, {"Please enlarge the terminal to 80x25 (it is 80x24) or press Ctrl+C"}},
        {30, 66, {"Please enlarge the terminal to 80x25 (it is 66x30) or press Ctrl+C"}},
        {24, 65, {"Please enlarge the terminal to 80x25", "(it is 65x24)", "or press Ctrl+C"}},
        {2, 40, {"Please enlarge the terminal to 80x25", "(it is 40x2)"}},
        {1, 40, {"Please enlarge the terminal to 80x25"}},
        {24, 14, {"80x25", "(it is 14x24)"}},
        {24, 4, {""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sizeNotice(c.rows, c.cols), c.lines) << c.cols << "x" << c.rows;
    }
}

TEST(SizeNotice, LinesAreCentredAndTheRowBelowStaysOnTheScreen) {
    struct Case {
        int rows, cols;
        int firstRow, firstCol, rowBelow;
    } const cases[] = {
        // one line of 66 on 80 columns: row 12 of 24, column (80-66)/2+1
        {24, 80, 12, 8, 13},
        // three lines on 65x24: rows 11 to 13, the first (36 wide) at 15
        {24, 65, 11, 15, 14},
        // two lines on two rows fill it: the row below is the last row
        {2, 40, 1, 3, 2},
        {1, 40, 1, 3, 1},
    };
    for (const Case& c : cases) {
        const NoticeLayout layout = sizeNoticeLayout(c.rows, c.cols);
        ASSERT_FALSE(layout.lines.empty());
        EXPECT_EQ(layout.lines.front().row, c.firstRow) << c.cols << "x" << c.rows;
        EXPECT_EQ(layout.lines.front().col, c.firstCol) << c.cols << "x" << c.rows;
        EXPECT_EQ(layout.rowBelow, c.rowBelow) << c.cols << "x" << c.rows;
        for (const NoticeLine& line : layout.lines) {
            EXPECT_LE(line.col - 1 + static_cast<int>(line.text.size()), c.cols) << line.text;
            EXPECT_LE(line.row, c.rows);
        }
    }
}

}  // namespace
}  // namespace meridox
