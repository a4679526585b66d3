#pragma once
// Starting a program in a pseudo-terminal of its own, as the end-to-end
// tests' session and the benchmark both do: the terminal becomes the
// program's controlling terminal and standard streams, TERM is
// xterm-256color, and the program starts with the signal dispositions and
// mask of a fresh process whatever its starter has set.
#include <sys/types.h>
#include <termios.h>

#include <optional>
#include <string>
#include <vector>

namespace meridox::test {

struct PtyStart {
    std::vector<std::string> argv;  // argv[0]: the path of the program
    int rows = 25;
    int cols = 80;
    std::string workdir;         // where the program runs; empty: here
    std::string stdoutPath;      // when set, standard output goes to this file
    std::string stderrPath;      // when set, standard error goes to this file
    bool stdinFromNull = false;  // standard input from /dev/null instead of the terminal
    std::string stdinPath;       // when set, standard input comes from this file
    bool holdTerminal = false;   // the starter keeps the terminal's slave side open too
    // Changes to the environment, after TERM=xterm-256color: NAME=value sets
    // NAME (TERM too), NAME alone leaves it out; a name's last change holds.
    std::vector<std::string> environment;
};

struct PtyChildProcess {
    int master = -1;     // the terminal's master side, for the starter to read and write
    pid_t pid = -1;
    termios modes{};     // the terminal's modes before the program started
    int slave = -1;      // the slave side, when the starter holds it (else closed)
};

// Throws std::runtime_error when the terminal or the process cannot be
// made. A program that cannot be started ends with status 127, one whose
// redirections or directory fail with 126.
PtyChildProcess startInPty(const PtyStart& start);

// The exit code from a waitpid(2) status, or minus the signal number when a
// signal ended the process; nullopt for a status that is neither.
std::optional<int> exitCodeOf(int waitStatus);

// Kills the process with SIGKILL and reaps it.
void killAndReap(pid_t pid);

}  // namespace meridox::test
