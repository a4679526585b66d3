/*
 * Keeps the cells, the current attribute and the cursor in memory and hands them to the host when
 * present runs, which waiting for a key, the bell and a pause do first. Two ways of writing share
 * the cursor: printed text colours its cells and scrolls rows 1 to 24, while plain output keeps
 * the attributes and scrolls the whole screen. Keys are read through a raw layer, and pollKey and
 * waitKey filter Ctrl+Break out of it.
 */
#include "console/TextConsole.h"

#include "console/KeyCodes.h"
#include "dos/RunError.h"

namespace meridox {

TextConsole::TextConsole(ConsoleHost& host) : host_(host) {}

void TextConsole::clearScreen() {
    for (int r = 1; r <= kRows; ++r) {
        // Blanks take the current attribute, so a colour set before clearing fills the screen.
        for (int c = 1; c <= kCols; ++c) cells_.at(r, c) = Cell{32, attr_};
    }
    row_ = 1;
    col_ = 1;
}

void TextConsole::setColour(int fg, int bg) {
    if (fg < 0 || fg > colour::blinking(colour::kWhite) || bg < 0 || bg > colour::kWhite) {
        throw RunError(kIllegalFunctionCall, RaiseSite::SetColour);
    }
    attr_ = Attribute::make(fg % 16, bg & 0x07, fg >= colour::blinking(colour::kBlack));
}

void TextConsole::moveCursor(int row, int col) {
    if (row < 1 || row > kRows || col < 1 || col > kCols) throw RunError(kIllegalFunctionCall, RaiseSite::MoveCursor);
    row_ = row;
    col_ = col;
}

void TextConsole::writeGlyph(std::uint8_t glyph) {
    // The wrap waits for the next glyph: 80 glyphs from column 1 leave col_ at 81, and a line end
    // then moves down one row, not two.
    if (col_ > kCols) lineEnd();
    cells_.at(row_, col_) = Cell{glyph, attr_};
    ++col_;
}

void TextConsole::printText(std::string_view text) {
    for (char ch : text) writeGlyph(static_cast<std::uint8_t>(ch));
}

void TextConsole::printLine(std::string_view text) {
    printText(text);
    lineEnd();
}

void TextConsole::lineEnd() {
    col_ = 1;
    if (row_ < kTextAreaBottom) {
        ++row_;
    } else {
        // Row 25 comes here too: its text stays and the cursor goes to row 24.
        scrollTextArea();
        row_ = kTextAreaBottom;
    }
}

void TextConsole::scrollTextArea() {
    for (int r = 1; r < kTextAreaBottom; ++r) {
        for (int c = 1; c <= kCols; ++c) cells_.at(r, c) = cells_.at(r + 1, c);
    }
    for (int c = 1; c <= kCols; ++c) cells_.at(kTextAreaBottom, c) = Cell{32, attr_};
}

void TextConsole::soundBell() {
    present();
    host_.bell();
}

std::string TextConsole::pollKey() {
    std::string key = pollRawKey();
    // A dropped Ctrl+Break reads as no key, even if others wait behind it.
    return keys::isCtrlBreak(key) ? std::string() : key;
}

// An any-key prompt at the end of a key script passes on its own.
std::string TextConsole::waitKey(CursorShape shape) {
    try {
        // Ctrl+Break starts another wait. InputEnded is caught here but not in waitRawKey, so line
        // input sees it.
        for (;;) {
            std::string key = waitRawKey(shape);
            if (!keys::isCtrlBreak(key)) return key;
        }
    } catch (const InputEnded&) {
        return {};
    }
}

// A poll is not a wait: the screen is shown before the next wait instead, so
// taking typed-ahead keys costs no output of its own.
std::string TextConsole::pollRawKey() { return host_.pollKey(); }

std::string TextConsole::waitRawKey(CursorShape shape) {
    present(shape);
    return host_.waitKey();
}

void TextConsole::discardTypeAhead() { host_.discardTypeAhead(); }

void TextConsole::plainGlyph(std::uint8_t glyph) {
    if (col_ > kCols) plainLineEnd();
    cells_.at(row_, col_).glyph = glyph;
    ++col_;
}

void TextConsole::plainLineEnd() {
    col_ = 1;
    if (row_ < kRows) {
        ++row_;
        return;
    }
    // From the bottom row the whole screen moves up; the new bottom row is
    // blank in the attribute the cursor's cell had.
    const std::uint8_t fill = cells_.at(kRows, 1).attr;
    for (int r = 1; r < kRows; ++r) {
        for (int c = 1; c <= kCols; ++c) cells_.at(r, c) = cells_.at(r + 1, c);
    }
    for (int c = 1; c <= kCols; ++c) cells_.at(kRows, c) = Cell{32, fill};
}

void TextConsole::plainOutput(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char ch = bytes[i];
        // The pair must come in one call: a CR or LF on its own, or a CR that ends the bytes, is
        // written as a glyph.
        if (ch == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            plainLineEnd();
            ++i;
        } else {
            plainGlyph(static_cast<std::uint8_t>(ch));
        }
    }
}

bool TextConsole::stdioIsConsole() const { return host_.stdioIsConsole(); }

void TextConsole::pause(std::chrono::milliseconds length) {
    present();
    host_.pause(length);
}

void TextConsole::present(CursorShape shape) {
    // The column may be 81 here, since a pending wrap is passed on as it is.
    host_.present(cells_, CursorView{row_, col_, shape, attr_});
}

std::string byteText(int code) {
    if (code < 0 || code > 255) throw RunError(kIllegalFunctionCall, RaiseSite::ByteText);
    return std::string(1, static_cast<char>(code));
}

std::string repeatByte(int count, std::string_view text) {
    // The text must not be empty even for count 0, which gives an empty string; 3 and "ab" give
    // "aaa".
    if (count < 0 || text.empty()) throw RunError(kIllegalFunctionCall, RaiseSite::RepeatByte);
    return std::string(static_cast<std::size_t>(count), text.front());
}

}  // namespace meridox
