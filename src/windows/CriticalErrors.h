#pragma once
// The process's error mode: a drive with no disk in it (an empty floppy or
// card reader) fails the call that touches it with "not ready" instead of
// stopping the run with the system's "No Disk" dialog.

namespace meridox {

// Sets SEM_FAILCRITICALERRORS, keeping every flag already set. Called once,
// at the start of the program.
void failCriticalErrorsQuietly();

}  // namespace meridox
