/*
 * Takes the two floor figures, starting one process per call. The memory figure forks a child that
 * asks to be traced, halts it on its way out and reads its peak from /proc; the time figure runs
 * printf under PtyChild and uses the moment its last output arrived. A failure at any step gives
 * nullopt instead of a number.
 */
#include "FloorFigures.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "PtyChild.h"

namespace meridox::bench {

const char* const kTrueProgram = "/bin/true";
const char* const kPrintfProgram = "/usr/bin/printf";

namespace {

constexpr const char* kLine = "Hello from the benchmark.";

std::optional<double> peakOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr);
    }
    return std::nullopt;
}

// The child: traced from the exec on, its output to /dev/null.
[[noreturn]] void startTraced(const char* program) {
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
    }
    // Must come before the exec: a traced process stops with SIGTRAP once the exec succeeds, which
    // is the first stop the parent waits for.
    ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    execl(program, program, static_cast<char*>(nullptr));
    _exit(127);
}

bool stoppedBy(pid_t pid, int event) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status)) return false;
    // A ptrace event is reported as SIGTRAP with the event number in the byte above it, so it
    // takes the whole of status >> 8 to tell it from a plain trap.
    return event == 0 ? WSTOPSIG(status) == SIGTRAP : (status >> 8) == (SIGTRAP | (event << 8));
}

}  // namespace

std::optional<double> truePeakResidentKb() {
    if (access(kTrueProgram, X_OK) != 0) return std::nullopt;
    const pid_t pid = fork();
    if (pid < 0) return std::nullopt;
    if (pid == 0) startTraced(kTrueProgram);
    std::optional<double> peak;
    // Stopped after the exec; then once more as it exits, its memory still
    // mapped: the peak of the new program alone (the fork's copy of this
    // process is gone with the exec).
    if (stoppedBy(pid, 0) &&
        ptrace(PTRACE_SETOPTIONS, pid, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL)) == 0 &&
        ptrace(PTRACE_CONT, pid, nullptr, nullptr) == 0 && stoppedBy(pid, PTRACE_EVENT_EXIT)) {
        peak = peakOf(pid);
        ptrace(PTRACE_CONT, pid, nullptr, nullptr);
    } else {
        kill(pid, SIGKILL);
    }
    int status = 0;
    // Resumes the child through any further stop until its end is collected, so repeated calls
    // leave no zombies behind.
    while (waitpid(pid, &status, 0) == pid && !WIFEXITED(status) && !WIFSIGNALED(status)) {
        ptrace(PTRACE_CONT, pid, nullptr, nullptr);
    }
    return peak;
}

std::optional<double> printfFirstFrameMs() {
    if (access(kPrintfProgram, X_OK) != 0) return std::nullopt;
    PtyChild child({kPrintfProgram, kLine}, "/tmp");
    // The 150 ms of quiet only confirm that the line is complete; they are not in the result,
    // which uses the time of the last output.
    const bool shown = child.settle([](const test::VtermScreen& s) { return s.contains(kLine); }, milliseconds{150});
    child.waitExit();
    if (!shown) return std::nullopt;
    return static_cast<double>(child.lastOutputAt().count()) / 1000.0;
}

}  // namespace meridox::bench
