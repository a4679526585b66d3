#pragma once
// Typing a run into the real program in a pseudo-terminal, as an operator
// would: each answer once its question stands on the screen.
#include <optional>
#include <string>
#include <string_view>

#include "support/PtySession.h"
#include "support/TypedLines.h"

namespace meridox::test {

using TypedRun = TypedLines;

// From the splash screen to the BBS type menu: a key under the splash
// screen and one under the title, each once its screen stands, then the
// menu waited for. False when a screen did not come in time; *why then says
// which, with the screen.
bool walkToTheMenu(PtySession& session, std::string* why);

// From the splash screen to the confirmation's answer. False when a
// screen did not come in time; *why then says which, with the screen.
bool typeUpToTheConfirmation(PtySession& session, const TypedRun& run, std::string* why);

// From the file-creation screen to the end: a key under it, under the
// completion note and under the farewell screen, each once its screen
// stands. False when a screen did not come in time.
bool typeThroughTheClosingScreens(PtySession& session, std::string* why);

// The program started in a pseudo-terminal with these options and the run
// typed into it whole: from the splash screen through the closing screens,
// then its end waited for. Its exit status; nullopt when a screen did not
// come in time or the program did not end, *why then saying which, with the
// screen.
std::optional<int> typeAWholeRun(const std::string& binary, const PtyOptions& options, const TypedRun& run,
                                 std::string* why);

// Waits for the form's question with this label, the cursor in its cell,
// then types the answer and Enter.
bool answerQuestion(PtySession& session, std::string_view label, int cellColumn, std::string_view typed,
                    std::string* why);

}  // namespace meridox::test
