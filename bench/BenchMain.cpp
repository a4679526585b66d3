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

#include "ImageFigures.h"
#include "RendererFigures.h"
#include "RunFigures.h"
#include "StartFigures.h"

namespace meridox::bench {
namespace {

constexpr int kIdleRuns = 3;
constexpr int kTypicalRuns = 5;

struct Options {
    std::string binary = MERIDOX_BINARY;
    int frameRuns = 21;
    bool eachKey = false;
    bool imagesOnly = false;  // --images: the disk image figures alone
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
    std::vector<FrameSample> frames;
    std::vector<IdleSample> idle;      // this program: at the splash; dialog: at its box
    std::vector<IdleSample> lineIdle;  // this program at a line input
    int failed = 0;
};

template <typename Sample>
std::vector<double> pick(const std::vector<Sample>& samples, double Sample::*field) {
    std::vector<double> out;
    for (const auto& s : samples) out.push_back(s.*field);
    return out;
}

template <typename Sample>
void add(std::vector<Sample>& to, const std::optional<Sample>& sample, int& failed) {
    if (sample) to.push_back(*sample); else ++failed;
}

void measureStarts(const Options& options, const std::optional<std::string>& dialog, Side& ours, Side& theirs) {
    // Alternating, so that both see the machine in the same state.
    for (int i = 0; i < options.frameRuns; ++i) {
        add(ours.frames, ourFirstFrame(options.binary), ours.failed);
        if (dialog) add(theirs.frames, dialogFirstFrame(*dialog), theirs.failed);
    }
    for (int i = 0; i < kIdleRuns; ++i) {
        add(ours.idle, ourIdle(options.binary, OurWait::Splash), ours.failed);
        add(ours.lineIdle, ourIdle(options.binary, OurWait::LineInput), ours.failed);
        if (dialog) add(theirs.idle, dialogIdle(*dialog), theirs.failed);
    }
}

// One row: the medians, or "-" where there is nothing, and the goal.
void startRow(const char* what, const std::vector<double>& ours, const std::vector<double>& theirs, const char* format,
              const std::string& goal = {}) {
    std::printf("   %-42s", what);
    for (const auto* values : {&ours, &theirs}) {
        if (values->empty()) std::printf("%11s", "-"); else std::printf(format, median(*values));
    }
    if (goal.empty()) std::printf("\n"); else std::printf("   %s\n", goal.c_str());
}

// The lowest and highest of each side's samples.
void rangeRow(const char* what, const std::vector<double>& ours, const std::vector<double>& theirs) {
    std::printf("   %-42s", what);
    for (const auto* values : {&ours, &theirs}) {
        if (values->empty()) {
            std::printf("%11s", "-");
            continue;
        }
        const auto [low, high] = std::minmax_element(values->begin(), values->end());
        std::printf("%11s", (std::to_string(static_cast<long>(*low)) + "-" + std::to_string(static_cast<long>(*high))).c_str());
    }
    std::printf("\n");
}

std::string goal(const char* text, bool measured, bool met) {
    return std::string(text) + ": " + (measured ? verdict(met) : "not measured");
}

// This program's memory over whole typical runs, at the last wait for a key.
struct RunMemory {
    std::vector<double> peakKb;
    std::vector<double> privateKb;
};

void startTable(const Options& options, const std::optional<std::string>& dialog, const RunMemory& run) {
    Side ours, theirs;
    measureStarts(options, dialog, ours, theirs);
    std::printf("\n3. Start, memory and waiting: medians of %d starts, of %d typical runs (memory of the whole\n"
                "   run) and of %d waits of 2 s\n", options.frameRuns, kTypicalRuns, kIdleRuns);
    if (!dialog) std::printf("   dialog was not found (apt-get install dialog): this program's figures only\n");
    std::printf("\n   %-42s%11s%11s   %s\n", "", "meridox", "dialog", "goal");
    const auto ourMs = pick(ours.frames, &FrameSample::ms);
    const auto theirMs = pick(theirs.frames, &FrameSample::ms);
    const auto theirKb = pick(theirs.frames, &FrameSample::peakResidentKb);
    const bool vsDialog = !ourMs.empty() && !theirMs.empty();
    startRow("first complete frame, ms", ourMs, theirMs, "%11.2f",
             goal("no later than dialog's", vsDialog, median(ourMs) <= median(theirMs)));
    startRow("peak resident memory (VmHWM), kB", run.peakKb, theirKb, "%11.0f",
             goal("below dialog's", !run.peakKb.empty() && !theirKb.empty(), median(run.peakKb) < median(theirKb)));
    rangeRow("  lowest-highest", run.peakKb, theirKb);
    startRow("  meridox at the splash's key wait", pick(ours.frames, &FrameSample::peakResidentKb), {}, "%11.0f");
    startRow("  of it mapped by no other process, kB", run.privateKb, pick(theirs.frames, &FrameSample::privateKb),
             "%11.0f");
    const auto ourCpu = pick(ours.idle, &IdleSample::cpuUs);
    const auto ourTicks = pick(ours.idle, &IdleSample::ticks);
    const auto ourWakeups = pick(ours.idle, &IdleSample::wakeups);
    startRow("CPU while waiting 2 s for a key, us", ourCpu, pick(theirs.idle, &IdleSample::cpuUs), "%11.1f",
             goal("nil", !ourCpu.empty(), median(ourCpu) == 0 && median(ourTicks) == 0 && median(ourWakeups) == 0));
    startRow("  clock ticks (user + system)", ourTicks, pick(theirs.idle, &IdleSample::ticks), "%11.0f");
    startRow("  wake-ups (context switches)", ourWakeups, pick(theirs.idle, &IdleSample::wakeups), "%11.0f");
    const auto lineCpu = pick(ours.lineIdle, &IdleSample::cpuUs);
    const auto lineWakeups = pick(ours.lineIdle, &IdleSample::wakeups);
    startRow("CPU while a line input waits 2 s, us", lineCpu, {}, "%11.1f",
             goal("nil", !lineCpu.empty(), median(lineCpu) == 0 && median(lineWakeups) == 0));
    startRow("  wake-ups (context switches)", lineWakeups, {}, "%11.0f");
    if (ours.failed + theirs.failed > 0) {
        std::printf("   runs that went wrong and are left out: meridox %d, dialog %d\n", ours.failed, theirs.failed);
    }
}

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            o.frameRuns = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--keys") == 0) {
            o.eachKey = true;
        } else if (std::strcmp(argv[i], "--images") == 0) {
            o.imagesOnly = true;
        } else {
            o.binary = argv[i];
        }
    }
    return o;
}

