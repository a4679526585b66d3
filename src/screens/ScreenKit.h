#pragma once
// Drawing pieces the fixed screens share.
#include <string>
#include <string_view>

#include "console/TextConsole.h"

namespace meridox {

// The text with enough leading blanks to centre it on an 80-column row;
// a half goes to the even neighbour. 79 bytes or more come back unchanged.
std::string centerText(std::string_view text);

// Takes exactly one key; a key already typed ends the wait at once.
void waitForAnyKey(TextConsole& console);

// "Press any key to continue..." blinking white on blue on row 22, then a key.
// Leaves cyan on black in force.
void pressAnyKeyBlinking(TextConsole& console);

// The same prompt in four coloured pieces on row 22, then a key.
// Leaves light blue on black in force.
void pressAnyKeyColoured(TextConsole& console);

// The goblet logo in light blue on black on rows 5-16, which stays in force.
void drawGobletLogo(TextConsole& console);

}  // namespace meridox
