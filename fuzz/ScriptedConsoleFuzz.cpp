// Key scripts on any bytes, read in pieces of any size. Input layout: a
// flags byte (bit 0: code page 437, else UTF-8; bits 1-2: no terminal, a
// terminal, one where keys are typed, one where Ctrl+C is typed), a byte P
// (mod 32), then P plan bytes, then the script. Plan byte i says how long
// the i-th read is (low five bits: 1-32 bytes) and, on a terminal, how many
// reads before it come back empty because the script is slow (bits 5-6);
// the plan is used round and round. No plan bytes: the script comes in one
// read.
//
// Checked: every call ends, with a bounded number of reads; every key is a
// valid key code, at most one a byte of the script (and one more, the
// Enter that ends a last line without its line end); the end of the script
// ends the run (InputEnded) and keeps ending it; the keys do not depend on
// how the script is cut, on a slow script, on keys typed at the terminal
// (but a Ctrl+C typed there stops the run at once) or on the kind of line
// end (LF, CR LF or CR, each one Enter); a script of plain characters, line
// ends and Esc right before a line end gives its characters, Esc and Enter,
// and an Enter after its last line when that has no line end.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "ReportedKeys.h"
#include "console/ConsoleHost.h"
#include "console/ExitStatus.h"
#include "console/KeyCodes.h"
#include "support/ScriptedHost.h"
// The scripted console's header.
#include "host/ScriptedConsole.h"

namespace {

namespace keys = meridox::keys;
using meridox::Charset;
using Keys = std::vector<std::string>;

enum class Terminal { None, Quiet, Typing, CtrlC };

struct Step {
    std::size_t length;
    int slowReads;
};

Step stepOf(std::uint8_t plan) { return Step{static_cast<std::size_t>(plan & 0x1F) + 1, (plan >> 5) & 3}; }

// The script's bytes by the plan: a read takes the next step's length,
// after as many empty reads as the step says when a time limit is given.
class PlannedScript : public meridox::ScriptInput {
public:
    PlannedScript(std::string_view bytes, std::string_view plan, bool onTerminal)
        : bytes_(bytes), plan_(plan), onTerminal_(onTerminal) {}

