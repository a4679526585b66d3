#pragma once
#include "console/ConsoleHost.h"
#include "dos/FileHost.h"
#include "console/TextConsole.h"
#include "answers/SetupAnswers.h"

namespace meridox {

// One run, screen after screen in their fixed order, into the run's one
// record of answers (empty when it starts); returns the exit status of the
// normal end.
int runSetup(TextConsole& console, FileHost& files, SetupAnswers& answers);

// The program's entry: a run on the given hosts, with the report of a fatal
// run-time error and the break handled here and nowhere else. Returns the
// exit status: 0 completed, 1 after an error report, 130 after a break, or
// the status a host ending carries.
// When answersOut is given it receives the run's answers as they stood at
// its end, for the host to say what the file cannot do. A key script that
// runs out at a question ends the run with InputEnded, which the host's
// entry reports.
int runProgram(ConsoleHost& console, FileHost& files, SetupAnswers* answersOut = nullptr);

}  // namespace meridox
