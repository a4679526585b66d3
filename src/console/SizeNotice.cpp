/*
 * Words the too-small notice to fit the width it gets, then centres those lines by row and column
 * and finds the cursor's row below them.
 */
#include "console/SizeNotice.h"

#include <algorithm>
#include <cstddef>

namespace meridox {

std::vector<std::string> sizeNotice(int rows, int cols) {
    const std::string size = "(it is " + std::to_string(cols) + "x" + std::to_string(rows) + ")";
    const std::string leave = "or press Ctrl+C";
    std::string whole(kSizeNotice);
    whole += " " + size + " " + leave;
    // At 60 columns and 20 rows the whole is 66 bytes, so it splits into lines of 36, 13 and 15.
    if (static_cast<int>(whole.size()) <= cols) return {whole};
    std::vector<std::string> lines;
    std::string_view first = kSizeNotice;
    if (static_cast<int>(first.size()) > cols) first = first.substr(first.size() - 5);  // "80x25"
    // Below five columns the first line is empty but still added, so the result has at least one
    // line.
    if (static_cast<int>(first.size()) > cols) first = {};
    lines.emplace_back(first);
    for (const std::string& line : {size, leave}) {
        if (static_cast<int>(line.size()) <= cols && static_cast<int>(lines.size()) < rows) lines.push_back(line);
    }
    return lines;
}

NoticeLayout sizeNoticeLayout(int rows, int cols) {
    const std::vector<std::string> texts = sizeNotice(rows, cols);
    const int count = static_cast<int>(texts.size());
    const int top = std::max(1, (rows - count) / 2 + 1);
    // Three lines on 20 rows take rows 9 to 11, rowBelow 12; the clamp keeps rowBelow within the
    // screen's rows.
    NoticeLayout layout{{}, std::min(top + count, std::max(rows, 1))};
    for (int i = 0; i < count; ++i) {
        const std::string& text = texts[static_cast<std::size_t>(i)];
        layout.lines.push_back(NoticeLine{top + i, std::max(1, (cols - static_cast<int>(text.size())) / 2 + 1), text});
    }
    return layout;
}

}  // namespace meridox
