#pragma once
// The BAT FILE INFO table of the answers, and the question whether they are
// correct.
#include <string>
#include <string_view>

#include "console/TextConsole.h"
#include "setup/answers/SetupAnswers.h"

namespace meridox {

// Appends ".BAT" to batchName, shows the table and asks until the answer is
// Y (true) or N (false). Leaves cyan on black in force.
bool confirmDoorSettings(TextConsole& console, SetupAnswers& answers);

// A value for the table's value column: below 32 characters, one blank, the
// text and blanks up to 34 characters; from 32 on, the text unchanged.
std::string padInfoValue(std::string_view text);

}  // namespace meridox
