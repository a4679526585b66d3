/*
 * Runs DOSBox as a child process and waits for it against a deadline. The child changes directory,
 * sets its environment and redirects its output before it becomes DOSBox, so the test's own
 * process keeps its settings.
 */
#include "support/DosboxRun.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace meridox::test {

bool haveDosbox() { return access(kDosbox, X_OK) == 0; }

PtyOptions withTheConfiguration(const RunDirectory& dir) {
    PtyOptions o;
    o.workdir = dir.path();
    o.stderrPath = dir.beside("stderr");
    o.args = {"--dosbox", "dosbox.conf"};
    return o;
}

int runDosbox(const std::string& workdir, const std::string& config, const std::string& home, int seconds,
              const std::vector<std::string>& commands) {
    const pid_t pid = fork();
    if (pid == 0) {
        // The child leaves only through execv or _exit, so it never runs on into the test runner's
        // code. Status 126 means the set-up failed, 127 that DOSBox could not be started.
        if (chdir(workdir.c_str()) != 0) _exit(126);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("HOME", home.c_str(), 1);
        const std::string log = home + "/dosbox.log";
        if (freopen(log.c_str(), "w", stdout) == nullptr || freopen(log.c_str(), "a", stderr) == nullptr) _exit(126);
        std::vector<const char*> argv{kDosbox, "-conf", config.c_str(), "-noconsole"};
        for (const std::string& command : commands) {
            argv.push_back("-c");
            argv.push_back(command.c_str());
        }
        argv.push_back(nullptr);
        execv(kDosbox, const_cast<char* const*>(argv.data()));
        _exit(127);
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    // With WNOHANG waitpid returns 0 while the child still runs, so the deadline is checked about
    // every 20 ms.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            kill(pid, SIGKILL);
            // Collects the killed child, which would otherwise stay as a zombie.
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace meridox::test
