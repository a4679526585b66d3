#pragma once
// The floor any program started on this machine stands on: the peak resident
// memory of /bin/true (the dynamic loader and the C library, nothing else),
// and the time a printf(1) exec takes to put a line on the pseudo-terminal
// (a fork, an exec, the loader and one write). One call is one repetition;
// nullopt when it went wrong or the program is not there.
#include <optional>
#include <string>

namespace meridox::bench {

// VmHWM of /bin/true, read as it exits (stopped there under ptrace).
std::optional<double> truePeakResidentKb();

// From the fork to the arrival of the last byte of printf's line, in ms.
std::optional<double> printfFirstFrameMs();

// The programs these are measured with, for the report.
extern const char* const kTrueProgram;
extern const char* const kPrintfProgram;

}  // namespace meridox::bench
