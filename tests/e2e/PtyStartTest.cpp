// The environment a program started in a pseudo-terminal gets: env(1),
// started as the sessions start the program, lists it into a file.
#include "support/PtyStart.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "support/FileBytes.h"
#include "support/RunDirectory.h"

namespace meridox {
namespace {

using Lines = std::vector<std::string>;

// The starter's own variables, set for the test and taken away after it.
class PtyStartEnvironment : public ::testing::Test {
protected:
    PtyStartEnvironment() {
        // These go into the test's own environment, which is what the child's is made from.
        setenv("MERIDOX_PTY_KEPT", "1", 1);
        setenv("MERIDOX_PTY_DROPPED", "1", 1);
        setenv("MERIDOX_PTY_REPLACED", "old", 1);
    }
    ~PtyStartEnvironment() override {
        for (const char* name : {"MERIDOX_PTY_KEPT", "MERIDOX_PTY_DROPPED", "MERIDOX_PTY_REPLACED"}) unsetenv(name);
    }

    // The child's MERIDOX_PTY_ and TERM variables, sorted.
    Lines childVariables(const std::vector<std::string>& changes) const {
        test::PtyStart start;
        start.argv = {"/usr/bin/env"};
        // The listing goes to a file, so it is read back without the terminal's handling of output
        // in between.
        start.stdoutPath = dir.beside("env");
        start.environment = changes;
        const test::PtyChildProcess child = test::startInPty(start);
        int status = 0;
        // Waiting for the exit first means the file is complete when it is read. The master stays
        // open until then, as closing it would hang up the terminal under a running child.
        waitpid(child.pid, &status, 0);
        close(child.master);
        // An ASSERT can't be used here, since it needs a function returning void.
        EXPECT_EQ(test::exitCodeOf(status), 0);
        Lines found;
        std::istringstream lines(test::readBytes(dir.beside("env")));
        for (std::string line; std::getline(lines, line);) {
            // The rest of the environment differs between machines. The "=" keeps out longer names
            // that begin with TERM.
            if (line.starts_with("MERIDOX_PTY_") || line.starts_with("TERM=")) found.push_back(line);
        }
        // env lists variables in no promised order, so both sides are compared sorted.
        std::sort(found.begin(), found.end());
        return found;
    }

    test::RunDirectory dir{"ptystart"};
};

TEST_F(PtyStartEnvironment, TheChangesAreMadeToTheStartersEnvironmentAndEachNamesLastOneHolds) {
    // "NAME=value" sets a variable and a bare "NAME" leaves it out; the last change to a name
    // counts. In the third case ADDED goes from a to b, REPLACED is set and then left out, and
    // DROPPED is left out and then set again. The last case still expects DROPPED=1, so changes
    // made for one child must not reach the starter's own environment.
    const struct {
        const char* what;
        std::vector<std::string> changes;
        Lines variables;
    } cases[] = {
        {"no change: TERM as an xterm's",
         {},
         {"MERIDOX_PTY_DROPPED=1", "MERIDOX_PTY_KEPT=1", "MERIDOX_PTY_REPLACED=old", "TERM=xterm-256color"}},
        {"set, replaced and left out",
         {"MERIDOX_PTY_DROPPED", "MERIDOX_PTY_REPLACED=new", "MERIDOX_PTY_ADDED=a", "TERM=vt100"},
         {"MERIDOX_PTY_ADDED=a", "MERIDOX_PTY_KEPT=1", "MERIDOX_PTY_REPLACED=new", "TERM=vt100"}},
        {"a name changed twice",
         {"MERIDOX_PTY_ADDED=a", "MERIDOX_PTY_ADDED=b", "MERIDOX_PTY_REPLACED=x", "MERIDOX_PTY_REPLACED",
          "MERIDOX_PTY_DROPPED", "MERIDOX_PTY_DROPPED=again"},
         {"MERIDOX_PTY_ADDED=b", "MERIDOX_PTY_DROPPED=again", "MERIDOX_PTY_KEPT=1", "TERM=xterm-256color"}},
        {"TERM left out", {"TERM"}, {"MERIDOX_PTY_DROPPED=1", "MERIDOX_PTY_KEPT=1", "MERIDOX_PTY_REPLACED=old"}},
    };
    for (const auto& c : cases) EXPECT_EQ(childVariables(c.changes), c.variables) << c.what;
}

}  // namespace
}  // namespace meridox
