/*
 * Copies the visible terminal into a row-by-row vector and compares two such copies index by
 * index. Both constructors yield 25 x 80 = 2000 cells, which boundTo relies on.
 */
#include "ShownFrame.h"

#include "console/Cp437.h"

namespace meridox::bench {
namespace {

constexpr int kFrameRows = 25;
constexpr int kFrameCols = 80;

}  // namespace

ShownFrame::ShownFrame() : cells_(kFrameRows * kFrameCols) {}

ShownFrame::ShownFrame(const test::VtermScreen& screen) {
    cells_.reserve(kFrameRows * kFrameCols);
    for (int r = 1; r <= kFrameRows; ++r) {
        for (int c = 1; c <= kFrameCols; ++c) {
            const test::ShownCell shown = screen.cell(r, c);
            cells_.push_back(FrameCell{shown.ch, shown.fg, shown.bg, shown.blink});
        }
    }
}

std::size_t ShownFrame::boundTo(const ShownFrame& after) const {
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        // A cell that changes only in colour still counts its character: é adds 2 bytes, a blank
        // 1.
        if (!(cells_[i] == after.cells_[i])) bytes += cp437::encodeUtf8(after.cells_[i].ch).size();
    }
    return bytes;
}

}  // namespace meridox::bench
