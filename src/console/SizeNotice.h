#pragma once
// The notice shown, centred, while the window or terminal is smaller than
// 80 x 25: this, the size found and how to leave. Both hosts draw it from
// the same layout.
#include <string>
#include <string_view>
#include <vector>

namespace meridox {

inline constexpr std::string_view kSizeNotice = "Please enlarge the terminal to 80x25";

// The notice's lines for a screen of that size. One too narrow for it on
// one row gets it on up to three.
std::vector<std::string> sizeNotice(int rows, int cols);

// The notice's lines centred on a screen of that size (rows and columns
// from 1), and the row below the last, where the cursor goes when the
// screen is handed back.
struct NoticeLine {
    int row;
    int col;
    std::string text;
};
struct NoticeLayout {
    std::vector<NoticeLine> lines;
    int rowBelow;
};
NoticeLayout sizeNoticeLayout(int rows, int cols);

}  // namespace meridox
