#pragma once
// A terminal emulator screen (libvterm) fed with the bytes a program writes,
// read back cell by cell in the console's own terms: the code page 437 code
// of the glyph shown, PC colour numbers and the blink flag.
#include <cstdint>
#include <string>
#include <string_view>

#include "console/Screen.h"

struct VTerm;
struct VTermScreen;

namespace meridox::test {

struct ShownCell {
    char32_t ch = U' ';      // the character shown (a blank when empty)
    int glyph = 32;          // its code page 437 code, or -1 when it has none
    int fg = -1;             // PC colour 0-15, or -1 for the terminal's default
    int bg = -1;             // PC colour 0-7, or -1 (or a bright colour, 8-15)
    bool blink = false;
    bool bold = false, underline = false, reverse = false;
};

class VtermScreen {
public:
    VtermScreen(int rows, int cols);
    ~VtermScreen();
    VtermScreen(const VtermScreen&) = delete;
    VtermScreen& operator=(const VtermScreen&) = delete;

    void feed(std::string_view bytes);
    void resize(int rows, int cols);
    // Bytes the emulator sends back (answers to queries), taken once.
    std::string takeReplies();

    int rows() const { return rows_; }
    int cols() const { return cols_; }
    // Rows and columns count from 1.
    ShownCell cell(int row, int col) const;
    int glyph(int row, int col) const { return cell(row, col).glyph; }
    int fg(int row, int col) const { return cell(row, col).fg; }
    int bg(int row, int col) const { return cell(row, col).bg; }
    bool blink(int row, int col) const { return cell(row, col).blink; }
    // Code page 437 bytes of part of a row ('?' for a character without a
    // code), and of a whole row of the 80-column screen.
    std::string text(int row, int col, int length) const;
    std::string row(int row) const { return text(row, 1, cols_); }
    // True when some row shows the text.
    bool contains(std::string_view text) const;
    // True when the 80 x 25 cells match the model: glyph (0 and 255 shown as
    // a blank like 32), foreground, background and blink. On a mismatch,
    // *why names the first differing cell.
    bool matches(const ScreenCells& cells, std::string* why = nullptr) const;

    int cursorRow() const;
    int cursorCol() const;
    bool cursorVisible() const { return cursorVisible_; }
    // 1 block, 2 underline, 3 bar (libvterm's numbering).
    int cursorShape() const { return cursorShape_; }
    bool altScreen() const { return altScreen_; }
    // Lines the terminal scrolled off its top, and bells rung.
    int scrolledLines() const { return scrolled_; }
    int bells() const { return bells_; }

    std::string dump() const;

private:
    friend struct VtermHooks;

    VTerm* vt_ = nullptr;
    VTermScreen* screen_ = nullptr;
    int rows_;
    int cols_;
    bool cursorVisible_ = true;
    int cursorShape_ = 1;
    bool altScreen_ = false;
    int scrolled_ = 0;
    int bells_ = 0;
    std::string replies_;
    // The start of a UTF-8 character cut off at the end of the last write.
    // libvterm misreads such a character when the write before it also
    // held printable text, so it is kept back until the rest arrives.
    std::string heldUtf8_;
};

}  // namespace meridox::test
