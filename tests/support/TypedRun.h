#pragma once
// Typing a run into the real program in a pseudo-terminal, as an operator
// would: each answer once its question stands on the screen.
#include <string>
#include <string_view>

#include "support/PtySession.h"
#include "support/TypicalRun.h"

namespace meridox::test {

// The lines typed, the typical run's unless changed.
struct TypedRun {
    std::string menu = typical::kMenuChoice;
    std::string batchName = typical::kBatchName;
    std::string doorPath = typical::kDoorPath;
    std::string boardPath = typical::kBoardPath;
    std::string multiNode = typical::kMultiNode;
    std::string nodeCount = typical::kNodeCount;  // typed only after y
    std::string exeName = typical::kExeName;
    std::string cfgName = typical::kCfgName;
};

// From the splash screen to the Y typed at the confirmation. False when a
// screen did not come in time; *why then says which, with the screen.
bool typeUpToTheConfirmation(PtySession& session, const TypedRun& run, std::string* why);

// From the file-creation screen to the end: a key under it, under the
// completion note and under the farewell screen, each once its screen
// stands. False when a screen did not come in time.
bool typeThroughTheClosingScreens(PtySession& session, std::string* why);

// Waits for the form's question with this label, the cursor in its cell,
// then types the answer and Enter.
bool answerQuestion(PtySession& session, std::string_view label, int cellColumn, std::string_view typed,
                    std::string* why);

}  // namespace meridox::test
