/*
 * Shows the two screens that open a run, each cleared first and held until a key is taken.
 */
#include "screens/OpeningScreens.h"

#include <array>
#include <string_view>

#include "console/Colours.h"
#include "screens/ScreenKit.h"

namespace meridox {

using namespace colour;

namespace {

struct TitleLine {
    int row;
    int fg;
    std::string_view text;
};

const std::array<TitleLine, 4> kTitleLines{{
    {9, kLightGreen, "MERIDOX"},
    {11, kRed, "Version 2.0"},
    {13, kLightBlue, "File Set-up Program for Wildcat and Other BBS door programs."},
    {15, kWhite, "Used to create generic door program .BAT files."},
}};

}  // namespace

void showSplashScreen(TextConsole& console) {
    console.clearScreen();
    drawGobletLogo(console);
    // Set after the logo, which leaves light blue in force.
    console.setColour(kWhite, kBlack);
    console.moveCursor(18, 1);
    console.printLine(centerText("Quorvex Systems International, Inc. Presents..."));
    pressAnyKeyBlinking(console);
}

void showTitleScreen(TextConsole& console) {
    console.clearScreen();
    for (const auto& line : kTitleLines) {
        console.setColour(line.fg, kBlack);
        // Column 1 is required: centerText returns the row with its leading blanks included, so
        // any other start would push the text off centre.
        console.moveCursor(line.row, 1);
        console.printLine(centerText(line.text));
    }
    pressAnyKeyColoured(console);
}

}  // namespace meridox
