/*
 * Runs a program in a child process with a pipe as its standard input, and returns its exit status
 * with what it wrote on standard error. One thread feeds the script while the caller's thread
 * reads the error pipe to its end, and only then is the child reaped.
 */
#include "support/ScriptedProgram.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace meridox::test {

Ended runWithoutATerminal(const std::string& binary, const std::string& workdir, const std::string& script,
                          const Feed& feed) {
    std::vector<char*> argv{const_cast<char*>(binary.c_str())};
    for (const std::string& arg : feed.args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    int in[2], err[2];
    if (pipe(in) != 0 || pipe(err) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        // A new session has no controlling terminal, so the program cannot reach the one the tests
        // run in through /dev/tty.
        setsid();
        if (chdir(workdir.c_str()) != 0) _exit(126);
        dup2(in[0], 0);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(err[1], 2);
        // While the child held this write end itself, its standard input would never come to an
        // end.
        close(in[1]);
        close(err[0]);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    close(in[0]);
    // The read loop below ends only when no write end is open, this process's copy included.
    close(err[1]);
    signal(SIGPIPE, SIG_IGN);  // the program may end before the script does
    std::thread writer([&] {
        if (feed.slowly) {
            for (const char ch : script) {
                if (write(in[1], &ch, 1) != 1) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        } else if (write(in[1], script.data(), script.size()) < 0) {
            // the program is gone
        }
        close(in[1]);
    });
    Ended ended;
    char buf[512];
    for (ssize_t n; (n = read(err[0], buf, sizeof buf)) > 0;) ended.said.append(buf, static_cast<std::size_t>(n));
    close(err[0]);
    writer.join();
    int status = 0;
    waitpid(pid, &status, 0);
    // Status 126 can mean that chdir failed and 127 that execv did; a program ended by a signal
    // gives -1.
    ended.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ended;
}

}  // namespace meridox::test
