/*
 * Starts a program in a pseudo-terminal, waits until a predicate recognises its first screen or
 * until it blocks for a key, then takes its figures and ends it. The first-frame and idle
 * measurements for both programs share firstFrame and idleOver, differing in the arguments, the
 * screen check and the way of ending. A failed start, wait or reading gives nullopt, and
 * PtyChild's destructor then cleans up the child.
 */
#include "StartFigures.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "PtyChild.h"

namespace meridox::bench {
namespace {

// Output is taken as settled when none has come for this long.
constexpr milliseconds kQuiet{150};
constexpr std::chrono::seconds kIdle{2};
constexpr const char* kMessage = "Hello from the benchmark.";

// Needs both the whole 28-character prompt and one cell further up, so a partly drawn splash does
// not pass.
bool splashDrawn(const test::VtermScreen& s) {
    return s.text(22, 1, 28) == "Press any key to continue..." && s.glyph(5, 33) == 219;
}

bool boxDrawn(const test::VtermScreen& s) { return s.contains(kMessage) && s.contains("OK"); }

// The text passed here is the one boxDrawn searches for, so both must keep using kMessage.
std::vector<std::string> dialogArgs(const std::string& dialog) { return {dialog, "--msgbox", kMessage, "10", "40"}; }

double toMs(std::chrono::microseconds t) { return static_cast<double>(t.count()) / 1000.0; }

// Figures over two seconds of waiting, from a program already waiting.
std::optional<IdleSample> idleOver(PtyChild& child) {
    // The counters run from the program's start, so only the difference between two readings
    // belongs to the wait: 1,500,000 ns more gives 1500 us.
    const auto before = child.figures();
    std::this_thread::sleep_for(kIdle);
    const auto after = child.figures();
    if (!before || !after || child.ended()) return std::nullopt;
    IdleSample s;
    s.cpuUs = static_cast<double>(after->cpuNs - before->cpuNs) / 1000.0;
    s.ticks = static_cast<double>(after->cpuTicks - before->cpuTicks);
    s.wakeups = static_cast<double>(after->wakeups - before->wakeups);
    return s;
}

void endOurs(PtyChild& child) {
    kill(child.pid(), SIGTERM);
    child.waitExit();
}

// Enter presses the OK button; a dialog still running when waitExit times out is killed.
void endDialog(PtyChild& child) {
    child.type("\r");
    if (!child.waitExit()) kill(child.pid(), SIGKILL);
}

// Time to the frame's last byte and memory once it is drawn; `end` ends
// the program in its own way.
std::optional<FrameSample> firstFrame(const std::vector<std::string>& argv, bool (*drawn)(const test::VtermScreen&),
                                      void (*end)(PtyChild&)) {
    PtyChild child(argv, "/tmp");
    if (!child.settle(drawn, kQuiet)) return std::nullopt;
    // Read while the program still runs, since its /proc figures are gone once it has been ended
    // and reaped.
    const auto figures = child.figures();
    if (!figures) return std::nullopt;
    // The time is that of the last output, so the 150 ms of quiet that settle waits for are not in
    // it.
    const FrameSample sample{toMs(child.lastOutputAt()), static_cast<double>(figures->peakResidentKb),
                             static_cast<double>(figures->privateKb)};
    end(child);
    return sample;
}

}  // namespace

std::optional<FrameSample> ourFirstFrame(const std::string& binary) { return firstFrame({binary}, splashDrawn, endOurs); }

std::optional<FrameSample> dialogFirstFrame(const std::string& dialog) {
    return firstFrame(dialogArgs(dialog), boxDrawn, endDialog);
}

std::optional<IdleSample> ourIdle(const std::string& binary, OurWait where) {
    PtyChild child({binary}, "/tmp");
    if (!child.waitIdle()) return std::nullopt;
    if (where == OurWait::LineInput) {
        // The splash's key, then the title's: the menu waits for its answer.
        if (!child.keyAndWait(" ") || !child.keyAndWait(" ") || child.ended()) return std::nullopt;
    }
    const auto sample = idleOver(child);
    endOurs(child);
    return sample;
}

std::optional<IdleSample> dialogIdle(const std::string& dialog) {
    PtyChild child(dialogArgs(dialog), "/tmp");
    if (!child.settle(boxDrawn, kQuiet)) return std::nullopt;
    const auto sample = idleOver(child);
    endDialog(child);
    return sample;
}

std::optional<std::string> findDialog() {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const std::string candidate = (dir.empty() ? "." : dir) + "/dialog";
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

// Takes a copy, so sorting leaves the caller's order alone. An even count averages the middle two:
// 4, 1, 3, 2 gives 2.5; no values give 0.
double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

}  // namespace meridox::bench