int run(int argc, char** argv) {
    Options options = parse(argc, argv);
    if (options.imagesOnly) {
        imageWriteTable();
        return 0;
    }
    // The program runs in a scratch directory of its own.
    if (char* absolute = realpath(options.binary.c_str(), nullptr)) {
        options.binary = absolute;
        std::free(absolute);
    }
    if (access(options.binary.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "meridox_bench: no program at %s\n", options.binary.c_str());
        return 1;
    }
    const auto dialog = findDialog();
    std::printf("MERIDOX benchmark: %s in an 80x25 pseudo-terminal (TERM=xterm-256color)\n", options.binary.c_str());
    std::printf("dialog: %s\n", dialog ? dialog->c_str() : "not found (apt-get install dialog)");

    RunMemory memory;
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
        memory.peakKb.push_back(static_cast<double>(run.peakResidentKb));
        memory.privateKb.push_back(static_cast<double>(run.privateKb));
        if (i == 0) first = run;
    }
    typicalRunTable(first);
    const auto costs = measureKeyCosts(options.binary);
    if (costs.empty()) std::printf("\n2. Bytes per keystroke: the run could not be driven to the keys measured\n");
    else keyCostTable(costs);
    startTable(options, dialog, memory);

    std::printf("\n4. The renderer alone, in this process\n\n");
    rendererOpeningScreens();
    rendererTyping();
    imageWriteTable();
    return 0;
}

}  // namespace
}  // namespace meridox::bench

int main(int argc, char** argv) { return meridox::bench::run(argc, argv); }
