// The real program under random keys and resizes for a bounded time, run
// after run, each in a directory of its own: printable text, control codes,
// the escape sequences of cursor and function keys with modifiers, broken
// and unknown sequences, UTF-8 (valid or not), long pastes and plausible
// answers, with the terminal resized after every batch (also below 80 x 25
// and back); a run still going when its batches are done is ended with
// Ctrl+C at a question and keys at the prompts. The program must answer
// every resize, end each run with status 0, 1 or 130 and the reason for it
// on the screen, never crash or report through a sanitizer, write nothing
// to the terminal but well-formed sequences and glyphs, and hand the
// terminal back as it was.
//
// MERIDOX_SOAK_SECONDS sets the time (15 s by default), MERIDOX_SOAK_SEED
// the seed (a fixed one by default); a failure names the seed and the run.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "console/Cp437.h"
#include "support/PtySession.h"
#include "support/RunDirectory.h"
#include "support/TerminalOutputCheck.h"

namespace meridox {
namespace {

using std::chrono::milliseconds;
using test::PtySession;
using test::VtermScreen;
using Clock = std::chrono::steady_clock;

constexpr int kDefaultSeconds = 15;
constexpr std::uint64_t kDefaultSeed = 0x4d455249444f58;  // "MERIDOX"
// How long the program may take to answer; generous for a sanitizer build
// on a busy machine.
constexpr milliseconds kAnswerWait{10000};
// How long typing may wait while the terminal is too small (keys are then
// held back and the terminal's buffer can fill).
constexpr milliseconds kHeldBackWait{200};
// No output for this long: the program has read the keys typed so far.
constexpr milliseconds kQuiet{150};

// The size notice begins with a reset and an erase, which no frame of the
// screen's cells begins with; a repaint after a resize begins with an erase.
constexpr std::string_view kNoticeStart = "\x1b[0m\x1b[2J";
constexpr std::string_view kSizeNotice = "80x25";
constexpr std::string_view kRepaintStart = "\x1b[2J";
// The last bytes the program writes: the cursor in the terminal's own shape, shown.
constexpr std::string_view kHandBack = "\x1b[0 q\x1b[?25h";

std::uint64_t environmentNumber(const char* name, std::uint64_t byDefault) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return byDefault;
    return std::strtoull(text, nullptr, 0);
}

std::string escaped(std::string_view bytes, std::size_t limit = 400) {
    std::ostringstream s;
    for (std::size_t i = 0; i < bytes.size() && i < limit; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            s << c;
        } else {
            s << "\\x" << std::hex << (c < 16 ? "0" : "") << int(c) << std::dec;
        }
    }
    if (bytes.size() > limit) s << "... (" << bytes.size() << " bytes)";
    return s.str();
}

// ---- What the keys must never do ----------------------------------------------------

// A batch name can only leave the current directory through a separator or
// a drive's colon. The keys typed never carry one: those bytes are dropped,
// and the application keypad's divide key (SS3 o, with any parameters)
// becomes SS3 p.
//
// Ctrl+C, Ctrl+Z and Ctrl+\ are keys to the program, but signals to a
// terminal handed back to the shell, which then also throws away the output
// not yet read (the program's last frame among it). A random key can come
// after the run's last one, so these three are dropped too; Ctrl+C is typed
// only on purpose, at a question, to end a run.
//
// The guard follows the bytes across batches, as the program reads them as
// one stream.
class KeyGuard {
public:
    std::string filter(std::string_view bytes, bool breakAllowed = false) {
        std::string out;
        for (char c : bytes) {
            if (c == '/' || c == '\\' || c == ':') continue;
            if ((c == kCtrlC && !breakAllowed) || c == kCtrlZ || c == kCtrlBackslash) continue;
            if (state_ == State::InSs3 && c == 'o') c = 'p';
            out += c;
            advance(c);
        }
        return out;
    }

    // After only part of a filtered batch was typed: the state after that part.
    void rewind(std::string_view typed, const KeyGuard& before) {
        state_ = before.state_;
        for (char c : typed) advance(c);
    }

private:
    static constexpr char kCtrlC = 0x03;
    static constexpr char kCtrlZ = 0x1a;
    static constexpr char kCtrlBackslash = 0x1c;
    enum class State { Plain, AfterEsc, InSs3 };

    void advance(char c) {
        const auto b = static_cast<unsigned char>(c);
        if (b == 0x1b) {
            state_ = State::AfterEsc;
        } else if (state_ == State::AfterEsc && c == 'O') {
            state_ = State::InSs3;
        } else if (state_ == State::InSs3 && b >= 0x20 && b <= 0x3f) {
            // parameters and intermediates: still inside the sequence
        } else {
            state_ = State::Plain;
        }
    }

