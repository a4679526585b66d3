/*
 * Puts fixed text at fixed rows and columns on the run's shared console, around the writing of the
 * batch file and after it. The batch name is read from the answers at the moment of drawing, so it
 * must be settled before the first of these screens. Colour is console state that outlasts a call,
 * so a screen sets its own pair again after a shared prompt or the logo has changed it.
 */
#include "screens/ClosingScreens.h"

#include <array>
#include <string_view>

#include "console/Colours.h"
#include "screens/ScreenKit.h"

namespace meridox {

using namespace colour;

namespace {

// One row of the completion note: the batch name, when the row has it,
// stands between before and after.
struct NoteRow {
    int row;
    std::string_view before;
    // When false, after is not read at all and before is the whole row.
    bool withName;
    std::string_view after;
};

const std::array<NoteRow, 3> kMoveRows{{
    {6, "Set up of ", true, " file is complete.  You must now move the"},
    {7, "file ", true, " to the same directory as Wildcat (or other BBS home"},
    {8, "directory).", false, ""},
}};

const std::array<NoteRow, 3> kOtherBoardRows{{
    {10, "Please note that if you are using a BBS OTHER THAN Wildcat, you may have", false, ""},
    {11, "to make some minor, cosmetic changes to ", true, ", in order for"},
    {12, "it to work properly with your BBS.", false, ""},
}};

constexpr int kNoteColumn = 5;

// Only the start of the row is positioned. The name and the text behind it follow from wherever
// the cursor stands, so a name of any length needs no column arithmetic.
void printNoteRow(TextConsole& console, const NoteRow& line, const SetupAnswers& answers) {
    console.moveCursor(line.row, kNoteColumn);
    if (!line.withName) {
        console.printLine(line.before);
        return;
    }
    console.printText(line.before);
    console.printText(answers.batchName);
    console.printLine(line.after);
}

}  // namespace

void drawCreationScreen(TextConsole& console, const SetupAnswers& answers) {
    console.moveCursor(10, 31);
    console.setColour(kWhite, kBlack);
    console.printLine("CREATING");
    // CREATING fills columns 31-38, so the name at 40 leaves one blank between them.
    console.moveCursor(10, 40);
    console.setColour(kLightBlue, kBlack);
    console.printLine(answers.batchName);
    console.moveCursor(12, 32);
    console.setColour(kLightGreen, kBlack);
    console.printLine("One moment please");
}

void showCompletionNote(TextConsole& console, const SetupAnswers& answers) {
    // Must come before the clear: the prompt goes under the creation screen still showing, which
    // stays up until the key.
    pressAnyKeyColoured(console);
    console.clearScreen();
    console.setColour(kLightGreen, kBlack);
    for (const auto& line : kMoveRows) printNoteRow(console, line, answers);
    console.setColour(kWhite, kBlack);
    for (const auto& line : kOtherBoardRows) printNoteRow(console, line, answers);
    pressAnyKeyColoured(console);
}

void showFarewellScreen(TextConsole& console) {
    console.clearScreen();
    drawGobletLogo(console);
    console.setColour(kWhite, kBlack);
    console.moveCursor(3, 13);
    console.printLine("Thank you for choosing a Quorvex Systems utility program!");
    console.moveCursor(18, 5);
    console.printLine("Once you've compared us to the competition...");
    console.moveCursor(19, 5);
    console.printLine("The choice becomes ");
    // Row 19 is built from three pieces, and printLine ends the line after each, so the cursor is
    // brought back. The first piece is 19 bytes with its trailing blank: 5 + 19 = 24.
    console.moveCursor(19, 24);
    console.setColour(kLightBlue, kBlack);
    console.printLine("QUORVEX");
    console.moveCursor(19, 32);
    console.setColour(kWhite, kBlack);
    console.printLine("clear!  Quorvex Systems International, Inc.!");
    pressAnyKeyBlinking(console);
    console.clearScreen();
}

}  // namespace meridox
