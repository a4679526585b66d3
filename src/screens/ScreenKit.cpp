/*
 * Supplies the prompts, logo, frames and centring that the fixed screens are composed from. The
 * drawing functions position the cursor themselves and leave their last colour pair in force, so a
 * caller sets its own pair afterwards. Nothing here clears the screen: prompts and logo are laid
 * over what is already there.
 */
#include "screens/ScreenKit.h"

#include <array>

#include "console/Colours.h"
#include "console/Glyphs.h"

namespace meridox {

using namespace colour;

namespace {

// The picture starts at its first mark, with the left margin held in col. Rows share the centre
// column 40: the seven marks of row 10 run from 37 to 43.
struct LogoRow {
    int row;
    int col;
    std::string_view picture;
};

// The goblet: bowl (rows 5-10), stem (11-13), foot (14-16). In the picture
// # is a full block, _ a lower half block and ^ an upper half block.
const std::array<LogoRow, 12> kGobletLogo{{
    {5, 33, "#             #"},
    {6, 33, "#             #"},
    {7, 34, "#           #"},
    {8, 35, "#         #"},
    {9, 36, "#       #"},
    {10, 37, "#__ __#"},
    {11, 39, "# #"},
    {12, 39, "# #"},
    {13, 39, "# #"},
    {14, 37, "_^   ^_"},
    {15, 35, "_^       ^_"},
    {16, 34, "^^^^^^^^^^^^^"},
}};

// Gives one byte for each mark, so a picture keeps its width. A blank passes through unchanged and
// is written as a blank.
std::string logoGlyphs(std::string_view picture) {
    std::string glyphs;
    for (const char mark : picture) {
        switch (mark) {
            case '#': glyphs += static_cast<char>(glyph::kFullBlock); break;
            case '_': glyphs += static_cast<char>(glyph::kLowerHalfBlock); break;
            case '^': glyphs += static_cast<char>(glyph::kUpperHalfBlock); break;
            default: glyphs += mark;
        }
    }
    return glyphs;
}

struct PromptPiece {
    int col;
    int fg;
    std::string_view text;
};

// Each col is the previous one plus the length of its text, trailing blank included: 1 + 6 = 7, 7
// + 8 = 15, 15 + 11 = 26. A change of wording moves the columns after it.
const std::array<PromptPiece, 4> kColouredPrompt{{
    {1, kWhite, "Press "},
    {7, kLightGreen, "any key "},
    {15, kWhite, "to continue"},
    {26, kLightBlue, "..."},
}};

}  // namespace

void drawTitleBand(TextConsole& console, int row, int col, int side, std::string_view title, int fg, int bg) {
    const std::string blanks = repeatByte(side, " ");
    console.moveCursor(row, col);
    console.setColour(fg, bg);
    console.printText(blanks);
    console.printText(title);
    console.printLine(blanks);
}

std::string centerText(std::string_view text) {
    const int n = static_cast<int>(text.size());
    // Also keeps room positive below; a negative count cast to size_t would ask for an enormous
    // string.
    if (n >= 79) return std::string(text);
    const int room = 80 - n;
    int p = room / 2;
    // Seven bytes leave 73, half is 36.5, and p stays 36. Five bytes leave 75, half is 37.5, and p
    // goes from 37 to 38.
    if (room % 2 != 0 && p % 2 != 0) ++p;  // x.5 goes to the even neighbour
    return std::string(static_cast<std::size_t>(p), ' ') + std::string(text);
}

// A row is as wide as its columns together, plus one rule between neighbours and the two ends:
// widths 3 and 2 give 3 + 2 + 1 + 2 = 8 bytes.
void drawFrame(TextConsole& console, int top, int col, std::span<const FrameRow> rows,
               std::initializer_list<int> columnWidths) {
    int row = top;
    for (const FrameRow& glyphs : rows) {
        std::string text(1, static_cast<char>(glyphs.left));
        bool firstColumn = true;
        for (const int width : columnWidths) {
            if (!firstColumn) text += static_cast<char>(glyphs.rule);
            text.append(static_cast<std::size_t>(width), static_cast<char>(glyphs.fill));
            firstColumn = false;
        }
        text += static_cast<char>(glyphs.right);
        console.moveCursor(row++, col);
        console.printLine(text);
    }
}

void waitForAnyKey(TextConsole& console) { console.waitKey(); }

void pressAnyKeyBlinking(TextConsole& console) {
    console.moveCursor(22, 1);
    console.setColour(blinking(kWhite), kBlue);
    console.printLine("Press any key to continue...");
    // Set before the wait, so the blinking pair is no longer in force if the wait is left by an
    // exception.
    console.setColour(kCyan, kBlack);
    waitForAnyKey(console);
}

void pressAnyKeyColoured(TextConsole& console) {
    for (const auto& piece : kColouredPrompt) {
        console.moveCursor(22, piece.col);
        console.setColour(piece.fg, kBlack);
        console.printLine(piece.text);
    }
    waitForAnyKey(console);
}

void drawGobletLogo(TextConsole& console) {
    console.setColour(kLightBlue, kBlack);
    for (const auto& line : kGobletLogo) {
        console.moveCursor(line.row, line.col);
        console.printLine(logoGlyphs(line.picture));
    }
}

}  // namespace meridox
