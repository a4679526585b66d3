#pragma once
// The screens that close a run: the file-creation screen while the batch
// file is written, and the two after it.
#include "console/TextConsole.h"
#include "answers/SetupAnswers.h"

namespace meridox {

// On a cleared screen: CREATING and the batch name on row 10, "One moment
// please" on row 12. No key is taken; the cursor is left at column 1 of
// row 13 and light green on black in force.
void drawCreationScreen(TextConsole& console, const SetupAnswers& answers);

// The coloured key prompt below the file-creation screen and its key, then
// the note naming the batch file, and a second key.
void showCompletionNote(TextConsole& console, const SetupAnswers& answers);

// The goblet logo with the maker's thanks and a key; ends on a cleared screen.
void showFarewellScreen(TextConsole& console);

}  // namespace meridox
