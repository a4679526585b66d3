#pragma once
// The ways a run ends: the normal end, the report of a fatal run-time error,
// and the break. Each returns the exit status for the program's entry.
#include <chrono>

#include "console/ExitStatus.h"
#include "console/TextConsole.h"
#include "dos/RunError.h"

namespace meridox {

// How long the end sequence waits before it empties the type-ahead, so that
// keys typed just as the run failed do not answer its prompt.
inline constexpr std::chrono::milliseconds kEndPause{300};

// The normal end: the console is shown as it stands, the cursor visible again.
int endRun(TextConsole& console);

// The report row after CR LF, then the end sequence.
int reportRunError(TextConsole& console, const RunError& error);

// "*Break*" right after the typed line, then the end sequence.
int runBreakSequence(TextConsole& console);

// The prompt "Hit any key to return to system" and its key, when standard
// input and output are both the terminal; then the console is restored.
void endSequence(TextConsole& console);

}  // namespace meridox
