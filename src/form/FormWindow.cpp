#include "form/FormWindow.h"

#include <array>

#include "console/AsciiCase.h"
#include "console/Colours.h"
#include "console/Glyphs.h"
#include "console/LineInput.h"

namespace meridox {

using namespace colour;

namespace {

constexpr int kQuestionRow = 5;
constexpr int kInnerColumn = 12;  // first column of the question row and help panel
constexpr int kInnerWidth = 56;
constexpr int kFirstHelpRow = 7;
constexpr int kHelpRows = 3;

void restingColour(TextConsole& console) { console.setColour(kBlue, kLightGrey); }

// A frame line of the window: its end glyphs around 58 fill glyphs.
struct FrameGlyphs {
    int left;
    int fill;
    int right;
};

constexpr FrameGlyphs kTop{201, 205, 187};
constexpr FrameGlyphs kInner{186, 32, 186};
constexpr FrameGlyphs kDivider{204, 205, 185};
constexpr FrameGlyphs kBottom{200, 205, 188};

struct FrameLine {
    int row;
    FrameGlyphs glyphs;
};

// In drawing order.
constexpr std::array<FrameLine, 9> kFrame{{
    {2, kTop}, {3, kInner}, {4, kDivider}, {5, kInner}, {6, kDivider},
    {7, kInner}, {8, kInner}, {9, kInner}, {10, kBottom},
}};

void drawBackground(TextConsole& console) {
    const std::string shade(79, static_cast<char>(glyph::kMediumShade));
    for (int row = 1; row <= 23; ++row) {
        console.moveCursor(row, 1);
        restingColour(console);
        console.printLine(shade);
    }
}

void drawFrame(TextConsole& console) {
    restingColour(console);
    for (const auto& line : kFrame) {
        console.moveCursor(line.row, 10);
        const FrameGlyphs& g = line.glyphs;
        console.printLine(byteText(g.left) + repeatByte(58, byteText(g.fill)) + byteText(g.right));
    }
}

void clearHelpPanel(TextConsole& console) {
    for (int i = 0; i < kHelpRows; ++i) {
        console.moveCursor(kFirstHelpRow + i, kInnerColumn);
        console.setColour(kWhite, kMagenta);
        console.printLine(repeatByte(kInnerWidth, " "));
        restingColour(console);
    }
}

void drawTitleBand(TextConsole& console) {
    const std::string side = repeatByte(25, " ");
    console.moveCursor(3, 11);
    console.setColour(kLightBlue, kLightGrey);
    console.printText(side);
    console.printText("BAT INFO");
    console.printLine(side);
    restingColour(console);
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
    drawBackground(console);
    drawFrame(console);
    clearHelpPanel(console);
    drawTitleBand(console);
}

void drawFormShadow(TextConsole& console) {
    for (int row = 3; row <= 10; ++row) {
        console.moveCursor(row, 70);
        console.setColour(kCyan, kBlack);
        console.printLine(" ");
    }
    console.moveCursor(11, 11);
    console.printLine(repeatByte(60, " "));
}

std::string askFormField(TextConsole& console, const FormField& field, bool first) {
    if (!first) {
        clearQuestionRow(console);
        clearHelpPanel(console);
    }
    drawLabelAndCell(console, field);
    drawHelpLines(console, field);
    if (first) drawFormShadow(console);
    console.moveCursor(kQuestionRow, field.cellColumn);
    console.setColour(kWhite, kGreen);
    std::string answer = LineInput(console).readLine("");
    restingColour(console);
    return field.upperCase ? upperAscii(answer) : answer;
}

}  // namespace meridox
