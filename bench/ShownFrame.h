#pragma once
// What a terminal shows, cell by cell, at one moment, and the lower bound of
// the bytes that change it into another frame: the UTF-8 bytes of the
// characters of the cells that differ (in character, colours or blink). Any
// cursor move or colour change costs more, so no output can do better than
// this — except by erasing many cells at once.
#include <cstddef>
#include <vector>

#include "support/VtermScreen.h"

namespace meridox::bench {

struct FrameCell {
    char32_t ch = U' ';
    int fg = -1;
    int bg = -1;
    bool blink = false;
    friend bool operator==(const FrameCell&, const FrameCell&) = default;
};

class ShownFrame {
public:
    // A fresh terminal: blanks in its default colours.
    ShownFrame();
    explicit ShownFrame(const test::VtermScreen& screen);

    // The UTF-8 bytes of the cells of `after` that differ from this frame.
    std::size_t boundTo(const ShownFrame& after) const;

private:
    std::vector<FrameCell> cells_;
};

}  // namespace meridox::bench
