// The benchmark: the real program in an 80 x 25 pseudo-terminal, its output
// read back through libvterm; dialog(1) started the same way for the times
// and memory to compare with, and the floor of any program here (/bin/true's
// memory, a printf exec's time); then the renderer alone. Numbers to read,
// each with its goal and whether this run met it; not a test.
//
//   meridox_bench [--runs N] [--keys] [--images] [--baseline PATH] [path of the meridox binary]
//
// --runs: repetitions of the timed start (21); --keys: print every key of the
// typical run with its bytes and lower bound; --images: the disk image
// writes' table alone; --baseline: another build of the program (an earlier
// revision), measured in the same run, turn about with this one, each figure
// of both printed with their ratio.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "FloorFigures.h"
#include "ImageFigures.h"
#include "RendererFigures.h"
#include "RunFigures.h"
#include "StartFigures.h"

namespace meridox::bench {
namespace {

// Each round of waits takes at least 6 s with dialog present (splash, line input, dialog's box, 2
// s each), and a baseline adds 4 s more, so this count largely sets how long the benchmark runs.
constexpr int kIdleRuns = 3;
constexpr int kTypicalRuns = 5;
// The goals for memory and the first frame, against dialog and the floor.
constexpr double kPeakOfDialog = 0.68;
// A multiple of the floor's median: with /bin/true at 1600 kB, a peak of up to 2160 kB meets it.
constexpr double kPeakOfTrue = 1.35;
// At 1.0 the program's median first frame must come no later than that of a bare printf exec.
constexpr double kFrameOfPrintf = 1.0;

// The command line as parse leaves it. A field no argument touches keeps the default given here;
// that of binary is the MERIDOX_BINARY macro, fixed when the benchmark is compiled.
struct Options {
    std::string binary = MERIDOX_BINARY;
    std::optional<std::string> baseline;
    int frameRuns = 21;
    bool eachKey = false;
    bool imagesOnly = false;  // --images: the disk image figures alone
};

const char* verdict(bool met) { return met ? "met" : "NOT MET"; }

// A bound of 0 gives 0.0 instead of dividing, so a row in which no cell changed shows 0.00 even if
// bytes were written. Otherwise 60 bytes against a bound of 40 give 1.50.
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
    // Only the keys are added up here. The bytes and the bound of the total line come from the
    // run's own totals, not from the phases printed above.
    int keys = 0;
    for (const auto& p : run.phases) keys += p.keys;
    std::printf("   %-32s %5d %9zu %12zu %7.2f\n", "total", keys, run.bytes, run.bound, ratio(run.bytes, run.bound));
    std::printf("\n   goal: total bytes no more than the lower bound: %s\n", verdict(run.bytes <= run.bound));
    std::printf("   goal: a printable key typed at the end of a line costs its glyph's bytes:\n");
    // Both glyph goals compare two counts for equality, so one dearer key fails the goal, and 0 of
    // 0 keys reads as met.
    std::printf("     after the first key of an answer: %d of %d keys: %s\n", run.laterAtGlyphCost, run.laterKeys,
                verdict(run.laterAtGlyphCost == run.laterKeys));
    std::printf("     the first key of an answer:       %d of %d keys: %s\n", run.firstAtGlyphCost, run.firstKeys,
                verdict(run.firstAtGlyphCost == run.firstKeys));
    // An exit status of -1 stands for none having been collected.
    std::printf("   exit status %d, DOORX.BAT written with %zu bytes\n", run.exitStatus.value_or(-1), run.fileBytes);
}

void keyCostTable(const std::vector<KeyCost>& costs) {
    std::printf("\n2. Bytes per keystroke, on the batch name and the multi-node question\n\n");
    std::printf("   %-52s %6s %12s   %s\n", "key", "bytes", "lower bound", "goal");
    for (const auto& k : costs) {
        std::string goal = "-";
        // A key with glyphBytes of 0 has no goal and shows "-". For the others the cost must equal
        // the glyph exactly: a two-byte character that took 2 bytes is met, one that took 5 is
        // not.
        if (k.glyphBytes != 0) goal = "= " + std::to_string(k.glyphBytes) + " (its glyph): " + verdict(k.bytes == k.glyphBytes);
        // The label may hold a two-byte character: pad by what is shown.
        const std::size_t shown = std::strlen(k.what.c_str()) - (k.what.find("\xc3") != std::string::npos ? 1 : 0);
        // The label is padded by hand because printf's field widths count bytes, not columns. A
        // 20-byte label with one two-byte character shows 19 columns and gets 33 blanks, 52 in
        // all; the min keeps a longer label from making the width negative.
        std::printf("   %s%*s %6zu %12zu   %s\n", k.what.c_str(), static_cast<int>(52 - std::min<std::size_t>(52, shown)),
                    "", k.bytes, k.bound, goal.c_str());
    }
}

// The samples of one program's starts, filled by measureStarts. A start that fails adds no sample,
// so the vectors may be shorter than the number of runs, or empty; the tables then print "-".
struct Side {
    std::vector<FrameSample> frames;
    std::vector<IdleSample> idle;      // this program: at the splash; dialog: at its box
    std::vector<IdleSample> lineIdle;  // this program at a line input
    // One count shared by the three vectors above: with the default 21 runs, a build that fails at
    // every start reaches 21 + 2 * 3 = 27.
    int failed = 0;
};

// /bin/true's peaks and printf's times.
struct Floor {
    // Values that could not be taken are skipped by addValue without being counted, so these two
    // vectors may differ in length.
    std::vector<double> peakKb;
    std::vector<double> frameMs;
};

// This program's memory over whole typical runs, at the last wait for a key.
struct RunMemory {
    std::vector<double> peakKb;
    std::vector<double> privateKb;
};

// Everything measured of one build of the program.
struct Program {
    std::string binary;
    bool quiet = true;  // started with --quiet for the typical run
    TypicalRunFigures typical;  // the first typical run
    // Gains one value in each vector for every typical run that finished, the first included.
    RunMemory memory;
    // Stays empty when the program could not be driven to the keys measured, which run reports in
    // place of the table.
    std::vector<KeyCost> costs;
    Side starts;
};

// Copies one double field out of every sample, named by a pointer to member such as
// &FrameSample::ms, so that medians and ranges work on plain vectors. No samples give an empty
// vector, which the rows take as nothing measured.
template <typename Sample>
std::vector<double> pick(const std::vector<Sample>& samples, double Sample::*field) {
    std::vector<double> out;
    for (const auto& s : samples) out.push_back(s.*field);
    return out;
}

// Keeps a sample that was taken, or counts the failure. A failed start must not enter as a zero,
// which would pull the median down.
template <typename Sample>
void add(std::vector<Sample>& to, const std::optional<Sample>& sample, int& failed) {
    if (sample) to.push_back(*sample); else ++failed;
}

void addValue(std::vector<double>& to, const std::optional<double>& value) {
    if (value) to.push_back(*value);
}

// Every program started in turn, so that all see the machine in the same
// state.
void measureStarts(const Options& options, const std::optional<std::string>& dialog, std::vector<Program*> programs,
                   Side& theirs, Floor& floor) {
    // One start of each program per round, not all starts of one after another: a slow spell of
    // the machine then falls on every column alike and spoils the ratios less.
    for (int i = 0; i < options.frameRuns; ++i) {
        for (Program* p : programs) add(p->starts.frames, ourFirstFrame(p->binary), p->starts.failed);
        if (dialog) add(theirs.frames, dialogFirstFrame(*dialog), theirs.failed);
        addValue(floor.frameMs, printfFirstFrameMs());
        addValue(floor.peakKb, truePeakResidentKb());
    }
    // The waits follow once all the timed starts are done, again one round over the programs at a
    // time.
    for (int i = 0; i < kIdleRuns; ++i) {
        for (Program* p : programs) {
            add(p->starts.idle, ourIdle(p->binary, OurWait::Splash), p->starts.failed);
            add(p->starts.lineIdle, ourIdle(p->binary, OurWait::LineInput), p->starts.failed);
        }
        if (dialog) add(theirs.idle, dialogIdle(*dialog), theirs.failed);
    }
}

// One row: the medians, or "-" where there is nothing, and the goal.
void startRow(const char* what, const std::vector<double>& ours, const std::vector<double>& theirs, const char* format,
              const std::string& goal = {}, const std::vector<double>& floor = {}) {
    std::printf("   %-42s", what);
    // The order here is the order of the columns in startTable's header. The caller's format must
    // take one double and fill 11 columns, like the "-" printed for an empty vector, or the
    // columns shift.
    for (const auto* values : {&ours, &theirs, &floor}) {
        if (values->empty()) std::printf("%11s", "-"); else std::printf(format, median(*values));
    }
    if (goal.empty()) std::printf("\n"); else std::printf("   %s\n", goal.c_str());
}

// The lowest and highest of each side's samples.
void rangeRow(const char* what, const std::vector<double>& ours, const std::vector<double>& theirs,
              const std::vector<double>& floor = {}) {
    std::printf("   %-42s", what);
    for (const auto* values : {&ours, &theirs, &floor}) {
        if (values->empty()) {
            std::printf("%11s", "-");
            continue;
        }
        // Safe to dereference only because an empty vector was skipped above. The cast to long
        // drops the decimals, so 5321.0 and 5404.0 print as 5321-5404.
        const auto [low, high] = std::minmax_element(values->begin(), values->end());
        std::printf("%11s", (std::to_string(static_cast<long>(*low)) + "-" + std::to_string(static_cast<long>(*high))).c_str());
    }
    std::printf("\n");
}

// With measured false the value of met is ignored, so a figure without samples never reads as met
// or missed.
std::string goal(const char* text, bool measured, bool met) {
    return std::string(text) + ": " + (measured ? verdict(met) : "not measured");
}

// The goal of a median at most `most` times another's, with the ratio.
std::string ratioGoal(const char* of, const std::vector<double>& ours, const std::vector<double>& theirs, double most) {
    // The ratio needs samples on both sides and a divisor above 0; without them the goal counts as
    // not measured.
    if (ours.empty() || theirs.empty() || median(theirs) <= 0) return std::string("at most ") + of + ": not measured";
    const double r = median(ours) / median(theirs);
    char text[96];
    // The verdict uses the unrounded ratio. With medians of 3600 and 5000 the text says 0.72x
    // against at most 0.68x, NOT MET; a ratio of 0.684 also prints as 0.68x but still misses.
    std::snprintf(text, sizeof text, "%.2fx %s (at most %.2fx): %s", r, of, most, verdict(r <= most));
    return text;
}

// Measures nothing itself: it reduces the samples gathered by typicalRun and measureStarts to
// medians and sets them beside their goals.
void startTable(const Options& options, const std::optional<std::string>& dialog, const Program& ours,
                const Side& theirs, const Floor& floor) {
    std::printf("\n3. Start, memory and waiting: medians of %d starts, of %d typical runs (memory of the whole\n"
                "   run) and of %d waits of 2 s. The floor: a %s exec's first line, %s's memory.\n",
                options.frameRuns, kTypicalRuns, kIdleRuns, kPrintfProgram, kTrueProgram);
    if (!dialog) std::printf("   dialog was not found (apt-get install dialog): this program's figures only\n");
    std::printf("\n   %-42s%11s%11s%11s   %s\n", "", "meridox", "dialog", "floor", "goal");
    const auto ourMs = pick(ours.starts.frames, &FrameSample::ms);
    const auto theirMs = pick(theirs.frames, &FrameSample::ms);
    const auto theirKb = pick(theirs.frames, &FrameSample::peakResidentKb);
    // This program's peak is taken over whole typical runs, while dialog's comes from its
    // first-frame samples. The row for the splash's key wait gives this program's peak at a
    // comparable early point.
    const auto& peakKb = ours.memory.peakKb;
    const bool vsDialog = !ourMs.empty() && !theirMs.empty();
    startRow("first complete frame, ms", ourMs, theirMs, "%11.2f",
             goal("no later than dialog's", vsDialog, median(ourMs) <= median(theirMs)), floor.frameMs);
    // The 75 blank columns are the 42 of the label and three values of 11, which puts this second
    // goal right under the one of the row above.
    std::printf("   %-75s   %s\n", "", ratioGoal("a printf exec's", ourMs, floor.frameMs, kFrameOfPrintf).c_str());
    startRow("peak resident memory (VmHWM), kB", peakKb, theirKb, "%11.0f",
             ratioGoal("dialog's", peakKb, theirKb, kPeakOfDialog), floor.peakKb);
    std::printf("   %-75s   %s\n", "", ratioGoal("/bin/true's", peakKb, floor.peakKb, kPeakOfTrue).c_str());
    rangeRow("  lowest-highest", peakKb, theirKb, floor.peakKb);
    startRow("  meridox at the splash's key wait", pick(ours.starts.frames, &FrameSample::peakResidentKb), {}, "%11.0f");
    startRow("  of it mapped by no other process, kB", ours.memory.privateKb, pick(theirs.frames, &FrameSample::privateKb),
             "%11.0f");
    const auto ourCpu = pick(ours.starts.idle, &IdleSample::cpuUs);
    const auto ourTicks = pick(ours.starts.idle, &IdleSample::ticks);
    const auto ourWakeups = pick(ours.starts.idle, &IdleSample::wakeups);
    // Nil asks for three medians of zero, since clock ticks alone are too coarse to show a brief
    // wake-up. They are medians, though: waits of 0, 0 and 35 us still count as nil.
    startRow("CPU while waiting 2 s for a key, us", ourCpu, pick(theirs.idle, &IdleSample::cpuUs), "%11.1f",
             goal("nil", !ourCpu.empty(), median(ourCpu) == 0 && median(ourTicks) == 0 && median(ourWakeups) == 0));
    startRow("  clock ticks (user + system)", ourTicks, pick(theirs.idle, &IdleSample::ticks), "%11.0f");
    startRow("  wake-ups (context switches)", ourWakeups, pick(theirs.idle, &IdleSample::wakeups), "%11.0f");
    const auto lineCpu = pick(ours.starts.lineIdle, &IdleSample::cpuUs);
    const auto lineWakeups = pick(ours.starts.lineIdle, &IdleSample::wakeups);
    startRow("CPU while a line input waits 2 s, us", lineCpu, {}, "%11.1f",
             goal("nil", !lineCpu.empty(), median(lineCpu) == 0 && median(lineWakeups) == 0));
    startRow("  wake-ups (context switches)", lineWakeups, {}, "%11.0f");
    if (ours.starts.failed + theirs.failed > 0) {
        std::printf("   runs that went wrong and are left out: meridox %d, dialog %d\n", ours.starts.failed,
                    theirs.failed);
    }
}

// Reads the arguments from left to right, a later one overriding an earlier one. Whatever matches
// no option is taken as the path of the binary, and so is --runs or --baseline standing last
// without its value.
Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            // atoi gives 0 for text that is no number; the max turns that, 0 and negative counts
            // into one run, so the start loop is entered at least once.
            o.frameRuns = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--keys") == 0) {
            o.eachKey = true;
        } else if (std::strcmp(argv[i], "--images") == 0) {
            o.imagesOnly = true;
        } else if (std::strcmp(argv[i], "--baseline") == 0 && i + 1 < argc) {
            o.baseline = argv[++i];
        } else {
            o.binary = argv[i];
        }
    }
    return o;
}

