#pragma once
// Runs a program in a pseudo-terminal of a given size and reads its screen
// through libvterm: a test types keys, waits (with a timeout, never forever)
// until the screen shows what it expects, resizes the terminal, sends
// signals, hangs the terminal up, and checks the exit status and that the
// terminal's modes are as they were before the program started.
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/PtyStart.h"
#include "support/VtermScreen.h"

namespace meridox::test {

// A piece of the answers to the program's query, and when it comes.
struct AnswerPiece {
    std::string bytes;
    std::chrono::milliseconds after;  // from the query
};

struct PtyOptions {
    int rows = 25;
    int cols = 80;
    std::string workdir;     // where the program runs; empty: the test's own directory
    std::string stdoutPath;  // when set, the program's standard output goes to this file
    std::string stderrPath;  // when set, the program's standard error goes to this file
    std::vector<std::string> args;  // the program's arguments
    bool stdinFromNull = false;  // standard input from /dev/null instead of the terminal
    std::string stdinPath;       // when set, standard input comes from this file (a key script)
    // When set, the program is started through this command: launcher[0]
    // (an absolute path) runs with the rest of it as its arguments and the
    // binary's path as the last one. Empty: the binary is started itself.
    std::vector<std::string> launcher;
    // Changes to the program's environment (see PtyStart).
    std::vector<std::string> environment;
    // When set, the terminal answers the program's queries with these bytes
    // (once its output holds the Primary Device Attributes query), as a
    // particular terminal would, instead of with libvterm's own answers.
    std::optional<std::string> answers;
    // When `answers` is set: they come this long after the query, and in
    // pieces cut at these places, each piece `answersGap` after the one
    // before, as over a slow link.
    std::chrono::milliseconds answersAfter{0};
    std::vector<std::size_t> answersCutAt;
    std::chrono::milliseconds answersGap{0};
    // The terminal is held open after the program has ended, as by the shell
    // it returns to, so that what it left unread stays there (leftInput()).
    bool holdTerminal = false;
};

class PtySession {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kDefaultTimeout{5000};

    explicit PtySession(const std::string& binary, PtyOptions options = {});
    ~PtySession();  // kills and reaps a program still running
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    // Bytes as typed on the keyboard.
    void type(std::string_view bytes);
    // The same, but never blocking on a program that has stopped reading:
    // output is read meanwhile, and what has not been written when the
    // timeout passes is given up. Returns how many bytes were written.
    std::size_t typeWhileReading(std::string_view bytes, std::chrono::milliseconds timeout = kDefaultTimeout);
    // Reads output into the screen until the predicate holds; false on timeout.
    bool waitFor(const std::function<bool(const VtermScreen&)>& done,
                 std::chrono::milliseconds timeout = kDefaultTimeout);
    bool waitForText(std::string_view text, std::chrono::milliseconds timeout = kDefaultTimeout);
    // Reads output until none has come for `quiet` (or `limit` has passed).
    void settle(std::chrono::milliseconds quiet = std::chrono::milliseconds{150},
                std::chrono::milliseconds limit = kDefaultTimeout);
    // Reads whatever output arrives during this time.
    void pump(std::chrono::milliseconds duration);

    const VtermScreen& screen() const { return screen_; }
    // Changes the terminal's size (the program gets SIGWINCH).
    void resize(int rows, int cols);
    void signal(int signo);
    // Closes the terminal's master side, as when a connection drops.
    void hangUp();

    // The exit code, or minus the signal number when a signal killed it;
    // nullopt if it is still running after the timeout.
    std::optional<int> waitExit(std::chrono::milliseconds timeout = kDefaultTimeout);
    bool running();

    // What the program left unread in the terminal's input (the next
    // program there would read it), taken once the far end has sent every
    // answer still to come; only with holdTerminal.
    std::string leftInput();

    // Modes of the terminal now (not after a hang-up).
    termios modesNow() const;
    // True when the modes now equal those before the program started;
    // otherwise *why says how.
    bool modesRestored(std::string* why = nullptr) const;

    // Every byte the program has written to the terminal, and a way to count
    // from a point on.
    const std::string& output() const { return output_; }
    void clearOutput() { output_.clear(); }
    pid_t pid() const { return pid_; }

private:
    bool readOnce(std::chrono::milliseconds timeout);
    void answer();
    std::chrono::milliseconds untilNextAnswer(std::chrono::milliseconds timeout) const;

    VtermScreen screen_;
    bool ownAnswers_ = false;
    std::vector<AnswerPiece> answers_;
    std::optional<Clock::time_point> askedAt_;
    int master_ = -1;
    int slave_ = -1;
    pid_t pid_ = -1;
    termios before_{};
    std::string output_;
    std::optional<int> exit_;
};

}  // namespace meridox::test
