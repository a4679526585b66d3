#pragma once
#include "console/ConsoleHost.h"
#include "console/FileHost.h"
#include "console/TextConsole.h"

namespace meridox {

// One run, screen after screen in their fixed order; returns the exit status
// of the normal end.
int runSetup(TextConsole& console, FileHost& files);

// The program's entry: a run on the given hosts, with the report of a fatal
// run-time error and the break handled here and nowhere else. Returns the
// exit status: 0 completed, 1 after an error report, 130 after a break, or
// the status a host ending carries.
int runProgram(ConsoleHost& console, FileHost& files);

}  // namespace meridox
