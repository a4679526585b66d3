#include "support/PtyStart.h"

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

extern char** environ;

namespace meridox::test {
namespace {

std::string nameOf(std::string_view entry) { return std::string(entry.substr(0, entry.find('='))); }

// The starter's environment without the names changed, then each name's
// last change where it sets a value.
std::vector<std::string> childEnvironment(const std::vector<std::string>& changes) {
    std::vector<std::string> all{"TERM=xterm-256color"};
    all.insert(all.end(), changes.begin(), changes.end());
    std::unordered_map<std::string, std::size_t> lastChange;  // a name, the place of its last change
    for (std::size_t i = 0; i < all.size(); ++i) lastChange[nameOf(all[i])] = i;
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        if (!lastChange.contains(nameOf(*e))) env.emplace_back(*e);
    }
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (lastChange.at(nameOf(all[i])) == i && all[i].find('=') != std::string::npos) env.push_back(all[i]);
    }
    return env;
}

std::vector<char*> pointersTo(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (auto& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// Opens the file as the descriptor `target` in the child; false on failure.
bool redirect(const char* path, int flags, int target) {
    const int fd = open(path, flags, 0644);
    if (fd < 0 || dup2(fd, target) < 0) return false;
    close(fd);
    return true;
}

// In the child, between fork and exec: the terminal becomes its controlling
// terminal and its standard streams, then the redirections are applied.
[[noreturn]] void startChild(int master, int slave, const PtyStart& start, char* const* argv, char* const* envp) {
    close(master);
    if (login_tty(slave) != 0) _exit(126);
    for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGCONT, SIGWINCH, SIGPIPE, SIGTTOU, SIGTTIN}) {
        signal(sig, SIG_DFL);
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (!start.workdir.empty() && chdir(start.workdir.c_str()) != 0) _exit(126);
    if (!start.stdoutPath.empty() && !redirect(start.stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 1)) _exit(126);
    if (!start.stderrPath.empty() && !redirect(start.stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 2)) _exit(126);
    if (start.stdinFromNull && !redirect("/dev/null", O_RDONLY, 0)) _exit(126);
    if (!start.stdinPath.empty() && !redirect(start.stdinPath.c_str(), O_RDONLY, 0)) _exit(126);
    execve(argv[0], argv, envp);
    _exit(127);
}

}  // namespace

PtyChildProcess startInPty(const PtyStart& start) {
    if (start.argv.empty()) throw std::invalid_argument("startInPty: no program");
    // Everything the child needs is made before the fork: it only calls
    // what is safe there.
    std::vector<std::string> env = childEnvironment(start.environment);
    std::vector<char*> envp = pointersTo(env);
    std::vector<std::string> args = start.argv;
    std::vector<char*> argv = pointersTo(args);
    winsize size{};
    size.ws_row = static_cast<unsigned short>(start.rows);
    size.ws_col = static_cast<unsigned short>(start.cols);
    PtyChildProcess child;
    int slave = -1;
    if (openpty(&child.master, &slave, nullptr, nullptr, &size) != 0) {
        throw std::runtime_error(std::string("openpty: ") + std::strerror(errno));
    }
    tcgetattr(slave, &child.modes);
    child.pid = fork();
    if (child.pid < 0) {
        const int error = errno;
        close(slave);
        close(child.master);
        throw std::runtime_error(std::string("fork: ") + std::strerror(error));
    }
    if (child.pid == 0) startChild(child.master, slave, start, argv.data(), envp.data());
    if (start.holdTerminal) {
        child.slave = slave;
    } else {
        close(slave);
    }
    return child;
}

std::optional<int> exitCodeOf(int waitStatus) {
    if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
    if (WIFSIGNALED(waitStatus)) return -WTERMSIG(waitStatus);
    return std::nullopt;
}

void killAndReap(pid_t pid) {
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
}

}  // namespace meridox::test
