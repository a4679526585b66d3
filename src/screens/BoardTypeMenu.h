#pragma once
#include "console/TextConsole.h"
#include "answers/SetupAnswers.h"

namespace meridox {

// The framed BBS CONFIGURATION menu: reads choices until one is 1, 2 or 3
// and stores the board version ("1" for choice 1, "2" for 2 and 3). Anything
// else rings the bell and draws the menu again from a cleared screen.
// Leaves light red on black in force.
void chooseBoardType(TextConsole& console, SetupAnswers& answers);

}  // namespace meridox