// The absolute path (the program runs in a scratch directory of its own), or
// nothing when there is no program there.
std::optional<std::string> programAt(const std::string& path) {
    std::string binary = path;
    // With a null buffer realpath allocates the result, which is freed once copied. If it fails,
    // the path as given goes on to the access check, and the message there names what the user
    // typed.
    if (char* absolute = realpath(path.c_str(), nullptr)) {
        binary = absolute;
        std::free(absolute);
    }
    if (access(binary.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "meridox_bench: no program at %s\n", path.c_str());
        return std::nullopt;
    }
    return binary;
}

// One more typical run of `p`; false when it could not be driven.
bool typicalRun(Program& p, int i, bool eachKey) {
    // Run 0 must come first and succeed before later calls, because it fills p.typical, against
    // which the later runs are checked.
    TypicalRunFigures run = measureTypicalRun(p.binary, eachKey, p.quiet);
    if (!run.finished) {
        std::printf("\nThe typical run of %s could not be driven: %s\n", p.binary.c_str(), run.problem.c_str());
        // A failed first run is kept for its problem text and its unset finished, which
        // baselineTable reads. A later failure leaves the first run's good figures in place.
        if (i == 0) p.typical = run;
        return false;
    }
    // The same keys are typed each time, so bytes or a bound that differ from the first run's are
    // worth a note. The run still counts for memory.
    if (i > 0 && (run.bytes != p.typical.bytes || run.bound != p.typical.bound)) {
        std::printf("\n(%s: run %d wrote %zu bytes against %zu; the tables show the first run)\n", p.binary.c_str(),
                    i + 1, run.bytes, run.bound);
    }
    p.memory.peakKb.push_back(static_cast<double>(run.peakResidentKb));
    p.memory.privateKb.push_back(static_cast<double>(run.privateKb));
    if (i == 0) p.typical = run;
    return true;
}

