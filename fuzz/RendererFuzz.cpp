// The renderer under random changes of the cells, cursor, terminal size and
// what it knows of the terminal. Its output is replayed into libvterm, which
// must then show exactly the model. The input is a list of operations, each
// an operation byte and its arguments:
//   0-3 cell:   row, column, glyph, attribute
//   4   run:    row, column, length, glyph, attribute (continuing row by row)
//   5   render: cursor row, cursor column (81: wrap pending), cursor shape
//   6   forget what the terminal shows
//   7   resize: size index
// Every input ends with the terminal at 80 x 25 and a render with the
// cursor hidden.
//
// Checked after every render at 80 x 25 or larger: every cell's glyph,
// colours and blink as in the model, no bold, underline or reverse; the
// output never scrolled the terminal; the cursor shown exactly when the
// model shows it, on its cell and in its shape; rendering the same again
// writes nothing.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

#include "FuzzCheck.h"
#include "console/Screen.h"
#include "terminal/Renderer.h"
#include "support/VtermScreen.h"

namespace {

using meridox::CursorShape;
using meridox::CursorView;
using meridox::kCols;
using meridox::kRows;

struct Size {
    int rows, cols;
};
constexpr Size kSizes[] = {{25, 80}, {30, 100}, {24, 80}, {25, 79}, {10, 40}, {60, 132}, {1, 3}, {26, 81}};
constexpr CursorShape kShapes[] = {CursorShape::Hidden, CursorShape::Underline, CursorShape::Block,
                                   CursorShape::Default};

class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool more() const { return at_ < size_; }
    std::uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

class Harness {
public:
    void cell(Reader& in) {
        const int row = 1 + in.next() % kRows;
        const int col = 1 + in.next() % kCols;
        const std::uint8_t glyph = in.next();
        cells_.at(row, col) = meridox::Cell{glyph, in.next()};
    }

    void run(Reader& in) {
        int index = (in.next() % kRows) * kCols + in.next() % kCols;
        const int length = in.next();
        const std::uint8_t glyph = in.next();
        const std::uint8_t attr = in.next();
        for (int i = 0; i < length && index < kRows * kCols; ++i, ++index) {
            cells_.at(1 + index / kCols, 1 + index % kCols) = meridox::Cell{glyph, attr};
        }
    }

    void render(Reader& in) {
        const int row = 1 + in.next() % kRows;
        const int col = 1 + in.next() % (kCols + 1);
        render(CursorView{row, col, kShapes[in.next() % 4]});
    }

    // A terminal made smaller pushes rows off its top by itself; only what
    // the renderer's output does counts.
    void render(const CursorView& cursor) {
        const int scrolledBefore = terminal_.scrolledLines();
        terminal_.feed(renderer_.render(cells_, cursor));
        if (renderer_.tooSmall()) return;
        FUZZ_CHECK(terminal_.scrolledLines() == scrolledBefore, "the output never scrolls the terminal");
        check(cursor);
        FUZZ_CHECK(renderer_.render(cells_, cursor).empty(), "rendering the same again writes nothing");
    }

    void forget() { renderer_.forget(); }

    void resize(Reader& in) { resizeTo(kSizes[in.next() % std::size(kSizes)]); }

    void resizeTo(const Size& size) {
        renderer_.resize(size.rows, size.cols);
        terminal_.resize(size.rows, size.cols);
    }

private:
    void check(const CursorView& cursor) {
        std::string why;
        if (!terminal_.matches(cells_, &why)) {
            std::fprintf(stderr, "%s\n%s", why.c_str(), terminal_.dump().c_str());
            FUZZ_CHECK(false, "the terminal shows the model");
        }
        const bool shown = cursor.shape != CursorShape::Hidden;
        FUZZ_CHECK(terminal_.cursorVisible() == shown, "the cursor is shown exactly when the model shows it");
        if (!shown) return;
        FUZZ_CHECK(terminal_.cursorRow() == cursor.row && terminal_.cursorCol() == std::min(cursor.col, kCols),
                   "the cursor stands on its cell (column 80 for a pending wrap)");
        if (cursor.shape == CursorShape::Underline) FUZZ_CHECK(terminal_.cursorShape() == 2, "an underline cursor");
        if (cursor.shape == CursorShape::Block) FUZZ_CHECK(terminal_.cursorShape() == 1, "a block cursor");
    }

    meridox::ScreenCells cells_;
    meridox::Renderer renderer_;
    meridox::test::VtermScreen terminal_{kRows, kCols};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Reader in(data, size);
    Harness harness;
    while (in.more()) {
        switch (in.next() % 8) {
            case 4: harness.run(in); break;
            case 5: harness.render(in); break;
            case 6: harness.forget(); break;
            case 7: harness.resize(in); break;
            default: harness.cell(in); break;
        }
    }
    harness.resizeTo(kSizes[0]);
    harness.render(CursorView{1, 1, CursorShape::Hidden});
    return 0;
}