    State state_ = State::Plain;
};

// ---- Random keys ------------------------------------------------------------------

class KeyGenerator {
public:
    explicit KeyGenerator(std::uint64_t seed) : rng_(seed) {}

    // A batch of input of one kind: editing a line, answering, noise, a
    // paste edited afterwards, or a mixture of everything.
    std::string batch() {
        const int roll = number(0, 99);
        if (roll < 35) return repeat(number(3, 20), [this] { return editingPiece(); });
        if (roll < 60) return repeat(number(1, 3), [this] { return (chance(0.3) ? editingKey() : "") + answer(); });
        if (roll < 80) return repeat(number(1, 8), [this] { return noisePiece(); });
        if (roll < 90)
            return paste() + repeat(number(0, 10), [this] { return editingKey(); }) + (chance(0.5) ? "\r" : "");
        return repeat(number(1, 8), [this] { return anyPiece(); });
    }

    int number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
    bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }
    template <typename T, std::size_t N>
    const T& pick(const std::array<T, N>& from) {
        return from[static_cast<std::size_t>(number(0, static_cast<int>(N) - 1))];
    }

private:
    template <typename F>
    std::string repeat(int n, F piece) {
        std::string out;
        for (int i = 0; i < n; ++i) out += piece();
        return out;
    }

    std::string editingPiece() {
        const int roll = number(0, 99);
        if (roll < 40) return printable(number(1, 12));
        if (roll < 85) return editingKey();
        if (roll < 95) return utf8();
        return "\r";
    }

    std::string noisePiece() {
        switch (number(0, 3)) {
            case 0: return malformed();
            case 1: return controlCode();
            case 2: return altKey();
            default: return utf8();
        }
    }

    std::string anyPiece() {
        const int roll = number(0, 99);
        if (roll < 30) return editingPiece();
        if (roll < 45) return "\r";
        if (roll < 60) return answer();
        if (roll < 90) return noisePiece();
        return paste();
    }

    std::string printable(int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += static_cast<char>(number(0x20, 0x7e));
        return out;
    }

    // A whole answer, the line first erased with Ctrl+U.
    std::string answer() {
        static constexpr std::array<std::string_view, 20> kAnswers{
            "1",      "2",         "3", "4",   "y",     "n",       "Y",   "N", "qx", "doorx",
            "qx.exe", "abcdefghi", "",  "a.b", "x.bat", "\"a,b\"", "a,b", "0", "-2", "  4  ",
        };
        return "\x15" + std::string(pick(kAnswers)) + "\r";
    }

    // A key of the line editor, or one it refuses: its control codes, and
    // the sequences of cursor, editing and function keys in their xterm,
    // vt220, rxvt and Linux console forms, with and without modifiers.
    std::string editingKey() {
        static constexpr std::array<std::string_view, 16> kControls{
            "\x08", "\x09", "\x05", "\x12", "\x02", "\x06",   "\x0b",    "\x1d",
            "\x04", "\x15", "\x0a", "\x14", "\x7f", "\x1b[Z", "\x1b[[A", "\x1b[[E",
        };
        static constexpr std::array<char, 10> kFinals{'A', 'B', 'C', 'D', 'H', 'F', 'P', 'Q', 'R', 'S'};
        static constexpr std::array<char, 3> kRxvtFinals{'^', '$', '@'};
        static constexpr std::array<int, 26> kTildes{1,  2,  3,  4,  5,  6,  7,  8,  11, 12, 13, 14, 15,
                                                     17, 18, 19, 20, 21, 23, 24, 25, 26, 28, 29, 31, 34};
        switch (number(0, 9)) {
            case 0:
            case 1:
            case 2: return std::string(pick(kControls));
            case 3: return std::string("\x1b[") + pick(kFinals);
            case 4: return std::string("\x1bO") + pick(kFinals);
            case 5:
            case 6: return "\x1b[1;" + std::to_string(number(2, 8)) + pick(kFinals);
            case 7:
                return "\x1b[" + std::to_string(pick(kTildes)) +
                       (chance(0.5) ? ";" + std::to_string(number(2, 8)) : "") + "~";
            case 8: return "\x1b[" + std::to_string(pick(kTildes)) + pick(kRxvtFinals);
            default: return std::string(chance(0.5) ? "\x1b[" : "\x1bO") + static_cast<char>(number('a', 'd'));
        }
    }

    // Any C0 control or DEL (the guard drops the three that can be signals).
    std::string controlCode() {
        const int b = number(0, 32);
        return std::string(1, static_cast<char>(b == 32 ? 0x7f : b));
    }

    std::string altKey() {
        if (chance(0.3)) return "\x1b\x1b[" + std::string(1, static_cast<char>(number('A', 'D')));
        if (chance(0.2)) return "\x1bO" + std::string(1, static_cast<char>(number('j', 'y')));  // keypad
        return "\x1b" + printable(1);
    }

    std::string malformed() {
        switch (number(0, 7)) {
            case 0: return "\x1b";  // a lone Esc, read as Esc once the wait is over
            case 1: return "\x1b" + std::string(1, static_cast<char>(number(0, 255)));
            case 2: {  // parameters, then any byte at all
                std::string s = "\x1b[";
                for (int i = number(0, 6); i > 0; --i) s += static_cast<char>(number(0x20, 0x3f));
                return s + static_cast<char>(number(0, 255));
            }
            case 3: return "\x1b[" + std::string(static_cast<std::size_t>(number(60, 90)), '9');  // longer than any key
            case 4: return "\x1b[99999999;99999999" + std::string(1, static_cast<char>(number(0x40, 0x7e)));
            case 5: return "\x1b[?" + std::to_string(number(0, 2000)) + (chance(0.5) ? "h" : "l");
            case 6: return "\x1b[" + std::to_string(number(1, 25)) + ";" + std::to_string(number(1, 80)) + "R";
            default: return "\x1b[[" + std::string(1, static_cast<char>(number(0x20, 0x7e)));
        }
    }

    std::string utf8() {
        switch (number(0, 4)) {
            case 0:
            case 1: return cp437::encodeUtf8(cp437::toUnicode(static_cast<std::uint8_t>(number(1, 255))));
            case 2: return cp437::encodeUtf8(static_cast<char32_t>(number(0x80, 0x2fff)));
            case 3: return cp437::encodeUtf8(static_cast<char32_t>(number(0x10000, 0x10ffff)));
            default: {  // bytes that are no UTF-8
                std::string s;
                for (int i = number(1, 4); i > 0; --i) s += static_cast<char>(number(0x80, 0xff));
                return s;
            }
        }
    }

    std::string paste() {
        std::string s = printable(number(100, 3000));
        if (chance(0.5)) s += "\r";
        return s;
    }

    std::mt19937_64 rng_;
};