// The figures of both builds, each with this one's over the baseline's.
void compareRow(const char* what, double ours, double base, const char* format) {
    std::printf("   %-48s", what);
    std::printf(format, ours);
    std::printf(format, base);
    // No ratio exists over a base of 0: "=" means both are 0, "-" that only the baseline is.
    // Otherwise 90 against 100 gives 0.90, and below 1 this build used less.
    if (base != 0) std::printf("%9.2f\n", ours / base); else std::printf("%9s\n", ours == 0 ? "=" : "-");
}

void compareMedians(const char* what, const std::vector<double>& ours, const std::vector<double>& base,
                    const char* format) {
    // A ratio needs both medians. With either side empty the row keeps its place but shows "-" for
    // the side that has no samples.
    if (ours.empty() || base.empty()) {
        std::printf("   %-48s%11s%11s%9s\n", what, ours.empty() ? "-" : "", base.empty() ? "-" : "", "");
        return;
    }
    compareRow(what, median(ours), median(base), format);
}

void compareKeys(const Program& ours, const Program& base) {
    for (const auto& k : ours.costs) {
        // Keys are paired by label, not by position, as the two builds need not have been driven
        // to the same ones. A key that only the baseline has is not listed.
        const auto same = std::find_if(base.costs.begin(), base.costs.end(), [&](const KeyCost& b) { return b.what == k.what; });
        if (same == base.costs.end()) {
            std::printf("   %-48s%11zu%11s\n", k.what.c_str(), k.bytes, "-");
        } else {
            compareRow(k.what.c_str(), static_cast<double>(k.bytes), static_cast<double>(same->bytes), "%11.0f");
        }
    }
}

