#pragma once
// The real program run from a key script with no terminal at all: a session
// of its own (as under cron), the script fed through a pipe, standard output
// dropped and standard error kept.
#include <string>
#include <vector>

namespace meridox::test {

struct Ended {
    int status = -1;
    std::string said;  // on standard error
};

// How the script is fed to the program.
struct Feed {
    bool slowly = false;            // a byte at a time
    std::vector<std::string> args;  // the program's arguments
};

Ended runWithoutATerminal(const std::string& binary, const std::string& workdir, const std::string& script,
                          const Feed& feed = {});

}  // namespace meridox::test
