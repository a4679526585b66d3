#include "screens/BoardTypeMenu.h"

#include <array>
#include <string>
#include <string_view>

#include "console/Colours.h"
#include "console/LineInput.h"

namespace meridox {

using namespace colour;

namespace {

constexpr int kFrameCol = 22;
constexpr int kFrameTop = 8;

// Nine rows of 36 glyphs: a title band over a table of three rows with a
// narrow number column (columns 23-25), a rule in column 26 and a wide label
// column (27-56). Each row is its left glyph, 3 fill glyphs, the glyph where
// the rule crosses it, 30 fill glyphs and its right glyph.
struct FrameRow {
    unsigned char left, fill, rule, right;
};

const std::array<FrameRow, 9> kFrame{{
    {201, 205, 205, 187},  // top
    {186, 32, 32, 186},    // title band
    {204, 205, 209, 185},  // below the title
    {186, 32, 179, 186},   // choice 1
    {199, 196, 197, 182},
    {186, 32, 179, 186},   // choice 2
    {199, 196, 197, 182},
    {186, 32, 179, 186},   // choice 3
    {200, 205, 207, 188},  // bottom
}};

std::string frameText(const FrameRow& row) {
    std::string text = byteText(row.left);
    text += repeatByte(3, byteText(row.fill));
    text += byteText(row.rule);
    text += repeatByte(30, byteText(row.fill));
    text += byteText(row.right);
    return text;
}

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
constexpr int kAnswerCol = 49;

void drawMenu(TextConsole& console) {
    console.clearScreen();
    console.setColour(kBlue, kBlack);
    for (std::size_t i = 0; i < kFrame.size(); ++i) {
        console.moveCursor(kFrameTop + static_cast<int>(i), kFrameCol);
        console.printLine(frameText(kFrame[i]));
    }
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
    return LineInput(console).readLine("");
}

}  // namespace

void chooseBoardType(TextConsole& console, SetupAnswers& answers) {
    for (;;) {
        drawMenu(console);
        const std::string answer = readChoice(console);
        for (const auto& choice : kChoices) {
            if (answer == choice.number) {
                answers.boardVersion = std::string(choice.boardVersion);
                return;
            }
        }
        console.soundBell();
    }
}

}  // namespace meridox