void baselineTable(const Program& ours, const Program& base) {
    std::printf("\n6. Against the baseline %s, measured in this run, turn about with this build\n", base.binary.c_str());
    if (!base.quiet) std::printf("   (the baseline has no --quiet: its notes after the run are in its bytes)\n");
    std::printf("\n   %-48s%11s%11s%9s\n", "", "this", "baseline", "ratio");
    compareMedians("peak resident memory, typical run, kB", ours.memory.peakKb, base.memory.peakKb, "%11.0f");
    compareMedians("  of it mapped by no other process, kB", ours.memory.privateKb, base.memory.privateKb, "%11.0f");
    compareMedians("resident memory at the splash's key wait, kB", pick(ours.starts.frames, &FrameSample::peakResidentKb),
                   pick(base.starts.frames, &FrameSample::peakResidentKb), "%11.0f");
    compareMedians("first complete frame, ms", pick(ours.starts.frames, &FrameSample::ms),
                   pick(base.starts.frames, &FrameSample::ms), "%11.2f");
    compareMedians("CPU while waiting 2 s for a key, us", pick(ours.starts.idle, &IdleSample::cpuUs),
                   pick(base.starts.idle, &IdleSample::cpuUs), "%11.1f");
    compareMedians("CPU while a line input waits 2 s, us", pick(ours.starts.lineIdle, &IdleSample::cpuUs),
                   pick(base.starts.lineIdle, &IdleSample::cpuUs), "%11.1f");
    // Only the baseline needs this check: run returns before any table when a typical run of this
    // build fails. Finished here speaks of the baseline's first run, so these rows appear even if
    // a later one failed.
    if (base.typical.finished) {
        compareRow("typical run, bytes written", static_cast<double>(ours.typical.bytes),
                   static_cast<double>(base.typical.bytes), "%11.0f");
        compareRow("echo: keys after an answer's first at glyph cost", ours.typical.laterAtGlyphCost,
                   base.typical.laterAtGlyphCost, "%11.0f");
        compareRow("echo: an answer's first key at glyph cost", ours.typical.firstAtGlyphCost,
                   base.typical.firstAtGlyphCost, "%11.0f");
    } else {
        std::printf("   the baseline's typical run could not be driven: %s\n", base.typical.problem.c_str());
    }
    std::printf("   bytes per keystroke:\n");
    compareKeys(ours, base);
}

