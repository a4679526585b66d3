// The benchmark: the real program in an 80 x 25 pseudo-terminal, its output
// read back through libvterm; dialog(1) started the same way for the times
// and memory to compare with; then the renderer alone. Numbers to read, each
// with its goal and whether this run met it; not a test.
//
//   meridox_bench [--runs N] [--keys] [path of the meridox binary]
//
// --runs: repetitions of the timed start (21); --keys: print every key of the
// typical run with its bytes and lower bound.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "RendererFigures.h"
#include "RunFigures.h"
#include "StartFigures.h"

namespace meridox::bench {
namespace {

constexpr int kIdleRuns = 3;
constexpr int kTypicalRuns = 3;

struct Options {
    std::string binary = MERIDOX_BINARY;
    int frameRuns = 21;
    bool eachKey = false;
};

const char* verdict(bool met) { return met ? "met" : "NOT MET"; }

double ratio(std::size_t bytes, std::size_t bound) {
    return bound == 0 ? 0.0 : static_cast<double>(bytes) / static_cast<double>(bound);
}

void typicalRunTable(const TypicalRunFigures& run) {
    std::printf("\n1. The typical run, key by key (menu 2; DOORX; D:\\WC30\\DOORS\\QX; D:\\WC30; Y; 4; QX; QX; Y;\n"
                "   a key on each closing screen). Lower bound: the UTF-8 bytes of the cells that changed\n"
                "   between successive waits for a key, the first frame against a fresh terminal.\n\n");
    std::printf("   %-32s %5s %9s %12s %7s\n", "typed on", "keys", "bytes", "lower bound", "ratio");
    for (const auto& p : run.phases) {
        std::printf("   %-32s %5d %9zu %12zu %7.2f\n", p.phase.c_str(), p.keys, p.bytes, p.bound, ratio(p.bytes, p.bound));
    }
    int keys = 0;
    for (const auto& p : run.phases) keys += p.keys;
    std::printf("   %-32s %5d %9zu %12zu %7.2f\n", "total", keys, run.bytes, run.bound, ratio(run.bytes, run.bound));
    std::printf("\n   goal: total bytes no more than the lower bound: %s\n", verdict(run.bytes <= run.bound));
    std::printf("   goal: a printable key typed at the end of a line costs its glyph's bytes:\n");
    std::printf("     after the first key of an answer: %d of %d keys: %s\n", run.laterAtGlyphCost, run.laterKeys,
                verdict(run.laterAtGlyphCost == run.laterKeys));
    std::printf("     the first key of an answer:       %d of %d keys: %s\n", run.firstAtGlyphCost, run.firstKeys,
                verdict(run.firstAtGlyphCost == run.firstKeys));
    std::printf("   exit status %d, DOORX.BAT written with %zu bytes\n", run.exitStatus.value_or(-1), run.fileBytes);
}

void keyCostTable(const std::vector<KeyCost>& costs) {
    std::printf("\n2. Bytes per keystroke, on the batch name and the multi-node question\n\n");
    std::printf("   %-52s %6s %12s   %s\n", "key", "bytes", "lower bound", "goal");
    for (const auto& k : costs) {
        std::string goal = "-";
        if (k.glyphBytes != 0) goal = "= " + std::to_string(k.glyphBytes) + " (its glyph): " + verdict(k.bytes == k.glyphBytes);
        // The label may hold a two-byte character: pad by what is shown.
        const std::size_t shown = std::strlen(k.what.c_str()) - (k.what.find("\xc3") != std::string::npos ? 1 : 0);
        std::printf("   %s%*s %6zu %12zu   %s\n", k.what.c_str(), static_cast<int>(52 - std::min<std::size_t>(52, shown)),
                    "", k.bytes, k.bound, goal.c_str());
    }
}

struct Side {
    std::vector<double> frameMs;
    std::vector<IdleSample> idle;      // at the splash (dialog: its box)
    std::vector<IdleSample> lineIdle;  // at a line input (this program only)
    int failed = 0;
};

std::vector<double> pick(const std::vector<IdleSample>& samples, double IdleSample::*field) {
    std::vector<double> out;
    for (const auto& s : samples) out.push_back(s.*field);
    return out;
}

void measureStarts(const Options& options, const std::optional<std::string>& dialog, Side& ours, Side& theirs) {
    // Alternating, so that both see the machine in the same state.
    for (int i = 0; i < options.frameRuns; ++i) {
        if (auto ms = ourFirstFrameMs(options.binary)) ours.frameMs.push_back(*ms); else ++ours.failed;
        if (!dialog) continue;
        if (auto ms = dialogFirstFrameMs(*dialog)) theirs.frameMs.push_back(*ms); else ++theirs.failed;
    }
    for (int i = 0; i < kIdleRuns; ++i) {
        if (auto s = ourIdle(options.binary, OurWait::Splash)) ours.idle.push_back(*s); else ++ours.failed;
        if (auto s = ourIdle(options.binary, OurWait::LineInput)) ours.lineIdle.push_back(*s); else ++ours.failed;
        if (!dialog) continue;
        if (auto s = dialogIdle(*dialog)) theirs.idle.push_back(*s); else ++theirs.failed;
    }
}

void startRow(const char* what, const std::vector<double>& ours, const std::vector<double>& theirs, bool haveDialog,
              const char* format) {
    std::printf("   %-44s ", what);
    if (ours.empty()) std::printf("%12s", "-"); else std::printf(format, median(ours));
    if (!haveDialog) std::printf("%12s", "-"); else if (theirs.empty()) std::printf("%12s", "failed"); else std::printf(format, median(theirs));
    std::printf("\n");
}

void startTable(const Options& options, const std::optional<std::string>& dialog, const std::vector<double>& runPeakKb) {
    Side ours, theirs;
    measureStarts(options, dialog, ours, theirs);
    std::printf("\n3. Start, memory and waiting: medians of %d runs (times) and %d runs (waiting)\n", options.frameRuns,
                kIdleRuns);
    if (!dialog) std::printf("   dialog was not found (apt-get install dialog): this program's figures only\n");
    std::printf("\n   %-44s %12s %12s\n", "", "meridox", "dialog");
    const bool d = dialog.has_value();
    startRow("first complete frame, ms", ours.frameMs, theirs.frameMs, d, "%12.2f");
    startRow("peak resident memory (VmHWM), kB: whole run", runPeakKb, pick(theirs.idle, &IdleSample::peakResidentKb), d,
             "%12.0f");
    startRow("  at the first key wait", pick(ours.idle, &IdleSample::peakResidentKb),
             pick(theirs.idle, &IdleSample::peakResidentKb), d, "%12.0f");
    startRow("CPU while waiting 2 s for a key, us", pick(ours.idle, &IdleSample::cpuUs), pick(theirs.idle, &IdleSample::cpuUs),
             d, "%12.1f");
    startRow("  in clock ticks", pick(ours.idle, &IdleSample::ticks), pick(theirs.idle, &IdleSample::ticks), d, "%12.0f");
    startRow("  wake-ups (context switches)", pick(ours.idle, &IdleSample::wakeups),
             pick(theirs.idle, &IdleSample::wakeups), d, "%12.0f");
    startRow("CPU while a line input waits 2 s, us", pick(ours.lineIdle, &IdleSample::cpuUs), {}, false, "%12.1f");
    startRow("  wake-ups (context switches)", pick(ours.lineIdle, &IdleSample::wakeups), {}, false, "%12.0f");
    if (ours.failed + theirs.failed > 0) {
        std::printf("   runs that went wrong and are left out: meridox %d, dialog %d\n", ours.failed, theirs.failed);
    }
    std::printf("\n");
    const auto cpu = pick(ours.idle, &IdleSample::cpuUs);
    const auto lineCpu = pick(ours.lineIdle, &IdleSample::cpuUs);
    const auto wake = pick(ours.idle, &IdleSample::wakeups);
    const auto lineWake = pick(ours.lineIdle, &IdleSample::wakeups);
    const bool nil = !cpu.empty() && !lineCpu.empty() && median(wake) == 0 && median(lineWake) == 0 &&
                     median(pick(ours.idle, &IdleSample::ticks)) == 0;
    std::printf("   goal: nil CPU while waiting (no tick, no wake-up): %s\n", verdict(nil));
    if (!d || theirs.frameMs.empty() || theirs.idle.empty() || ours.frameMs.empty() || runPeakKb.empty()) {
        std::printf("   goals against dialog: not measured\n");
        return;
    }
    std::printf("   goal: first complete frame no later than dialog's: %s\n",
                verdict(median(ours.frameMs) <= median(theirs.frameMs)));
    std::printf("   goal: peak resident memory below dialog's: %s\n",
                verdict(median(runPeakKb) < median(pick(theirs.idle, &IdleSample::peakResidentKb))));
}

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            o.frameRuns = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--keys") == 0) {
            o.eachKey = true;
        } else {
            o.binary = argv[i];
        }
    }
    return o;
}

