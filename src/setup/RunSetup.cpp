/*
 * Runs the screens in order and turns the ways a run can end into an exit status. One console and
 * one record of answers serve the whole run.
 */
#include "setup/RunSetup.h"

#include "console/RunEnd.h"
#include "dos/RunError.h"
#include "form/Confirmation.h"
#include "screens/BoardTypeMenu.h"
#include "screens/ClosingScreens.h"
#include "screens/OpeningScreens.h"
#include "setup/BatchWriter.h"
#include "answers/SetupAnswers.h"

namespace meridox {

int runSetup(TextConsole& console, FileHost& files, SetupAnswers& answers) {
    showSplashScreen(console);
    showTitleScreen(console);
    chooseBoardType(console, answers);
    askUntilConfirmed(console, answers);
    // Must follow the questions, whose answers it turns into the file, and precede the completion
    // note, which prompts on the screen it leaves up.
    writeBatchFile(console, answers, files);
    showCompletionNote(console, answers);
    showFarewellScreen(console);
    return endRun(console);
}

namespace {

// Two levels are needed because a catch does not cover its sibling handlers: a HostEnded raised
// while an error report or break sequence is running still reaches the outer one.
int runToItsEnd(TextConsole& console, FileHost& files, SetupAnswers& answers) {
    try {
        try {
            return runSetup(console, files, answers);
        } catch (const RunError& error) {
            return reportRunError(console, error);
        } catch (const BreakRequested&) {
            return runBreakSequence(console);
        }
    } catch (const HostEnded& ended) {
        // The terminal is gone or a signal ended the run: no prompt, no key.
        return ended.status;
    }
}

}  // namespace

int runProgram(ConsoleHost& host, FileHost& files, SetupAnswers* answersOut) {
    TextConsole console(host);
    // Declared outside the try so that the handler can still copy what was answered before the
    // input ran out.
    SetupAnswers answers;
    try {
        const int status = runToItsEnd(console, files, answers);
        if (answersOut != nullptr) *answersOut = answers;
        return status;
    } catch (const InputEnded&) {
        // A key script ran out at a question: the entry says which.
        if (answersOut != nullptr) *answersOut = answers;
        throw;
    }
}

}  // namespace meridox
