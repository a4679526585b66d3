#include "PtyChild.h"

#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/PtyStart.h"

namespace meridox::bench {
namespace {

// What a step waits for the rest of the output once the program is idle, when
// the bytes it wrote include some that were not for the terminal (a file).
constexpr milliseconds kOutputQuiet{40};

std::string readProc(pid_t pid, const char* name) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + name);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The number after "key" (a line's start, then blanks or a tab).
long long field(const std::string& text, const std::string& key) {
    const auto at = text.find(key);
    if (at == std::string::npos) return 0;
    return std::strtoll(text.c_str() + at + key.size(), nullptr, 10);
}

long cpuTicksOf(const std::string& stat) {
    // Fields after the command name, which is in parentheses and may hold blanks.
    const auto close = stat.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(stat.substr(close + 2));
    std::string skip;
    for (int i = 3; i < 14; ++i) fields >> skip;
    long utime = 0, stime = 0;
    fields >> utime >> stime;
    return utime + stime;
}

}  // namespace

PtyChild::PtyChild(const std::vector<std::string>& argv, const std::string& workdir) {
    test::PtyStart start;
    start.argv = argv;
    start.workdir = workdir;
    started_ = lastOutput_ = Clock::now();
    const test::PtyChildProcess child = test::startInPty(start);
    master_ = child.master;
    pid_ = child.pid;
}

PtyChild::~PtyChild() {
    if (!exit_ && pid_ > 0) test::killAndReap(pid_);
    if (master_ >= 0) close(master_);
}

void PtyChild::type(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(master_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

bool PtyChild::readOnce(milliseconds timeout) {
    pollfd pfd{master_, POLLIN, 0};
    if (poll(&pfd, 1, static_cast<int>(timeout.count())) <= 0) return false;
    char buf[8192];
    const ssize_t n = read(master_, buf, sizeof buf);
    if (n <= 0) {
        std::this_thread::sleep_for(std::min(timeout, milliseconds{5}));
        return false;
    }
    lastOutput_ = Clock::now();
    output_ += static_cast<std::size_t>(n);
    screen_.feed(std::string_view(buf, static_cast<std::size_t>(n)));
    type(screen_.takeReplies());
    return true;
}

bool PtyChild::settle(const std::function<bool(const test::VtermScreen&)>& done, milliseconds quiet,
                      milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
        if (!readOnce(quiet) && done(screen_)) return true;
    }
    return false;
}

// In poll(2) or ppoll(2) with no timeout: waiting for a key, not for the end
// of an Esc or a pause.
bool PtyChild::blockedForever() const {
    std::istringstream call(readProc(pid_, "syscall"));
    long number = -1;
    std::string fds, count, timeout;
    if (!(call >> number >> fds >> count >> timeout)) return false;
#ifdef SYS_poll
    if (number == SYS_poll) return timeout == "0xffffffffffffffff";  // timeout -1
#endif
    if (number == SYS_ppoll) return timeout == "0x0";  // no timespec
    return false;
}

bool PtyChild::keyAndWait(std::string_view key, milliseconds limit) {
    const auto before = figures();
    if (!before) return false;
    const std::size_t outputBefore = output_;
    type(key);
    const auto deadline = Clock::now() + limit;
    std::optional<ProcessFigures> now;
    for (;;) {
        if (ended()) {
            while (readOnce(kOutputQuiet)) {
            }
            return true;
        }
        now = figures();
        if (now && now->bytesRead - before->bytesRead >= static_cast<long long>(key.size()) && blockedForever()) break;
        if (Clock::now() >= deadline) return false;
        readOnce(milliseconds{1});
    }
    // It had read the key before it was seen waiting, so this wait is the one
    // for the next key, and what it has written now is all it writes. (The
    // figures taken before it was seen waiting may miss its last write.)
    now = figures();
    if (!now) return false;
    const auto written = static_cast<std::size_t>(now->bytesWritten - before->bytesWritten);
    while (output_ - outputBefore < written && readOnce(kOutputQuiet)) {
    }
    return true;
}

bool PtyChild::waitIdle(milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (!blockedForever()) {
        if (Clock::now() >= deadline || ended()) return false;
        readOnce(milliseconds{1});
    }
    const auto now = figures();
    const auto written = now ? static_cast<std::size_t>(now->bytesWritten) : 0;
    while (output_ < written && readOnce(kOutputQuiet)) {
    }
    return true;
}

std::optional<ProcessFigures> PtyChild::figures() const {
    const std::string status = readProc(pid_, "status");
    const std::string io = readProc(pid_, "io");
    if (status.empty() || io.empty()) return std::nullopt;
    ProcessFigures f;
    f.cpuNs = std::strtoll(readProc(pid_, "schedstat").c_str(), nullptr, 10);
    f.cpuTicks = cpuTicksOf(readProc(pid_, "stat"));
    f.wakeups = static_cast<long>(field(status, "\nvoluntary_ctxt_switches:") +
                                  field(status, "\nnonvoluntary_ctxt_switches:"));
    f.peakResidentKb = static_cast<long>(field(status, "\nVmHWM:"));
    const std::string rollup = readProc(pid_, "smaps_rollup");
    f.privateKb = static_cast<long>(field(rollup, "\nPrivate_Clean:") + field(rollup, "\nPrivate_Dirty:"));
    f.bytesRead = field(io, "rchar:");
    f.bytesWritten = field(io, "\nwchar:");
    return f;
}

bool PtyChild::ended() {
    if (exit_) return true;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) exit_ = test::exitCodeOf(status);
    return exit_.has_value();
}

std::optional<int> PtyChild::waitExit(milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (!ended() && Clock::now() < deadline) readOnce(milliseconds{5});
    if (exit_) {
        while (readOnce(kOutputQuiet)) {
        }
    }
    return exit_;
}

}  // namespace meridox::bench