// ---- Terminal sizes ---------------------------------------------------------------

struct Size {
    int rows;
    int cols;
    bool tooSmall() const { return rows < 25 || cols < 80; }
};

// 80 x 25 twice: the size the program is made for comes up most.
constexpr std::array<Size, 6> kLargeEnough{{{25, 80}, {25, 81}, {26, 80}, {30, 100}, {43, 132}, {25, 80}}};
constexpr std::array<Size, 7> kTooSmall{{{25, 79}, {24, 80}, {24, 79}, {12, 40}, {5, 20}, {2, 4}, {1, 1}}};

// ---- One run -------------------------------------------------------------------------

struct Tally {
    int runs = 0;
    int batches = 0;
    std::size_t bytesTyped = 0;
    std::map<int, int> statuses;
};

class SoakRun {
public:
    SoakRun(std::uint64_t seed, Tally& tally) : keys_(seed), tally_(tally) {
        test::PtyOptions o;
        o.workdir = dir_.path();
        session_.emplace(MERIDOX_BINARY, o);
    }

    void run(int batches) {
        ASSERT_TRUE(session_->waitForText("Press any key", kAnswerWait)) << session_->screen().dump();
        for (int b = 0; b < batches && inRawMode(); ++b) {
            typeBatch();
            if (::testing::Test::HasFailure() || !inRawMode()) break;
            checkAnswering();
            if (::testing::Test::HasFailure()) return;
        }
        if (::testing::Test::HasFailure()) return;
        if (inRawMode()) endTheRun();
        if (!::testing::Test::HasFailure()) checkTheEnd();
    }

private:
    // Keys are typed only while the program has the terminal: once it has
    // handed it back (it writes the hand-back, then restores the modes),
    // Ctrl+C would be a signal and the rest an echo.
    bool inRawMode() {
        return session_->running() && session_->output().find(kHandBack) == std::string::npos &&
               (session_->modesNow().c_lflag & ISIG) == 0;
    }

