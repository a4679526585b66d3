/*
 * Holds the form's questions as a table and runs them in a fixed order, storing each cleaned
 * answer in the caller's SetupAnswers. The first question calls askFormField with its flag set;
 * the later ones go through ask, which has the previous question cleared away. The yes/no and
 * node-count loops repeat their question until the answer passes.
 */
#include "form/DoorQuestions.h"

#include <string>

#include "form/AnswerText.h"
#include "form/NumericValue.h"

namespace meridox {
namespace {

// Indexes kQuestions, so both must keep the same order.
enum Question { kBatchName, kDoorPath, kBoardPath, kMultiNode, kNodeCount, kExeName, kCfgName };

// These strings must stay above kQuestions: they are built in order of definition and copied into
// the table.
const std::string kPathHelp = "Enter the full DOS drive and path specification to";
const std::string kNoExtension = "this door program.  (DO NOT INCLUDE EXTENSION)!";

// Each cell starts one blank after its label, which begins at column 12: 12 + 14 characters + 1 =
// 27 for the first. No cell runs past column 67, the end of the question row.
const std::array<FormField, 7> kQuestions{{
    {"BAT File name:", 27, 41,
     {"Enter the name of the .BAT file used to call this", "door from the BBS.  DO NOT INCLUDE THE .BAT EXTENSION!"},
     true},
    {"Enter path to game .EXE file:", 42, 26,
     {kPathHelp, "where the file QX.EXE is located.", "For example: D:\\WC30\\DOORS\\QX."},
     true},
    {"Enter path to BBS program:", 39, 29,
     {kPathHelp, "where the main BBS program is located.", "For example: D:\\WC30."},
     true},
    {"Is this BBS Multi-Node:", 36, 26,
     {"Enter [Y] if multi-node (multi-line) or [N] if", "single-line BBS."},
     true},
    {"Enter number of nodes:", 35, 27,
     {"Enter the number of nodes (lines) used by", "your multi-node BBS."},
     false},
    {"Enter the .EXE file name:", 38, 24,
     {"Enter the name of the .EXE file needed to run", kNoExtension},
     true},
    {"Enter the .CFG file name:", 38, 24,
     {"Enter the name of the .CFG file needed to run", kNoExtension},
     true},
}};

std::string ask(TextConsole& console, Question question) {
    return askFormField(console, kQuestions[question], false);
}

// Y or N; anything else rings the bell and asks again.
std::string askMultiNode(TextConsole& console) {
    for (;;) {
        std::string answer = ask(console, kMultiNode);
        // The table has this answer upper-cased, so a typed y passes too.
        if (answer == "Y" || answer == "N") return answer;
        console.soundBell();
    }
}

// Any answer whose number is not zero, kept exactly as typed.
void askNodeCount(TextConsole& console, SetupAnswers& answers) {
    for (;;) {
        answers.nodeCount = ask(console, kNodeCount);
        if (numericValue(answers.nodeCount) != 0.0) return;
        console.soundBell();
    }
}

std::string withoutProgramExtension(const std::string& answer) {
    const std::string withoutExe = stripExtension(answer, ".EXE");
    // Only one extension is cut: GAME.COM.EXE becomes GAME.COM, since .COM is tried only when .EXE
    // took nothing off.
    return withoutExe != answer ? withoutExe : stripExtension(answer, ".COM");
}

}  // namespace

const std::array<FormField, 7>& doorQuestions() { return kQuestions; }

void askDoorSettings(TextConsole& console, SetupAnswers& answers) {
    drawFormWindow(console);
    answers.batchName = stripExtension(askFormField(console, kQuestions[kBatchName], true), ".BAT");
    answers.doorPath = ask(console, kDoorPath);
    answers.boardPath = ask(console, kBoardPath);
    answers.multiNode = askMultiNode(console);
    if (answers.multiNode == "Y") askNodeCount(console, answers);
    answers.exeName = withoutProgramExtension(ask(console, kExeName));
    answers.cfgName = stripExtension(ask(console, kCfgName), ".CFG");
}

}  // namespace meridox
