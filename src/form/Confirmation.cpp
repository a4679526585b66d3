#include "form/Confirmation.h"

#include <array>

#include "console/AsciiCase.h"
#include "console/Colours.h"
#include "console/LineInput.h"

namespace meridox {

using namespace colour;

namespace {

constexpr int kTableColumn = 11;
constexpr int kLabelColumn = 12;
constexpr int kValueColumn = 37;
constexpr int kQuestionRow = 15;
constexpr std::string_view kQuestion = "Is this information correct (Y/N)? ";

// A table line: left end, the label column's fill, the column split, the
// value column's fill and the right end.
struct TableGlyphs {
    int left;
    int labelFill;
    int split;
    int valueFill;
    int right;
};

constexpr TableGlyphs kTop{201, 205, 205, 205, 187};
constexpr TableGlyphs kTitleRow{186, 32, 32, 32, 186};
constexpr TableGlyphs kHeadingDivider{204, 205, 209, 205, 185};
constexpr TableGlyphs kDataRow{186, 32, 179, 32, 186};
constexpr TableGlyphs kRowSeparator{199, 196, 197, 196, 182};
constexpr TableGlyphs kBottom{200, 205, 207, 205, 188};

std::string tableLine(const TableGlyphs& g) {
    return byteText(g.left) + repeatByte(24, byteText(g.labelFill)) + byteText(g.split) +
           repeatByte(34, byteText(g.valueFill)) + byteText(g.right);
}

struct Entry {
    int row;
    std::string_view label;
};

constexpr std::array<Entry, 5> kEntries{{
    {4, " BAT File Name          "},
    {6, " Path to Game .EXE File "},
    {8, " Path to BBS Program    "},
    {10, " Game .EXE File Name    "},
    {12, " Configuration File Name"},
}};

void writeLine(TextConsole& console, int row, const TableGlyphs& glyphs) {
    console.moveCursor(row, kTableColumn);
    console.printLine(tableLine(glyphs));
}

void drawTable(TextConsole& console) {
    writeLine(console, 1, kTop);
    writeLine(console, 2, kTitleRow);
    writeLine(console, 3, kHeadingDivider);
    for (const auto& entry : kEntries) {
        writeLine(console, entry.row, kDataRow);
        writeLine(console, entry.row + 1, kRowSeparator);
    }
    writeLine(console, 13, kBottom);
}

void drawTitleBand(TextConsole& console) {
    const std::string side = repeatByte(23, " ");
    console.moveCursor(2, 12);
    console.setColour(kWhite, kMagenta);
    console.printText(side);
    console.printText("BAT FILE INFO");
    console.printLine(side);
    console.setColour(kCyan, kBlack);
}

void drawLabels(TextConsole& console) {
    for (const auto& entry : kEntries) {
        console.moveCursor(entry.row, kLabelColumn);
        console.setColour(kWhite, kBlue);
        console.printLine(entry.label);
        console.setColour(kCyan, kBlack);
    }
}

void drawValues(TextConsole& console, const SetupAnswers& answers) {
    const std::array<std::string, 5> values{
        answers.batchName, answers.doorPath, answers.boardPath, answers.exeName + ".EXE", answers.cfgName + ".CFG",
    };
    for (std::size_t i = 0; i < kEntries.size(); ++i) {
        console.moveCursor(kEntries[i].row, kValueColumn);
        console.setColour(kWhite, kGreen);
        console.printLine(padInfoValue(values[i]));
        console.setColour(kCyan, kBlack);
    }
}

std::string askCorrect(TextConsole& console) {
    console.moveCursor(kQuestionRow, kLabelColumn);
    console.setColour(kCyan, kBlack);
    return upperAscii(LineInput(console).readLine(kQuestion));
}

}  // namespace

bool confirmDoorSettings(TextConsole& console, SetupAnswers& answers) {
    console.setColour(kLightGrey, kBlack);
    console.clearScreen();
    drawTable(console);
    drawTitleBand(console);
    drawLabels(console);
    answers.batchName += ".BAT";
    drawValues(console, answers);
    for (;;) {
        const std::string answer = askCorrect(console);
        if (answer == "Y") return true;
        if (answer == "N") return false;
        console.soundBell();
        console.moveCursor(kQuestionRow, 1);
        console.printLine(repeatByte(79, " "));
    }
}

std::string padInfoValue(std::string_view text) {
    if (text.size() >= 32) return std::string(text);
    std::string widened(1, ' ');
    widened.append(text);
    widened.append(32 - text.size(), ' ');
    widened += ' ';
    return widened;
}

}  // namespace meridox
