#pragma once
// Turns the console's 25 x 80 cells and cursor into the bytes that make a
// terminal show them. It keeps a mirror of what the terminal shows (cells,
// attributes, cursor place, visibility and shape, each possibly unknown) and
// on each flush produces only what changed, as one string for one write.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/Screen.h"
#include "console/SizeNotice.h"
#include "console/Cp437.h"

namespace meridox {

// How the terminal erases: in the current background colour (background
// colour erase, as xterm, VTE terminals, tmux and the Linux console do), or
// in its own default colours (GNU screen), where the blanks are drawn
// instead so that every cell shows its colours.
enum class Erase { InColour, Uncoloured };

class Renderer {
public:
    explicit Renderer(Charset charset = Charset::Utf8, Erase erase = Erase::InColour)
        : charset_(charset), erase_(erase) {}

    // The terminal's size. Every change forgets what the terminal shows, so
    // the next flush repaints everything.
    void resize(int rows, int cols);
    // Forget what the terminal shows (after a resume or a raw write).
    void forget();

    // The bytes that bring the terminal from what it shows to these cells and
    // this cursor; empty when nothing changed.
    std::string render(const ScreenCells& cells, const CursorView& cursor);

    bool tooSmall() const { return rows_ < kRows || cols_ < kCols; }
    // While the notice is up: the terminal's row below it, where the cursor
    // goes when the terminal is handed back. 0 otherwise.
    int rowBelowNotice() const { return noticeUp_ ? noticeBelow_ : 0; }

    // The bytes that hand the terminal back: attributes reset, the cursor at
    // the model's place (column 80 for a pending wrap; left where it is when
    // there is none), shown in the terminal's default shape.
    static std::string restoreSequence(const CursorView& cursor);
    static std::string restoreSequence();

private:
    enum class Visibility { Unknown, Hidden, Shown };

    // Beyond this many changed cells, clearing first is tried as well.
    static constexpr int kManyChanges = kRows * kCols / 4;

    std::string draw(const ScreenCells& cells, const CursorView& cursor);
    int changedCells(const ScreenCells& cells) const;
    static std::uint8_t clearAttribute(const ScreenCells& cells);
    std::string notice();
    void startRepaint(std::string& out, const ScreenCells& cells);
    void drawCell(std::string& out, int row, int col, const Cell& cell);
    void moveTo(std::string& out, int row, int col);
    std::optional<std::string> rewriteGap(int row, int fromCol, int toCol) const;
    void showCursor(std::string& out, const CursorView& cursor);
    void hideCursor(std::string& out);

    Charset charset_;
    Erase erase_;
    int rows_ = kRows;
    int cols_ = kCols;
    bool known_ = false;      // shown_ holds what the terminal shows
    bool noticeUp_ = false;
    int noticeBelow_ = 1;
    ScreenCells shown_;
    std::optional<std::uint8_t> pen_;   // the terminal's current attributes
    int curRow_ = 0;                    // 0: the cursor's place is unknown
    int curCol_ = 0;
    Visibility visibility_ = Visibility::Unknown;
    std::optional<CursorShape> shape_;  // Underline, Block or Default as last set
};

}  // namespace meridox
