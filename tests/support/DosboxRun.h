#pragma once
// DOSBox 0.74 run headless on a configuration, to see what DOS does with a
// written file: no window, no sound, its home (where it would keep a
// configuration of its own) a scratch directory, its output in
// home/dosbox.log.
#include <string>
#include <vector>

#include "support/PtySession.h"
#include "support/RunDirectory.h"

namespace meridox::test {

inline constexpr const char* kDosbox = "/usr/bin/dosbox";

// A configuration's head for a run with no window and no sound, up to its
// [autoexec] section, which the test's lines follow.
inline const std::string kHeadlessAutoexec = "[sdl]\noutput=surface\n[mixer]\nnosound=true\n[autoexec]\n";

// The program started in the run directory with its dosbox.conf as the
// drive map, its notes into "stderr" beside it.
PtyOptions withTheConfiguration(const RunDirectory& dir);

bool haveDosbox();

// The exit status, or -1 when it did not end within the seconds given
// (then it is killed: DOSBox in an endless batch loop does not heed
// SIGTERM). The commands are run after the configuration's [autoexec] (-c).
int runDosbox(const std::string& workdir, const std::string& config, const std::string& home, int seconds = 60,
              const std::vector<std::string>& commands = {});

}  // namespace meridox::test