int run(int argc, char** argv) {
    const Options options = parse(argc, argv);
    if (access(options.binary.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "meridox_bench: no program at %s\n", options.binary.c_str());
        return 1;
    }
    const auto dialog = findDialog();
    std::printf("MERIDOX benchmark: %s in an 80x25 pseudo-terminal (TERM=xterm-256color)\n", options.binary.c_str());
    std::printf("dialog: %s\n", dialog ? dialog->c_str() : "not found (apt-get install dialog)");

    std::vector<double> runPeakKb;
    TypicalRunFigures first;
    for (int i = 0; i < kTypicalRuns; ++i) {
        TypicalRunFigures run = measureTypicalRun(options.binary, options.eachKey && i == 0);
        if (!run.finished) {
            std::printf("\nThe typical run could not be driven: %s\n", run.problem.c_str());
            return 1;
        }
        if (i > 0 && (run.bytes != first.bytes || run.bound != first.bound)) {
            std::printf("\n(run %d wrote %zu bytes against %zu; the table shows the first run)\n", i + 1, run.bytes,
                        run.bound);
        }
        runPeakKb.push_back(static_cast<double>(run.peakResidentKb));
        if (i == 0) first = run;
    }
    typicalRunTable(first);
    const auto costs = measureKeyCosts(options.binary);
    if (costs.empty()) std::printf("\n2. Bytes per keystroke: the run could not be driven to the keys measured\n");
    else keyCostTable(costs);
    startTable(options, dialog, runPeakKb);

    std::printf("\n4. The renderer alone, in this process\n\n");
    rendererOpeningScreens();
    rendererTyping();
    return 0;
}

}  // namespace
}  // namespace meridox::bench

int main(int argc, char** argv) { return meridox::bench::run(argc, argv); }
