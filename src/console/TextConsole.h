#pragma once
// The text screen and keyboard every screen draws through: 25 x 80 cells, a
// current colour pair, a cursor with a wrap-pending column 81, a scrolling
// text area of rows 1-24, the bell and the key poll.
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/ConsoleHost.h"
#include "console/Screen.h"

namespace meridox {

class TextConsole {
public:
    explicit TextConsole(ConsoleHost& host);

    void clearScreen();
    void setColour(int fg, int bg);
    void moveCursor(int row, int col);
    void printText(std::string_view text);
    void printLine(std::string_view text);
    void lineEnd();
    void soundBell();
    // The question whose answer is read next, told to the host.
    void asking(std::string_view question) { host_.asking(question); }
    // The next key code, or "" when none is waiting.
    std::string pollKey();
    // Blocks until a key arrives, showing the cursor in the given shape while
    // it waits and hiding it again afterwards. At the end of a key script it
    // returns "" at once: the prompt passes.
    std::string waitKey(CursorShape shape = CursorShape::Hidden);
    // The same two, for line input alone: they also deliver Ctrl+Break
    // (keys::ctrlBreak()), which the two above drop.
    std::string pollRawKey();
    std::string waitRawKey(CursorShape shape);
    void discardTypeAhead();

    // Plain console output: glyphs written at the cursor without touching the
    // cells' attributes; "\r\n" moves to column 1 of the next row, and from
    // row 25 moves all 25 rows up.
    void plainOutput(std::string_view bytes);

    bool stdioIsConsole() const;
    void pause(std::chrono::milliseconds length);
    // Shows the cells and the cursor in the given shape now.
    void present(CursorShape shape = CursorShape::Hidden);

    const ScreenCells& cells() const { return cells_; }
    int cursorRow() const { return row_; }
    int cursorCol() const { return col_; }

private:
    void writeGlyph(std::uint8_t glyph);
    void scrollTextArea();
    void plainGlyph(std::uint8_t glyph);
    void plainLineEnd();

    ConsoleHost& host_;
    ScreenCells cells_;
    std::uint8_t attr_ = Attribute::make(colour::kLightGrey, colour::kBlack, false);
    int row_ = 1;
    int col_ = 1;
};

// The one-byte text of a code 0-255.
std::string byteText(int code);
// count copies of the first byte of text.
std::string repeatByte(int count, std::string_view text);

}  // namespace meridox
