#include "terminal/Renderer.h"

#include <algorithm>
#include <array>

#include "console/Colours.h"
#include "console/Cp437.h"
#include "terminal/TerminalSequences.h"

namespace meridox {
namespace {

constexpr std::uint8_t kClearAttribute = Attribute::make(colour::kLightGrey, colour::kBlack, false);

// 0 and 255 show as the same blank as 32.
Cell shownAs(const Cell& cell) {
    Cell out = cell;
    if (out.glyph == 0 || out.glyph == 255) out.glyph = 32;
    return out;
}

}  // namespace

void Renderer::resize(int rows, int cols) {
    rows_ = rows;
    cols_ = cols;
    forget();
}

void Renderer::forget() {
    known_ = false;
    noticeUp_ = false;
    pen_.reset();
    curRow_ = curCol_ = 0;
    visibility_ = Visibility::Unknown;
    shape_.reset();
}

std::string Renderer::render(const ScreenCells& cells, const CursorView& cursor) {
    if (tooSmall()) return noticeUp_ ? std::string() : notice();
    if (!known_ || changedCells(cells) < kManyChanges) return draw(cells, cursor);
    // Much has changed (a screen was cleared in new colours): clearing and
    // drawing what is not blank may be shorter than drawing every change.
    Renderer cleared = *this;
    cleared.known_ = false;
    std::string viaClear = cleared.draw(cells, cursor);
    std::string diff = draw(cells, cursor);
    if (viaClear.size() >= diff.size()) return diff;
    *this = cleared;
    return viaClear;
}

int Renderer::changedCells(const ScreenCells& cells) const {
    int changed = 0;
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kCols; ++c) changed += !(shown_.at(r, c) == shownAs(cells.at(r, c)));
    }
    return changed;
}

std::string Renderer::draw(const ScreenCells& cells, const CursorView& cursor) {
    std::string out;
    if (cursor.shape == CursorShape::Hidden || !known_) hideCursor(out);
    // Where an erase leaves the terminal's own colours, a repaint draws
    // every cell, blanks too.
    const bool everyCell = !known_ && erase_ == Erase::Uncoloured;
    if (!known_) startRepaint(out, cells);
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kCols; ++c) {
            const Cell want = shownAs(cells.at(r, c));
            if (everyCell || !(shown_.at(r, c) == want)) drawCell(out, r, c, want);
        }
    }
    if (cursor.shape != CursorShape::Hidden) showCursor(out, cursor);
    return out;
}

// The notice's lines centred on a cleared screen; the mirror is then
// unknown, so the first flush at a large enough size repaints everything.
std::string Renderer::notice() {
    std::string out;
    hideCursor(out);
    out += seq::kResetAttributes;
    out += seq::kClearScreen;
    const NoticeLayout layout = sizeNoticeLayout(rows_, cols_);
    for (const NoticeLine& line : layout.lines) {
        out += seq::cursorTo({line.row, line.col});
        out += line.text;
    }
    noticeBelow_ = layout.rowBelow;
    known_ = false;
    pen_.reset();
    curRow_ = curCol_ = 0;
    noticeUp_ = true;
    return out;
}

// The attribute most blank cells have (without blink, 7/0 when there are
// none): clearing in it leaves the fewest cells to draw.
std::uint8_t Renderer::clearAttribute(const ScreenCells& cells) {
    std::array<int, 128> count{};
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kCols; ++c) {
            const Cell cell = shownAs(cells.at(r, c));
            if (cell.glyph == 32 && !Attribute::blink(cell.attr)) ++count[cell.attr];
        }
    }
    std::uint8_t best = kClearAttribute;
    for (std::size_t a = 0; a < count.size(); ++a) {
        if (count[a] > count[best]) best = static_cast<std::uint8_t>(a);
    }
    return best;
}

// The erase takes the current colours, so after it every cell shows a blank
// in the clear attribute, and so does any part of a larger terminal beyond
// the 80 x 25 cells (where the terminal erases in its own colours, the part
// beyond shows those, and draw() puts every cell in its colours).
void Renderer::startRepaint(std::string& out, const ScreenCells& cells) {
    const std::uint8_t attr = clearAttribute(cells);
    out += seq::attributeChange(pen_, attr);
    pen_ = attr;
    out += seq::kClearScreen;
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kCols; ++c) shown_.at(r, c) = Cell{32, attr};
    }
    known_ = true;
    noticeUp_ = false;
}

void Renderer::drawCell(std::string& out, int row, int col, const Cell& cell) {
    moveTo(out, row, col);
    out += seq::attributeChange(pen_, cell.attr);
    pen_ = cell.attr;
    out += cp437::glyphBytes(cell.glyph, charset_);
    shown_.at(row, col) = cell;
    // After the last column the terminal holds a pending wrap, which
    // terminals treat differently: the next move is absolute. Nothing is ever
    // written there, so the bottom-right cell never scrolls the screen.
    if (col == kCols) {
        curRow_ = curCol_ = 0;
    } else {
        curRow_ = row;
        curCol_ = col + 1;
    }
}

void Renderer::moveTo(std::string& out, int row, int col) {
    if (curRow_ == row && curCol_ == col) return;
    std::string move = curRow_ == 0 ? seq::cursorTo({row, col}) : seq::cheapestMove({curRow_, curCol_}, {row, col});
    if (curRow_ == row && curCol_ < col && curCol_ != 0) {
        if (auto gap = rewriteGap(row, curCol_, col); gap && gap->size() <= move.size()) move = *gap;
    }
    out += move;
    curRow_ = row;
    curCol_ = col;
}

// Writing the unchanged cells between the cursor and the next changed cell
// again, when they are in the current attributes and that is shorter than a
// move.
std::optional<std::string> Renderer::rewriteGap(int row, int fromCol, int toCol) const {
    std::string out;
    for (int c = fromCol; c < toCol; ++c) {
        const Cell& cell = shown_.at(row, c);
        if (!pen_ || cell.attr != *pen_) return std::nullopt;
        out += cp437::glyphBytes(cell.glyph, charset_);
        if (out.size() > 8) return std::nullopt;
    }
    return out;
}

void Renderer::showCursor(std::string& out, const CursorView& cursor) {
    moveTo(out, cursor.row, std::min(cursor.col, kCols));
    if (shape_ != cursor.shape) {
        out += cursor.shape == CursorShape::Underline ? seq::kCursorUnderline
               : cursor.shape == CursorShape::Block   ? seq::kCursorBlock
                                                      : seq::kCursorDefault;
        shape_ = cursor.shape;
    }
    if (visibility_ != Visibility::Shown) out += seq::kShowCursor;
    visibility_ = Visibility::Shown;
    // Line input waits here: take on the colours the typed text will have,
    // so that a key typed at the cursor costs no more than its glyph.
    if (cursor.shape == CursorShape::Underline || cursor.shape == CursorShape::Block) {
        out += seq::attributeChange(pen_, cursor.pen);
        pen_ = cursor.pen;
    }
}

void Renderer::hideCursor(std::string& out) {
    if (visibility_ != Visibility::Hidden) out += seq::kHideCursor;
    visibility_ = Visibility::Hidden;
}

std::string Renderer::restoreSequence(const CursorView& cursor) {
    std::string out(seq::kResetAttributes);
    out += seq::cursorTo({cursor.row, std::min(cursor.col, kCols)});
    out += seq::kCursorDefault;
    out += seq::kShowCursor;
    return out;
}

std::string Renderer::restoreSequence() {
    std::string out(seq::kResetAttributes);
    out += seq::kCursorDefault;
    out += seq::kShowCursor;
    return out;
}

}  // namespace meridox
