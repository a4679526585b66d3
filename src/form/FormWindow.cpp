/*
 * Draws a window over a shaded screen and reads one question at a time inside it. drawFormWindow
 * has to come first, since askFormField redraws only the question row and help panel, plus the
 * shadow on the first question. Helpers that switch colours for their own text return to blue on
 * light grey, which clearQuestionRow relies on instead of setting a colour itself.
 */
#include "form/FormWindow.h"

#include <array>

#include "dos/AsciiCase.h"
#include "console/Colours.h"
#include "console/Glyphs.h"
#include "lineinput/LineInput.h"
#include "screens/ScreenKit.h"

namespace meridox {

using namespace colour;

namespace {

constexpr int kQuestionRow = 5;
constexpr int kInnerColumn = 12;  // first column of the question row and help panel
// Columns 12-67, which leaves one column free inside the frame's edges at 10 and 69.
constexpr int kInnerWidth = 56;
constexpr int kFirstHelpRow = 7;
constexpr int kHelpRows = 3;

void restingColour(TextConsole& console) { console.setColour(kBlue, kLightGrey); }

// The window's frame, rows 2-10 in columns 10-69, of one column.
constexpr std::array<FrameRow, 9> kFrame{
    frame::kTop,
    frame::kOpen,  // the title band
    frame::kDivider,
    frame::kOpen,  // the question row
    frame::kDivider,
    frame::kOpen,  // the help panel's three rows
    frame::kOpen,
    frame::kOpen,
    frame::kBottom,
};

void drawBackground(TextConsole& console) {
    const std::string shade(79, static_cast<char>(glyph::kMediumShade));
    for (int row = 1; row <= 23; ++row) {
        console.moveCursor(row, 1);
        restingColour(console);
        console.printLine(shade);
    }
}

void drawWindowFrame(TextConsole& console) {
    restingColour(console);
    // 58 inside plus the two edges makes 60 columns, 10-69.
    drawFrame(console, 2, 10, kFrame, {58});
}

void clearHelpPanel(TextConsole& console) {
    for (int i = 0; i < kHelpRows; ++i) {
        console.moveCursor(kFirstHelpRow + i, kInnerColumn);
        console.setColour(kWhite, kMagenta);
        console.printLine(repeatByte(kInnerWidth, " "));
        restingColour(console);
    }
}

void clearQuestionRow(TextConsole& console) {
    console.moveCursor(kQuestionRow, kInnerColumn);
    console.printLine(repeatByte(kInnerWidth, " "));
}

void drawLabelAndCell(TextConsole& console, const FormField& field) {
    console.moveCursor(kQuestionRow, kInnerColumn);
    console.setColour(kWhite, kBlue);
    console.printLine(field.label);
    restingColour(console);
    console.moveCursor(kQuestionRow, field.cellColumn);
    console.setColour(kWhite, kGreen);
    console.printLine(repeatByte(field.cellWidth, " "));
    restingColour(console);
}

void drawHelpLines(TextConsole& console, const FormField& field) {
    // Extra help lines are dropped; a fourth would land on row 10, the frame's bottom edge.
    for (std::size_t i = 0; i < field.helpLines.size() && i < kHelpRows; ++i) {
        console.moveCursor(kFirstHelpRow + static_cast<int>(i), kInnerColumn);
        console.setColour(kWhite, kMagenta);
        console.printLine(field.helpLines[i]);
        restingColour(console);
    }
}

}  // namespace

void drawFormWindow(TextConsole& console) {
    console.clearScreen();
    // The shade covers rows 1-23, so it goes down before the window, which it would otherwise
    // overwrite.
    drawBackground(console);
    drawWindowFrame(console);
    clearHelpPanel(console);
    drawTitleBand(console, 3, 11, 25, "BAT INFO", kLightBlue, kLightGrey);
    restingColour(console);
}

void drawFormShadow(TextConsole& console) {
    for (int row = 3; row <= 10; ++row) {
        console.moveCursor(row, 70);
        console.setColour(kCyan, kBlack);
        console.printLine(" ");
    }
    // Row 11, columns 11-70: the window's 60 columns moved one right and one down, in the colour
    // the loop left set.
    console.moveCursor(11, 11);
    console.printLine(repeatByte(60, " "));
}

std::string askFormField(TextConsole& console, const FormField& field, bool first) {
    // Labels, cells and help differ in length, so without this the end of a longer previous
    // question would show beside a shorter one.
    if (!first) {
        clearQuestionRow(console);
        clearHelpPanel(console);
    }
    drawLabelAndCell(console, field);
    drawHelpLines(console, field);
    if (first) drawFormShadow(console);
    // Drawing the help and shadow moved the cursor and changed the colour, so both are set back to
    // the cell before reading.
    console.moveCursor(kQuestionRow, field.cellColumn);
    console.setColour(kWhite, kGreen);
    const std::string answer = readAnswer(console, "", field.label);
    restingColour(console);
    return field.upperCase ? upperAscii(answer) : answer;
}

}  // namespace meridox
