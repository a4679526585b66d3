/*
 * Shows the collected answers in a framed table and loops until the user accepts them. The outer
 * loop runs the question form and then the table; an N sends control back to the form, which
 * writes into the same answers object. The table is drawn in layers, the frame first, then the
 * title, labels and values printed into the cells it lays out.
 */
#include "form/Confirmation.h"

#include <array>

#include "dos/AsciiCase.h"
#include "console/Colours.h"
#include "lineinput/LineInput.h"
#include "form/DoorQuestions.h"
#include "screens/ScreenKit.h"

namespace meridox {

using namespace colour;

namespace {

constexpr int kTableColumn = 11;
// The frame's left edge is column 11, so labels fill 12-35, the divider is 36 and values fill
// 37-70.
constexpr int kLabelColumn = 12;
constexpr int kValueColumn = 37;
constexpr int kQuestionRow = 15;
constexpr std::string_view kQuestion = "Is this information correct (Y/N)? ";

struct Entry {
    int row;
    std::string_view label;
};

// Rows 4 to 12 in steps of two are the kColumns rows of kTable. The order must match the values
// array in drawValues, which is paired with this one by index.
constexpr std::array<Entry, 5> kEntries{{
    {4, " BAT File Name          "},
    {6, " Path to Game .EXE File "},
    {8, " Path to BBS Program    "},
    {10, " Game .EXE File Name    "},
    {12, " Configuration File Name"},
}};

// The table's frame, rows 1-13 from column 11: the title band over a label
// column of 24 and a value column of 34, one row of each for every entry.
constexpr std::array<FrameRow, 13> kTable{
    frame::kTop,     frame::kOpen, frame::kDivider,
    frame::kColumns, frame::kRule,    // batch name
    frame::kColumns, frame::kRule,    // door path
    frame::kColumns, frame::kRule,    // board path
    frame::kColumns, frame::kRule,    // executable
    frame::kColumns, frame::kBottom,  // configuration file
};

void drawTable(TextConsole& console) { drawFrame(console, 1, kTableColumn, kTable, {24, 34}); }

void drawLabels(TextConsole& console) {
    for (const auto& entry : kEntries) {
        console.moveCursor(entry.row, kLabelColumn);
        console.setColour(kWhite, kBlue);
        console.printLine(entry.label);
        console.setColour(kCyan, kBlack);
    }
}

void drawValues(TextConsole& console, const SetupAnswers& answers) {
    // .EXE and .CFG are joined on for display only; batchName already carries its .BAT from
    // confirmDoorSettings.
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
    return upperAscii(readAnswer(console, kQuestion, "Is this information correct (Y/N)?"));
}

}  // namespace

bool confirmDoorSettings(TextConsole& console, SetupAnswers& answers) {
    console.setColour(kLightGrey, kBlack);
    console.clearScreen();
    drawTable(console);
    drawTitleBand(console, 2, 12, 23, "BAT FILE INFO", kWhite, kMagenta);
    console.setColour(kCyan, kBlack);
    drawLabels(console);
    // Changes the caller's answers, so the suffix stays after a Y. After an N the form assigns
    // batchName afresh, which keeps it from doubling.
    answers.batchName += ".BAT";
    drawValues(console, answers);
    for (;;) {
        const std::string answer = askCorrect(console);
        if (answer == "Y") return true;
        if (answer == "N") return false;
        console.soundBell();
        // Blanks the rejected question and answer, columns 1-79, before askCorrect prints the
        // question again.
        console.moveCursor(kQuestionRow, 1);
        console.printLine(repeatByte(79, " "));
    }
}

void askUntilConfirmed(TextConsole& console, SetupAnswers& answers) {
    do {
        askDoorSettings(console, answers);
    } while (!confirmDoorSettings(console, answers));
}

std::string padInfoValue(std::string_view text) {
    if (text.size() >= 32) return std::string(text);
    std::string widened(1, ' ');
    widened.append(text);
    // QX.EXE, 6 characters, comes out as 1 + 6 + 26 + 1 = 34, the full value column.
    widened.append(32 - text.size(), ' ');
    widened += ' ';
    return widened;
}

}  // namespace meridox