    // Types one batch; only while the terminal is too small may the program
    // leave keys unread.
    void typeBatch() {
        const KeyGuard before = guard_;
        const std::string bytes = guard_.filter(keys_.batch());
        last_ = bytes;
        const std::size_t typed = session_->typeWhileReading(bytes, size_.tooSmall() ? kHeldBackWait : kAnswerWait);
        if (typed < bytes.size()) guard_.rewind(std::string_view(bytes).substr(0, typed), before);
        ++tally_.batches;
        tally_.bytesTyped += typed;
        if (typed < bytes.size() && !size_.tooSmall() && inRawMode()) {
            ADD_FAILURE() << "the program stopped reading keys: " << typed << " of " << bytes.size()
                          << " bytes taken\nlast batch: " << escaped(last_) << "\n"
                          << session_->screen().dump();
        }
    }

    // After each batch the program must show that it still answers, in a
    // way that output left over from the batch's keys cannot fake. Made too
    // small, the terminal gets the size notice, which only a resize draws;
    // while it is up, nothing else is drawn, so back at a size large enough
    // the next erase is the repaint for that size.
    void checkAnswering() {
        if (size_.tooSmall()) {
            resizeTo(keys_.pick(kLargeEnough));
            return;
        }
        resizeTo(keys_.pick(kTooSmall));
        if (!::testing::Test::HasFailure() && keys_.chance(0.7)) resizeTo(keys_.pick(kLargeEnough));
    }

    void resizeTo(Size to) {
        const std::size_t from = session_->output().size();
        const bool fromSmall = size_.tooSmall();
        session_->resize(to.rows, to.cols);
        size_ = to;
        const std::string_view sign = to.tooSmall() ? kNoticeStart : kRepaintStart;
        const bool answered = session_->waitFor(
            [&](const VtermScreen& s) {
                const bool drawn = session_->output().find(sign, from) != std::string::npos;
                return drawn && (!to.tooSmall() || to.cols < 5 || s.contains(kSizeNotice));
            },
            kAnswerWait);
        if (!answered && session_->running()) {
            ADD_FAILURE() << "no " << (to.tooSmall() ? "size notice" : "repaint") << " for " << to.cols << "x"
                          << to.rows << " within " << kAnswerWait.count() << " ms\nlast batch: " << escaped(last_)
                          << "\n"
                          << session_->screen().dump();
            return;
        }
        if (answered && fromSmall && !to.tooSmall()) {
            EXPECT_FALSE(session_->screen().contains("enlarge")) << session_->screen().dump();
        }
    }

    // Ctrl+C while a question is asked (the cursor is shown), another key
    // at the prompts; never Ctrl+C at the last one, after which the terminal
    // is handed back and Ctrl+C would be a signal again.
    std::string endingKey() {
        const VtermScreen& s = session_->screen();
        const bool lastPrompt = s.contains("Hit any key to return to system") || s.contains("The choice becomes ");
        return s.cursorVisible() && !lastPrompt ? "\x03" : "k";
    }

    // Keys held back while the terminal was too small are read after the
    // repaint; once more too small shows they were answered. Then at 80 x 25,
    // a key at a time until the program ends: Ctrl+C breaks a question,
    // another key passes a prompt or ends the last one.
    void endTheRun() {
        if (size_.tooSmall()) resizeTo(keys_.pick(kLargeEnough));
        if (!::testing::Test::HasFailure()) resizeTo(keys_.pick(kTooSmall));
        if (!::testing::Test::HasFailure()) resizeTo(Size{25, 80});
        if (::testing::Test::HasFailure()) return;
        const auto deadline = Clock::now() + 2 * kAnswerWait;
        while (inRawMode() && Clock::now() < deadline) {
            // The keys still queued are read first, so that the key chosen
            // fits the screen the program is really at.
            session_->settle(kQuiet, kAnswerWait);
            if (!inRawMode()) break;
            // These keys make the program write something, unless the end
            // sequence's pause takes them; when nothing comes, the program
            // must still answer a resize.
            const std::size_t before = session_->output().size();
            session_->typeWhileReading(guard_.filter(endingKey(), true), milliseconds{100});
            const bool wrote = session_->waitFor(
                [&](const VtermScreen&) { return session_->output().size() > before || !session_->running(); },
                milliseconds{1000});
            if (!wrote && inRawMode()) {
                resizeTo(keys_.pick(kTooSmall));
                if (!::testing::Test::HasFailure()) resizeTo(Size{25, 80});
                if (::testing::Test::HasFailure()) return;
            }
        }
    }

