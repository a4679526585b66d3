// The real program driven one key at a time: after each key the benchmark
// waits until the program is back waiting for the next one, takes what the
// terminal shows, and sets the bytes written against the bytes of the cells
// that changed.
#include "RunFigures.h"

#include <signal.h>

#include <cstdio>
#include <filesystem>
#include <string_view>

#include "PtyChild.h"
#include "ShownFrame.h"
#include "support/RunDirectory.h"

namespace meridox::bench {
namespace {

// Where a printable key is typed: not in an answer, as an answer's first key
// (the prompt drawn last), or after others at the end of the answer.
enum class Typed { Other, First, Later };

struct Key {
    std::string bytes;
    std::string phase;  // the screen it is typed on
    Typed typed = Typed::Other;
};

using Script = std::vector<Key>;

// An answer typed key by key, then Enter.
void answer(Script& script, std::string_view text, const std::string& phase) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        script.push_back(Key{std::string(1, text[i]), phase, i == 0 ? Typed::First : Typed::Later});
    }
    script.push_back(Key{"\r", phase});
}

Script typicalRun() {
    Script s{{" ", "splash"}, {" ", "title"}};
    answer(s, "2", "menu");
    for (std::string_view text : {"DOORX", "D:\\WC30\\DOORS\\QX", "D:\\WC30", "Y", "4", "QX", "QX"}) {
        answer(s, text, "form");
    }
    answer(s, "Y", "confirmation");
    s.push_back({" ", "file-creation screen"});
    s.push_back({" ", "completion note"});
    s.push_back({" ", "farewell screen, then the end"});
    return s;
}

PhaseFigures& phaseOf(std::vector<PhaseFigures>& phases, const std::string& name) {
    if (phases.empty() || phases.back().phase != name) phases.push_back(PhaseFigures{name});
    return phases.back();
}

void printKey(const Key& key, std::size_t bytes, std::size_t bound) {
    std::string shown;
    for (unsigned char c : key.bytes) {
        if (c == '\r') shown += "Enter";
        else if (c == ' ') shown += "Space";
        else shown += static_cast<char>(c);
    }
    std::printf("   key %-6s on the %-30s %6zu bytes, lower bound %6zu\n", shown.c_str(), key.phase.c_str(), bytes, bound);
}

}  // namespace

bool takesQuiet(const std::string& binary) {
    const test::RunDirectory dir("bench");
    PtyChild child({binary, "--quiet"}, dir.path());
    return child.waitIdle();
}

TypicalRunFigures measureTypicalRun(const std::string& binary, bool eachKey, bool quiet) {
    TypicalRunFigures run;
    const test::RunDirectory dir("bench");
    // The screens' bytes: the notes on standard error after the run, which
    // share the terminal here, are left out.
    std::vector<std::string> argv{binary};
    if (quiet) argv.push_back("--quiet");
    PtyChild child(argv, dir.path());
    if (!child.waitIdle()) {
        run.problem = "the program did not come to its first key wait";
        return run;
    }
    ShownFrame before;  // the fresh terminal
    ShownFrame shown(child.screen());
    run.phases.push_back(PhaseFigures{"start: splash drawn", 0, child.outputBytes(), before.boundTo(shown)});
    const Script script = typicalRun();
    for (std::size_t i = 0; i < script.size(); ++i) {
        const Key& key = script[i];
        if (i + 1 == script.size()) {
            if (auto f = child.figures()) {
                run.peakResidentKb = f->peakResidentKb;
                run.privateKb = f->privateKb;
            }
        }
        const std::size_t outputBefore = child.outputBytes();
        if (!child.keyAndWait(key.bytes)) {
            run.problem = "no key wait after key " + std::to_string(i + 1) + " on the " + key.phase;
            return run;
        }
        const ShownFrame after(child.screen());
        const std::size_t bytes = child.outputBytes() - outputBefore;
        const std::size_t bound = shown.boundTo(after);
        if (eachKey) printKey(key, bytes, bound);
        PhaseFigures& phase = phaseOf(run.phases, key.phase);
        ++phase.keys;
        phase.bytes += bytes;
        phase.bound += bound;
        const int atGlyphCost = bytes == key.bytes.size() ? 1 : 0;
        if (key.typed == Typed::First) {
            ++run.firstKeys;
            run.firstAtGlyphCost += atGlyphCost;
        } else if (key.typed == Typed::Later) {
            ++run.laterKeys;
            run.laterAtGlyphCost += atGlyphCost;
        }
        shown = after;
    }
    run.exitStatus = child.waitExit();
    for (const auto& phase : run.phases) {
        run.bytes += phase.bytes;
        run.bound += phase.bound;
    }
    std::error_code ec;
    const auto size = std::filesystem::file_size(dir.path() + "/DOORX.BAT", ec);
    run.fileBytes = ec ? 0 : static_cast<std::size_t>(size);
    run.finished = run.exitStatus.has_value();
    if (!run.finished) run.problem = "the program did not end after the last key";
    return run;
}

std::vector<KeyCost> measureKeyCosts(const std::string& binary) {
    struct Measured {
        std::string keys;
        const char* what;  // nullptr: a key on the way, not reported
        std::size_t glyphBytes = 0;
    };
    const std::vector<Measured> script{
        {" ", nullptr}, {" ", nullptr}, {"2", nullptr}, {"\r", nullptr},
        // The batch name: DORX, then é (code 130, two bytes in UTF-8) and
        // Backspace, then an O put in between in insert mode.
        {"D", "printable key, the first of an answer (D)", 1},
        {"O", nullptr}, {"R", nullptr},
        {"X", "printable key at the end of a line (X)", 1},
        {"\xc3\xa9", "printable key at the end of a line (\xc3\xa9, code 130)", 2},
        {"\x7f", "Backspace at the end of a line"},
        {"\x1b[H", "Home (cursor to the start)"},
        {"\x1b[C", nullptr},
        {"\x1b[2~", "Ins (overwrite to insert: cursor shape)"},
        {"O", "insert mode: O typed before RX"},
        {"\r", nullptr},
        {"D", nullptr}, {"\r", nullptr}, {"D", nullptr}, {"\r", nullptr},
        {"X", nullptr},
        {"\r", "refused answer (multi-node X): bell and redraw"},
    };
    const test::RunDirectory dir("bench");
    PtyChild child({binary}, dir.path());
    if (!child.waitIdle()) return {};
    std::vector<KeyCost> costs;
    ShownFrame shown(child.screen());
    for (const auto& key : script) {
        const std::size_t outputBefore = child.outputBytes();
        if (!child.keyAndWait(key.keys) || child.ended()) return {};
        const ShownFrame after(child.screen());
        if (key.what != nullptr) {
            costs.push_back(KeyCost{key.what, child.outputBytes() - outputBefore, shown.boundTo(after), key.glyphBytes});
        }
        shown = after;
    }
    kill(child.pid(), SIGTERM);
    child.waitExit();
    return costs;
}

}  // namespace meridox::bench