    std::string read(std::optional<std::chrono::milliseconds> within) override {
        FUZZ_CHECK(++reads_ <= 4 * (bytes_.size() + 2), "a script is read a bounded number of times");
        FUZZ_CHECK(within.has_value() == onTerminal_, "a read waits without end only with no terminal to watch");
        if (at_ == bytes_.size()) return {};
        const Step step = plan_.empty() ? Step{bytes_.size(), 0} : stepOf(static_cast<std::uint8_t>(plan_[next_ % plan_.size()]));
        if (within && slowSoFar_ < step.slowReads) {
            ++slowSoFar_;
            return {};
        }
        ++next_;
        slowSoFar_ = 0;
        const std::size_t length = std::min(step.length, bytes_.size() - at_);
        at_ += length;
        return std::string(bytes_.substr(at_ - length, length));
    }
    bool ended() const override { return at_ == bytes_.size(); }

private:
    std::string_view bytes_;
    std::string_view plan_;
    bool onTerminal_;
    std::size_t at_ = 0;
    std::size_t next_ = 0;
    int slowSoFar_ = 0;
    std::size_t reads_ = 0;
};

// Every key of the script until it ends; nullopt when a Ctrl+C typed at the
// terminal stopped the run.
std::optional<Keys> play(std::string_view script, std::string_view plan, Charset charset, Terminal terminal) {
    meridox::test::ScriptedHost display;
    if (terminal == Terminal::Typing) display.type("zq \x1b").key(keys::extended(keys::kF1)).enter();
    if (terminal == Terminal::CtrlC) display.type("a\x03");
    PlannedScript input(script, plan, terminal != Terminal::None);
    meridox::ScriptedConsole console(input, terminal == Terminal::None ? nullptr : &display, charset);
    Keys got;
    try {
        for (;;) {
            got.push_back(console.waitKey());
            FUZZ_CHECK(got.size() <= script.size() + 1,
                       "at most one key a byte of the script, and the Enter of a last line without its line end");
            FUZZ_CHECK(fuzzkeys::isValidKey(got.back()), "a script's key is a valid key code");
            FUZZ_CHECK(console.pollKey().empty(), "a script has nothing typed ahead");
        }
    } catch (const meridox::InputEnded&) {
    } catch (const meridox::HostEnded& ended) {
        FUZZ_CHECK(terminal == Terminal::CtrlC && got.empty(), "only a Ctrl+C typed stops the run, and at once");
        FUZZ_CHECK(ended.status == meridox::kExitBreak, "a Ctrl+C typed ends with the break's status");
        return std::nullopt;
    } catch (...) {
        FUZZ_CHECK(false, "a script ends with InputEnded and nothing else");
    }
    FUZZ_CHECK(terminal != Terminal::CtrlC, "a Ctrl+C typed at the terminal is not missed");
    try {
        console.waitKey();
        FUZZ_CHECK(false, "a script that has ended gives no more keys");
    } catch (const meridox::InputEnded&) {
    }
    return got;
}

// The script with each line end (LF, CR LF or CR) written as `end`.
std::string withLineEnds(std::string_view script, std::string_view end) {
    std::string out;
    for (std::size_t i = 0; i < script.size(); ++i) {
        if (script[i] == '\r' && i + 1 < script.size() && script[i + 1] == '\n') ++i;
        if (script[i] == '\r' || script[i] == '\n') {
            out += end;
        } else {
            out += script[i];
        }
    }
    return out;
}

bool isLineEnd(char ch) { return ch == '\r' || ch == '\n'; }

// The keys of a script of plain characters, line ends and Esc right before
// a line end; nullopt for any other script.
std::optional<Keys> plainKeys(std::string_view script, Charset charset) {
    Keys out;
    for (std::size_t i = 0; i < script.size(); ++i) {
        const auto byte = static_cast<unsigned char>(script[i]);
        if (byte == '\n' && i > 0 && script[i - 1] == '\r') continue;
        if (isLineEnd(script[i])) {
            out.emplace_back(1, keys::kEnter);
        } else if (byte == keys::kEsc) {
            if (i + 1 == script.size() || !isLineEnd(script[i + 1])) return std::nullopt;
            out.emplace_back(1, keys::kEsc);
        } else if (byte == 0) {
            out.push_back(keys::extended(keys::kCtrl2));
        } else if (byte == 0x7f) {
            out.emplace_back(1, keys::kBackspace);
        } else if (byte < 0x80 || charset == Charset::Cp437) {
            out.emplace_back(1, static_cast<char>(byte));
        } else {
            return std::nullopt;
        }
    }
    if (!script.empty() && !isLineEnd(script.back())) out.emplace_back(1, keys::kEnter);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const Charset charset = (data[0] & 1) != 0 ? Charset::Cp437 : Charset::Utf8;
    const auto terminal = static_cast<Terminal>((data[0] >> 1) & 3);
    const std::size_t planLength = std::min<std::size_t>(data[1] % 32, size - 2);
    const std::string_view plan(reinterpret_cast<const char*>(data + 2), planLength);
    const std::string_view script(reinterpret_cast<const char*>(data + 2 + planLength), size - 2 - planLength);

    const std::optional<Keys> planned = play(script, plan, charset, terminal);
    const std::optional<Keys> whole = play(script, {}, charset, Terminal::None);
    if (planned) FUZZ_CHECK(*planned == *whole, "the keys do not depend on the reads, the pace or the terminal");
    for (const std::string_view end : {"\n", "\r\n", "\r"}) {
        FUZZ_CHECK(play(withLineEnds(script, end), plan, charset, Terminal::None) == whole,
                   "LF, CR LF and CR are each one Enter");
    }
    if (const std::optional<Keys> expected = plainKeys(script, charset)) {
        FUZZ_CHECK(*whole == *expected, "plain characters, Esc before a line end and Enter as they are");
    }
    return 0;
}