    // The whole output fed at once to an 80 x 25 screen: the program draws
    // for 80 x 25 whatever the terminal's size, and repaints after each
    // resize, so this is its last frame.
    void checkTheEnd() {
        const std::optional<int> status = session_->waitExit(kAnswerWait);
        const std::string& out = session_->output();
        ASSERT_TRUE(status.has_value()) << "the program did not end\nlast batch: " << escaped(last_) << "\n"
                                        << session_->screen().dump();
        ++tally_.statuses[*status];
        // What the program wrote ends with the cursor shown in the
        // terminal's own shape; after that the terminal is the shell's again
        // and echoes what is typed.
        const std::size_t handBack = out.rfind(kHandBack);
        ASSERT_NE(handBack, std::string::npos) << "the terminal was not handed back\n" << session_->screen().dump();
        const std::string_view written = std::string_view(out).substr(0, handBack + kHandBack.size());
        VtermScreen last(25, 80);
        last.feed(written);
        const std::string context = "\nlast batch: " + escaped(last_) + "\n" + last.dump();
        ASSERT_TRUE(*status == 0 || *status == 1 || *status == 130 || afterTheEnd(*status))
            << "exit status " << *status << context;
        for (std::string_view report : {"Sanitizer", "runtime error"}) {
            const auto at = out.find(report);
            EXPECT_EQ(at, std::string::npos) << escaped(std::string_view(out).substr(std::min(at, out.size())), 3000);
        }
        expectReasonShown(*status, last, context);
        std::string why;
        EXPECT_TRUE(session_->modesRestored(&why)) << why;
        EXPECT_TRUE(last.cursorVisible()) << context;
        if (const auto fault = test::checkTerminalOutput(written))
            ADD_FAILURE() << test::describeFault(*fault, written);
        for (const auto& name : dir_.names()) {
            EXPECT_NE(name.front(), '.') << "a temporary file was left: " << escaped(name);
            EXPECT_TRUE(name.size() > 4 && name.substr(name.size() - 4) == ".BAT") << escaped(name);
            EXPECT_FALSE(dir_.isDirectory(name)) << escaped(name);
        }
    }

    // Ctrl+C or Ctrl+\ reaching the terminal in the moment between the
    // program handing it back (its modes then make them signals again) and
    // its exit, which the guard and the settled screen make rare. Raw mode
    // makes them keys, so during the run they cannot be signals.
    static bool afterTheEnd(int status) { return status == -SIGINT || status == -SIGQUIT; }

    // The status goes with how the run ended: a cleared screen after the
    // farewell, a report, or "*Break*" after the typed line (which may run
    // on from one row to the next).
    static void expectReasonShown(int status, const VtermScreen& last, const std::string& context) {
        std::string rows;
        for (int r = 1; r <= 25; ++r) rows += last.row(r);
        const bool cleared = rows == std::string(2000, ' ');
        const bool reported = last.contains(" in module KELDRIN  at address ");
        const bool broken = rows.find("*Break*") != std::string::npos;
        if (status == 0) {
            EXPECT_TRUE(cleared) << "status 0 without the final clear" << context;
        } else if (status == 1) {
            EXPECT_TRUE(reported) << "status 1 without a report" << context;
        } else if (status == 130) {
            EXPECT_TRUE(broken) << "status 130 without *Break*" << context;
        } else {
            EXPECT_TRUE(cleared || reported || broken) << "signal " << -status << " before the end" << context;
        }
    }

    test::RunDirectory dir_{"soak"};
    KeyGenerator keys_;
    KeyGuard guard_;
    Tally& tally_;
    Size size_{25, 80};
    std::string last_;
    std::optional<PtySession> session_;
};

TEST(Soak, RandomKeysAndResizesThroughTheRealProgram) {
    const auto seconds = static_cast<int>(environmentNumber("MERIDOX_SOAK_SECONDS", kDefaultSeconds));
    const std::uint64_t seed = environmentNumber("MERIDOX_SOAK_SEED", kDefaultSeed);
    const auto deadline = Clock::now() + std::chrono::seconds{seconds};
    Tally tally;
    std::mt19937_64 runs(seed);
    while (Clock::now() < deadline && !::testing::Test::HasFailure()) {
        const std::uint64_t runSeed = runs();
        SCOPED_TRACE("MERIDOX_SOAK_SEED=" + std::to_string(seed) + ", run " + std::to_string(tally.runs) +
                     " (run seed " + std::to_string(runSeed) + ")");
        ++tally.runs;
        SoakRun(runSeed, tally).run(std::uniform_int_distribution<int>(5, 80)(runs));
    }
    std::cout << "soak: seed " << seed << ", " << tally.runs << " runs, " << tally.batches << " batches, "
              << tally.bytesTyped << " bytes typed; exit statuses";
    for (const auto& [status, count] : tally.statuses) std::cout << " " << status << ": " << count;
    std::cout << "\n";
    EXPECT_GT(tally.batches, 0);
}

}  // namespace
}  // namespace meridox
