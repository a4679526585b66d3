/*
 * Plays an operator at the real program through a pseudo-terminal, from the splash screen to the
 * exit. Each step waits until the expected screen is shown and only then types, so the functions
 * must be called in screen order, as typeAWholeRun does. The first wait that fails stops the run,
 * and why, if given, then says what was missing and holds a dump of the screen.
 */
#include "support/TypedRun.h"

namespace meridox::test {
namespace {

// Returns false in every case, so a caller can report and give up in one statement.
bool failed(const PtySession& session, std::string_view waitingFor, std::string* why) {
    if (why != nullptr) *why = "no " + std::string(waitingFor) + "\n" + session.screen().dump();
    return false;
}

}  // namespace

bool answerQuestion(PtySession& session, std::string_view label, int cellColumn, std::string_view typed,
                    std::string* why) {
    // The label must stand at row 5, column 12, and the cursor must be in the answer's first cell.
    // For \"BAT File name:\" the 14 characters fill columns 12 to 25, a blank follows, and the
    // cursor waits at 27.
    const bool shown = session.waitFor([&](const VtermScreen& s) {
        return s.text(5, 12, static_cast<int>(label.size())) == label && s.cursorRow() == 5 &&
               s.cursorCol() == cellColumn;
    });
    if (!shown) return failed(session, label, why);
    session.type(typed);
    session.type("\r");
    return true;
}

// Leaves the menu on the screen with its choice not yet typed. Each key is sent only after the
// text of its own screen has appeared.
bool walkToTheMenu(PtySession& session, std::string* why) {
    if (!session.waitForText("Quorvex Systems International")) return failed(session, "splash screen", why);
    session.type(" ");
    if (!session.waitForText("Used to create generic door program .BAT files.")) return failed(session, "title", why);
    session.type(" ");
    if (!session.waitForText("Wildcat Version 3.xx")) return failed(session, "menu", why);
    return true;
}

bool typeUpToTheConfirmation(PtySession& session, const TypedRun& run, std::string* why) {
    if (!walkToTheMenu(session, why)) return false;
    session.type(run.menu + "\r");
    // Types several answers to one question, waiting for the same label and cursor cell before
    // each of them, as a refused answer brings the question back.
    const auto each = [&](std::string_view label, int cellColumn, const std::vector<std::string>& lines) {
        for (const auto& line : lines) {
            if (!answerQuestion(session, label, cellColumn, line, why)) return false;
        }
        return true;
    };
    // The && chain keeps the form's order and stops at the first question that does not appear, so
    // why describes that one and no later wait overwrites it. The node count is skipped, and
    // counts as answered, when the run does not ask for it.
    const bool answered = answerQuestion(session, "BAT File name:", 27, run.batchName, why) &&
                          answerQuestion(session, "Enter path to game .EXE file:", 42, run.doorPath, why) &&
                          answerQuestion(session, "Enter path to BBS program:", 39, run.boardPath, why) &&
                          each("Is this BBS Multi-Node:", 36, run.multiNode) &&
                          (!run.asksNodeCount() || each("Enter number of nodes:", 35, run.nodeCount)) &&
                          answerQuestion(session, "Enter the .EXE file name:", 38, run.exeName, why) &&
                          answerQuestion(session, "Enter the .CFG file name:", 38, run.cfgName, why);
    if (!answered) return false;
    // The question written whole, the cursor on its row waiting for the
    // answer (its column is not looked at: on a code page 437 terminal the
    // screen reader, which reads UTF-8, may count the row's cells wrong).
    const bool table = session.waitFor([](const VtermScreen& s) {
        return s.contains("BAT FILE INFO") && s.contains("Is this information correct (Y/N)? ") &&
               s.cursorRow() == 15;
    });
    if (!table) return failed(session, "confirmation", why);
    session.type(run.confirm + "\r");
    return true;
}

bool typeThroughTheClosingScreens(PtySession& session, std::string* why) {
    // Three screens in a row end with this same prompt. Each wait below therefore also looks for a
    // text of its own screen; the prompt alone could match the one still showing and send the key
    // too early.
    const auto prompt = [](const VtermScreen& s) { return s.text(22, 1, 28) == "Press any key to continue..."; };
    const bool creation = session.waitFor([&](const VtermScreen& s) {
        return prompt(s) && s.contains("One moment please");
    });
    if (!creation) return failed(session, "file-creation screen", why);
    session.type("k");
    if (!session.waitFor([&](const VtermScreen& s) { return prompt(s) && s.contains("Set up of"); })) {
        return failed(session, "completion note", why);
    }
    session.type("k");
    if (!session.waitFor([&](const VtermScreen& s) { return prompt(s) && s.contains("QUORVEX"); })) {
        return failed(session, "farewell screen", why);
    }
    // Nothing is awaited after this key; the caller sees the program's end through waitExit.
    session.type("k");
    return true;
}

std::optional<int> typeAWholeRun(const std::string& binary, const PtyOptions& options, const TypedRun& run,
                                 std::string* why) {
    PtySession session(binary, options);
    if (!typeUpToTheConfirmation(session, run, why) || !typeThroughTheClosingScreens(session, why)) return std::nullopt;
    const std::optional<int> status = session.waitExit();
    // Only the message is wanted here: status is already empty, which tells the caller that no
    // exit was seen.
    if (!status) failed(session, "end", why);
    return status;
}

}  // namespace meridox::test
