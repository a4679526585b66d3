#include "screens/OpeningScreens.h"

#include <array>
#include <string_view>

#include "screens/ScreenKit.h"

namespace meridox {
namespace {

struct TitleLine {
    int row;
    int fg;
    std::string_view text;
};

const std::array<TitleLine, 4> kTitleLines{{
    {9, 10, "MERIDOX"},
    {11, 4, "Version 2.0"},
    {13, 9, "File Set-up Program for Wildcat and Other BBS door programs."},
    {15, 15, "Used to create generic door program .BAT files."},
}};

}  // namespace

void showSplashScreen(TextConsole& console) {
    console.clearScreen();
    drawGobletLogo(console);
    console.setColour(15, 0);
    console.moveCursor(18, 1);
    console.printLine(centerText("Quorvex Systems International, Inc. Presents..."));
    pressAnyKeyBlinking(console);
}

void showTitleScreen(TextConsole& console) {
    console.clearScreen();
    for (const auto& line : kTitleLines) {
        console.setColour(line.fg, 0);
        console.moveCursor(line.row, 1);
        console.printLine(centerText(line.text));
    }
    pressAnyKeyColoured(console);
}

}  // namespace meridox
