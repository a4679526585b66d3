#include "console/RunEnd.h"

namespace meridox {
namespace {

void restoreConsole(TextConsole& console) { console.present(CursorShape::Default); }

}  // namespace

int endRun(TextConsole& console) {
    // The batch file is closed inside its writer; no file is open here.
    restoreConsole(console);
    return kExitCompleted;
}

void endSequence(TextConsole& console) {
    // Files are closed (or their unfinished temporaries removed) as the error
    // unwinds out of the file layer, so nothing is left to write here.
    if (console.stdioIsConsole()) {
        console.plainOutput("\r\n");
        console.plainOutput("Hit any key to return to system");
        console.pause(kEndPause);
        console.discardTypeAhead();
        console.waitKey();
        console.plainOutput("\r\n");
    }
    restoreConsole(console);
}

int reportRunError(TextConsole& console, const RunError& error) {
    console.plainOutput("\r\n");
    console.plainOutput(runErrorReport(error));
    console.plainOutput("\r\n");
    endSequence(console);
    return kExitRunError;
}

int runBreakSequence(TextConsole& console) {
    console.discardTypeAhead();
    console.plainOutput("*Break*");
    endSequence(console);
    return kExitBreak;
}

}  // namespace meridox