// Returns 1 only when a binary is not found or a typical run of this build cannot be driven; a
// missed goal still returns 0. The typical runs come first because the tables and the comparison
// all draw on their figures.
int run(int argc, char** argv) {
    const Options options = parse(argc, argv);
    // Handled before the binary is looked up, so the image figures can be had without a built
    // program.
    if (options.imagesOnly) {
        imageWriteTable();
        return 0;
    }
    const auto binary = programAt(options.binary);
    if (!binary) return 1;
    Program ours;
    ours.binary = *binary;
    std::optional<Program> base;
    if (options.baseline) {
        // A baseline that was asked for but is not there ends the benchmark before anything is
        // measured, instead of leaving out its table at the end.
        const auto path = programAt(*options.baseline);
        if (!path) return 1;
        base.emplace();
        base->binary = *path;
        // An earlier build may not know --quiet. The answer is kept in the Program so that its
        // typical runs are started to suit, and the table can say that its notes are counted.
        base->quiet = takesQuiet(*path);
    }
    const auto dialog = findDialog();
    std::printf("MERIDOX benchmark: %s in an 80x25 pseudo-terminal (TERM=xterm-256color)\n", ours.binary.c_str());
    if (base) std::printf("baseline: %s\n", base->binary.c_str());
    std::printf("dialog: %s\n", dialog ? dialog->c_str() : "not found (apt-get install dialog)");

    // Goes false at the baseline's first failed typical run and stays so, which ends its typical
    // runs but not its part in the key costs, the starts and the last table.
    bool baseDriven = base.has_value();
    for (int i = 0; i < kTypicalRuns; ++i) {
        // The keys are listed for the first run of this build alone, so --keys does not repeat the
        // list five times.
        if (!typicalRun(ours, i, options.eachKey && i == 0)) return 1;
        if (baseDriven) baseDriven = typicalRun(*base, i, false);
    }
    typicalRunTable(ours.typical);
    ours.costs = measureKeyCosts(ours.binary);
    if (base) base->costs = measureKeyCosts(base->binary);
    if (ours.costs.empty()) std::printf("\n2. Bytes per keystroke: the run could not be driven to the keys measured\n");
    else keyCostTable(ours.costs);
    Side theirs;
    Floor floor;
    // Plain pointers to ours and to the value inside base: both outlive the call, and base must
    // not be emplaced again while they are in use.
    std::vector<Program*> programs{&ours};
    if (base) programs.push_back(&*base);
    measureStarts(options, dialog, programs, theirs, floor);
    startTable(options, dialog, ours, theirs, floor);

    std::printf("\n4. The renderer alone, in this process\n\n");
    rendererOpeningScreens();
    rendererTyping();
    imageWriteTable();
    if (base) baselineTable(ours, *base);
    return 0;
}

}  // namespace
}  // namespace meridox::bench

int main(int argc, char** argv) { return meridox::bench::run(argc, argv); }
