#pragma once
// A program started in an 80 x 25 pseudo-terminal for measuring: its output
// is counted, time-stamped and fed into libvterm; it can be told when it is
// idle, waiting for a key (blocked in poll with no timeout after it has read
// every key typed); and what the kernel knows of it can be read — bytes read
// and written, CPU time, wake-ups, peak resident memory.
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/VtermScreen.h"

namespace meridox::bench {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// What /proc tells of a running process.
struct ProcessFigures {
    long long cpuNs = 0;      // time on a CPU (schedstat)
    long cpuTicks = 0;        // user + system time in clock ticks (stat)
    long wakeups = 0;         // voluntary + involuntary context switches
    long peakResidentKb = 0;  // VmHWM
    long privateKb = 0;       // resident now and not shared: its own (smaps_rollup)
    long long bytesRead = 0;     // rchar
    long long bytesWritten = 0;  // wchar
};

class PtyChild {
public:
    // Starts argv[0] (a path) in `workdir` (empty: here) as the tests'
    // session does (test::startInPty). The clock for times starts just
    // before the terminal is opened and the program forked.
    explicit PtyChild(const std::vector<std::string>& argv, const std::string& workdir = {});
    ~PtyChild();  // kills and reaps a program still running
    PtyChild(const PtyChild&) = delete;
    PtyChild& operator=(const PtyChild&) = delete;

    void type(std::string_view bytes);

    // Reads output until none has come for `quiet` and the screen passes the
    // check (or `limit` passes); true when it did.
    bool settle(const std::function<bool(const test::VtermScreen&)>& done, milliseconds quiet,
                milliseconds limit = milliseconds{5000});
    // Types one key and reads output until the program is waiting for the
    // next one with all it wrote read, or it has ended. False on a timeout.
    bool keyAndWait(std::string_view key, milliseconds limit = milliseconds{5000});
    // The same without a key: for the first wait after the start.
    bool waitIdle(milliseconds limit = milliseconds{5000});

    const test::VtermScreen& screen() const { return screen_; }
    std::size_t outputBytes() const { return output_; }
    // Time from the start to the arrival of the last output read so far.
    std::chrono::microseconds lastOutputAt() const {
        return std::chrono::duration_cast<std::chrono::microseconds>(lastOutput_ - started_);
    }

    pid_t pid() const { return pid_; }
    std::optional<ProcessFigures> figures() const;
    bool ended();
    // Waits for the end, reading output meanwhile; the exit status, minus
    // the signal number when a signal ended it, nullopt on a timeout.
    std::optional<int> waitExit(milliseconds limit = milliseconds{5000});

private:
    bool readOnce(milliseconds timeout);
    bool blockedForever() const;

    test::VtermScreen screen_{25, 80};
    int master_ = -1;
    pid_t pid_ = -1;
    Clock::time_point started_;
    Clock::time_point lastOutput_;
    std::size_t output_ = 0;
    std::optional<int> exit_;
};

}  // namespace meridox::bench
