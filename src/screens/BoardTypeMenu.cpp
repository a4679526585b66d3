/*
 * Asks which bulletin board program is in use and stores the reply in the setup answers. Each
 * round draws the whole menu, reads a line at the prompt and compares it with the table that also
 * supplied the numbers and labels on screen. Only a match writes to the answers and returns;
 * anything else sounds the bell and starts over.
 */
#include "screens/BoardTypeMenu.h"

#include <array>
#include <string>
#include <string_view>

#include "console/Colours.h"
#include "lineinput/LineInput.h"
#include "screens/ScreenKit.h"

namespace meridox {

using namespace colour;

namespace {

constexpr int kFrameCol = 22;
// The rows in kChoices depend on this: choice 1 is the fourth frame row, so 8 + 3 = 11, and the
// rules between put the others at 13 and 15.
constexpr int kFrameTop = 8;

// Nine rows of 36 glyphs: a title band over a table of three rows with a
// narrow number column (columns 23-25), a rule in column 26 and a wide label
// column (27-56).
constexpr std::array<FrameRow, 9> kFrame{
    frame::kTop,
    frame::kOpen,     // the title band
    frame::kDivider,
    frame::kColumns,  // choice 1
    frame::kRule,
    frame::kColumns,  // choice 2
    frame::kRule,
    frame::kColumns,  // choice 3
    frame::kBottom,
};

// The number is both drawn and matched. Choices 2 and 3 share board version "2", so only the
// stored number tells them apart.
struct Choice {
    int row;
    std::string_view number;
    std::string_view label;
    std::string_view boardVersion;
};

// Tested in this order against the whole answer.
const std::array<Choice, 3> kChoices{{
    {11, "1", "Wildcat Version 1.xx or 2.xx", "1"},
    {13, "2", "Wildcat Version 3.xx", "2"},
    {15, "3", "Other BBS Than Wildcat", "2"},
}};

constexpr int kNumberCol = 24;
constexpr int kLabelCol = 28;
constexpr int kPromptRow = 18;
constexpr int kPromptCol = 30;
// Just past the prompt: its 19 characters, the trailing space included, start at column 30, and 30
// + 19 = 49.
constexpr int kAnswerCol = 49;

void drawMenu(TextConsole& console) {
    console.clearScreen();
    console.setColour(kBlue, kBlack);
    // Column widths 3 and 30, with the rule and two sides, make up the 36 glyphs.
    drawFrame(console, kFrameTop, kFrameCol, kFrame, {3, 30});
    console.setColour(kLightGreen, kBlack);
    console.moveCursor(9, 32);
    console.printLine("BBS CONFIGURATION");
    console.setColour(kLightRed, kBlack);
    for (const auto& choice : kChoices) {
        console.moveCursor(choice.row, kNumberCol);
        console.printLine(choice.number);
    }
    console.setColour(kLightCyan, kBlack);
    for (const auto& choice : kChoices) {
        console.moveCursor(choice.row, kLabelCol);
        console.printLine(choice.label);
    }
    console.moveCursor(kPromptRow, kPromptCol);
    console.setColour(kWhite, kBlack);
    console.printLine("Enter Your Choice: ");
}

std::string readChoice(TextConsole& console) {
    console.moveCursor(kPromptRow, kAnswerCol);
    console.setColour(kLightRed, kBlack);
    return readAnswer(console, "", "Enter Your Choice:");
}

}  // namespace

void chooseBoardType(TextConsole& console, SetupAnswers& answers) {
    for (;;) {
        drawMenu(console);
        const std::string answer = readChoice(console);
        for (const auto& choice : kChoices) {
            // The comparison is exact, so an empty answer or "12" selects nothing.
            if (answer == choice.number) {
                answers.boardVersion = std::string(choice.boardVersion);
                answers.boardChoice = std::string(choice.number);
                return;
            }
        }
        console.soundBell();
    }
}

}  // namespace meridox
