#pragma once
// The BAT FILE INFO table of the answers, and the question whether they are
// correct.
#include <string>
#include <string_view>

#include "console/TextConsole.h"
#include "answers/SetupAnswers.h"

namespace meridox {

// Appends ".BAT" to batchName, shows the table and asks until the answer is
// Y (true) or N (false). Leaves cyan on black in force.
bool confirmDoorSettings(TextConsole& console, SetupAnswers& answers);

// The form and then its confirmation until the answers are confirmed: an N
// runs the whole form again from its first question. The board type, and a
// node count the later pass does not ask for, stay as they were.
void askUntilConfirmed(TextConsole& console, SetupAnswers& answers);

// A value for the table's value column: below 32 characters, one blank, the
// text and blanks up to 34 characters; from 32 on, the text unchanged.
std::string padInfoValue(std::string_view text);

}  // namespace meridox
