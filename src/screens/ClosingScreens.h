#pragma once
// The two screens that close a run which has written its batch file.
#include "console/TextConsole.h"
#include "setup/answers/SetupAnswers.h"

namespace meridox {

// The coloured key prompt below the file-creation screen and its key, then
// the note naming the batch file, and a second key.
void showCompletionNote(TextConsole& console, const SetupAnswers& answers);

// The goblet logo with the maker's thanks and a key; ends on a cleared screen.
void showFarewellScreen(TextConsole& console);

}  // namespace meridox
