// The real program in a pseudo-terminal, read back through libvterm: the
// opening screens' cells and colours, keys moving it on, a terminal too
// small, and the terminal handed back after a signal or a hang-up.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/PtySession.h"
#include "support/RunDirectory.h"

namespace meridox {
namespace {

using test::PtyOptions;
using test::PtySession;
using test::RunDirectory;
using test::VtermScreen;

constexpr std::string_view kPrompt = "Press any key to continue...";

bool showsSplash(const VtermScreen& s) { return s.text(22, 1, 28) == kPrompt && s.glyph(5, 33) == 219; }
bool showsTitle(const VtermScreen& s) { return s.contains("MERIDOX") && s.text(22, 1, 28) == kPrompt; }
// The menu waiting with nothing typed: the cursor in its empty answer cell.
bool showsEmptyMenu(const VtermScreen& s) {
    return s.text(18, 30, 20) == "Enter Your Choice:  " && s.cursorRow() == 18 && s.cursorCol() == 49;
}

// From the splash to the title with a key.
void toTheTitle(PtySession& session) {
    ASSERT_TRUE(session.waitFor(showsSplash)) << session.screen().dump();
    session.type(" ");
    ASSERT_TRUE(session.waitFor(showsTitle)) << session.screen().dump();
}

PtyOptions in(const RunDirectory& dir) {
    PtyOptions o;
    o.workdir = dir.path();
    return o;
}

// Every cell of a row outside [from, to] is a blank on black.
void expectBlankOutside(const VtermScreen& s, int row, int from, int to) {
    for (int c = 1; c <= 80; ++c) {
        if (c >= from && c <= to) continue;
        ASSERT_EQ(s.glyph(row, c), 32) << "row " << row << " col " << c << "\n" << s.dump();
        ASSERT_EQ(s.bg(row, c), 0) << "row " << row << " col " << c;
    }
}

TEST(TerminalEndToEnd, SplashScreenCellsAndColours) {
    PtySession session(MERIDOX_BINARY);
    ASSERT_TRUE(session.waitFor(showsSplash)) << session.screen().dump();
    session.settle();
    const VtermScreen& s = session.screen();
    // The goblet in light blue on black.
    EXPECT_EQ(s.text(5, 33, 15), "\xDB             \xDB");
    EXPECT_EQ(s.text(10, 37, 7), "\xDB\xDC\xDC \xDC\xDC\xDB");
    EXPECT_EQ(s.text(16, 34, 13), std::string(13, '\xDF'));
    for (int col : {33, 47}) {
        EXPECT_EQ(s.fg(5, col), 9);
        EXPECT_EQ(s.bg(5, col), 0);
        EXPECT_FALSE(s.blink(5, col));
    }
    // The maker line in white, centred.
    const std::string maker = "Quorvex Systems International, Inc. Presents...";
    EXPECT_EQ(s.text(18, 17, static_cast<int>(maker.size())), maker);
    EXPECT_EQ(s.fg(18, 17), 15);
    expectBlankOutside(s, 18, 17, 16 + static_cast<int>(maker.size()));
    // The prompt blinks white on blue; the rest of its row is black.
    for (int c = 1; c <= 28; ++c) {
        EXPECT_EQ(s.fg(22, c), 15) << c;
        EXPECT_EQ(s.bg(22, c), 1) << c;
        EXPECT_TRUE(s.blink(22, c)) << c;
    }
    expectBlankOutside(s, 22, 1, 28);
    expectBlankOutside(s, 25, 0, -1);
    EXPECT_FALSE(s.cursorVisible());
    EXPECT_FALSE(s.altScreen());
    EXPECT_EQ(s.scrolledLines(), 0);
}

TEST(TerminalEndToEnd, KeysMoveFromSplashToTitle) {
    PtySession session(MERIDOX_BINARY);
    ASSERT_TRUE(session.waitFor(showsSplash)) << session.screen().dump();
    session.type("x");
    ASSERT_TRUE(session.waitFor(showsTitle)) << session.screen().dump();
    session.settle();
    const VtermScreen& s = session.screen();
    EXPECT_EQ(s.glyph(5, 33), 32) << "the splash is cleared";
    struct Line {
        int row;
        int fg;
        std::string text;
    };
    for (const Line& line : {Line{9, 10, "MERIDOX"}, Line{11, 4, "Version 2.0"},
                             Line{13, 9, "File Set-up Program for Wildcat and Other BBS door programs."},
                             Line{15, 15, "Used to create generic door program .BAT files."}}) {
        const int col = static_cast<int>(s.row(line.row).find(line.text)) + 1;
        ASSERT_GT(col, 0) << line.text << "\n" << s.dump();
        EXPECT_EQ(s.fg(line.row, col), line.fg) << line.text;
        EXPECT_EQ(s.bg(line.row, col), 0) << line.text;
        expectBlankOutside(s, line.row, col, col + static_cast<int>(line.text.size()) - 1);
    }
    // The prompt in four colours, none blinking.
    struct Piece {
        int col;
        int fg;
    };
    for (const Piece& p : {Piece{1, 15}, Piece{7, 10}, Piece{15, 15}, Piece{26, 9}}) {
        EXPECT_EQ(s.fg(22, p.col), p.fg) << p.col;
        EXPECT_EQ(s.bg(22, p.col), 0) << p.col;
        EXPECT_FALSE(s.blink(22, p.col)) << p.col;
    }
    // An extended key (F1) counts as one key as well and moves it on: the
    // menu waits with its answer cell empty, none of the key's bytes typed
    // into it.
    session.type("\x1bOP");
    ASSERT_TRUE(session.waitFor(showsEmptyMenu)) << session.screen().dump();
    session.settle();
    EXPECT_TRUE(showsEmptyMenu(session.screen())) << session.screen().dump();
}


PtyOptions sized(int rows, int cols) {
    PtyOptions o;
    o.rows = rows;
    o.cols = cols;
    return o;
}

bool showsNotice(const VtermScreen& s) { return s.contains("Please enlarge the terminal to 80x25"); }

TEST(TerminalEndToEnd, SmallTerminalGetsTheNoticeAndAResizeRepaints) {
    PtySession session(MERIDOX_BINARY, sized(20, 70));
    ASSERT_TRUE(session.waitFor(showsNotice)) << session.screen().dump();
    session.settle();
    const VtermScreen& s = session.screen();
    const std::string notice = "Please enlarge the terminal to 80x25 (it is 70x20) or press Ctrl+C";
    EXPECT_EQ(s.text(10, 3, static_cast<int>(notice.size())), notice) << "centred on row 10 of 20";
    int shown = 0;
    for (int r = 1; r <= 20; ++r) {
        for (int c = 1; c <= 70; ++c) shown += s.glyph(r, c) != 32;
    }
    EXPECT_EQ(shown, 55) << "the notice alone\n" << s.dump();
    session.resize(25, 80);
    ASSERT_TRUE(session.waitFor(showsSplash)) << session.screen().dump();
    session.settle();
    EXPECT_FALSE(s.contains("Please enlarge"));
    EXPECT_EQ(s.text(18, 17, 7), "Quorvex");
    EXPECT_TRUE(s.blink(22, 1));
}

TEST(TerminalEndToEnd, KeyTypedWhileTheNoticeIsUpWaitsInTheTypeAhead) {
    PtySession session(MERIDOX_BINARY, sized(20, 70));
    ASSERT_TRUE(session.waitFor(showsNotice)) << session.screen().dump();
    session.type("x");
    session.settle(std::chrono::milliseconds{300});
    EXPECT_TRUE(showsNotice(session.screen())) << "the run does not go on unseen";
    session.resize(25, 80);
    // The splash is shown, then the waiting key takes it on to the title.
    ASSERT_TRUE(session.waitFor(showsTitle)) << session.screen().dump();
    EXPECT_NE(session.output().find("Quorvex Systems International"), std::string::npos);
}

// Ctrl+C at the notice ends the run at once with the break's status: no
// report, no key to wait for, the terminal as it was, nothing written.
TEST(TerminalEndToEnd, CtrlCAtTheNoticeEndsTheRunAtOnce) {
    const test::RunDirectory dir("notice");
    PtyOptions o = sized(20, 70);
    o.workdir = dir.path();
    PtySession session(MERIDOX_BINARY, o);
    ASSERT_TRUE(session.waitFor(showsNotice)) << session.screen().dump();
    session.type("q\x1b");
    session.settle();
    ASSERT_TRUE(session.running()) << "other keys wait for the screen";
    session.type("\x03");
    const auto code = session.waitExit();
    ASSERT_TRUE(code.has_value()) << session.screen().dump();
    EXPECT_EQ(*code, 130);
    std::string why;
    EXPECT_TRUE(session.modesRestored(&why)) << why;
    EXPECT_TRUE(session.screen().cursorVisible());
    EXPECT_EQ(session.screen().cursorRow(), 11) << "below the notice";
    EXPECT_EQ(session.screen().cursorCol(), 1);
    EXPECT_EQ(dir.names(), std::vector<std::string>{});
}

// A terminal too narrow for the notice on one row gets it on three.
TEST(TerminalEndToEnd, NarrowTerminalGetsTheNoticeOnThreeRows) {
    PtySession session(MERIDOX_BINARY, sized(24, 40));
    ASSERT_TRUE(session.waitFor(showsNotice)) << session.screen().dump();
    session.settle();
    const VtermScreen& s = session.screen();
    EXPECT_EQ(s.text(11, 3, 36), "Please enlarge the terminal to 80x25");
    EXPECT_EQ(s.text(12, 14, 13), "(it is 40x24)");
    EXPECT_EQ(s.text(13, 13, 15), "or press Ctrl+C");
}

TEST(TerminalEndToEnd, ResizeRepaintsInFullAndALargerTerminalIsBlankBeyond) {
    PtySession session(MERIDOX_BINARY);
    ASSERT_TRUE(session.waitFor(showsSplash)) << session.screen().dump();
    session.settle();
    session.clearOutput();
    session.resize(30, 100);
    // The splash is still on the screen: only the repaint's erase and its
    // prompt drawn after it show that the program answered.
    ASSERT_TRUE(session.waitFor([&](const VtermScreen& s) {
        const auto erased = session.output().find("\x1b[2J");
        return erased != std::string::npos && session.output().find("Press any key", erased) != std::string::npos &&
               showsSplash(s);
    })) << "a full repaint\n" << session.screen().dump();
    session.settle();
    const VtermScreen& s = session.screen();
    EXPECT_EQ(s.text(18, 17, 7), "Quorvex");
    for (int r = 1; r <= 30; ++r) {
        for (int c = (r <= 25 ? 81 : 1); c <= 100; ++c) ASSERT_EQ(s.glyph(r, c), 32) << r << "," << c;
    }
    EXPECT_EQ(s.scrolledLines(), 0);
}

TEST(TerminalEndToEnd, KeysThatWouldBeSignalsOrFlowControlAreKeys) {
    for (const char* key : {"\x03", "\x1a", "\x13", "\x11", "\x1c", "\x16", "\x0f"}) {
        PtySession session(MERIDOX_BINARY);
        ASSERT_TRUE(session.waitFor(showsSplash)) << session.screen().dump();
        session.type(key);
        EXPECT_TRUE(session.waitFor(showsTitle)) << "key " << int(key[0]) << "\n" << session.screen().dump();
        EXPECT_TRUE(session.running()) << "key " << int(key[0]);
    }
}

// The title waits for a key with the cursor at row 23, column 1, where the
// model has it after the prompt's line end.
void expectHandedBack(PtySession& session, int status) {
    const auto code = session.waitExit();
    ASSERT_TRUE(code.has_value()) << "still running\n" << session.screen().dump();
    EXPECT_EQ(*code, status);
    std::string why;
    EXPECT_TRUE(session.modesRestored(&why)) << why;
    const VtermScreen& s = session.screen();
    EXPECT_TRUE(s.cursorVisible());
    EXPECT_EQ(s.cursorShape(), 1) << "the default shape";
    EXPECT_EQ(s.cursorRow(), 23);
    EXPECT_EQ(s.cursorCol(), 1);
    EXPECT_TRUE(s.contains("MERIDOX")) << "the screen keeps its contents";
    EXPECT_EQ(session.output().substr(session.output().size() - 6), "\x1b[?25h") << "restore comes last";
}

// A terminal left in application cursor mode or with mouse reports on by
// the program before: the first frame resets both, and the run leaves them
// so, setting neither again on its way out.
TEST(TerminalEndToEnd, TheFirstFramePutsTheCursorKeysInNormalModeAndTheMouseOff) {
    PtySession session(MERIDOX_BINARY);
    ASSERT_TRUE(session.waitFor(showsSplash)) << session.screen().dump();
    const std::string reset = "\x1b[?1;9;1000;1002;1003;1006l";
    const auto at = session.output().find(reset);
    ASSERT_NE(at, std::string::npos);
    const auto text = session.output().find("Quorvex Systems International");
    ASSERT_NE(text, std::string::npos);
    EXPECT_LT(at, text) << "with the first frame";
    session.signal(SIGTERM);
    ASSERT_TRUE(session.waitExit().has_value());
    const std::string& out = session.output();
    EXPECT_EQ(out.rfind(reset), at) << "sent once";
    for (const char* set : {"\x1b[?1h", "\x1b[?9h", "\x1b[?1000h", "\x1b[?1002h", "\x1b[?1003h", "\x1b[?1006h"}) {
        EXPECT_EQ(out.find(set), std::string::npos) << "never set again";
    }
}

// GNU screen erases in its own colours, so there every blank of the splash
// is drawn; tmux, which may call itself screen too but sets TMUX, erases in
// the current colour as xterm does, and the blanks are erased.
TEST(TerminalEndToEnd, UnderGnuScreenTheBlanksAreDrawnNotErased) {
    const auto blanksSent = [](std::vector<std::string> environment) {
        PtyOptions o;
        o.environment = std::move(environment);
        PtySession session(MERIDOX_BINARY, o);
        EXPECT_TRUE(session.waitFor(showsSplash)) << session.screen().dump();
        session.settle();
        EXPECT_TRUE(showsSplash(session.screen()));
        return std::count(session.output().begin(), session.output().end(), ' ');
    };
    const auto xterm = blanksSent({"TMUX"});
    EXPECT_GT(blanksSent({"TERM=screen", "TMUX"}), xterm + 1500);
    EXPECT_GT(blanksSent({"TERM=screen.xterm-256color", "TMUX"}), xterm + 1500);
    EXPECT_EQ(blanksSent({"TERM=screen-256color", "TMUX=/tmp/tmux-1000/default,1,0"}), xterm);
}

TEST(TerminalEndToEnd, SignalsAtTheTitleEndTheRunAndHandTheTerminalBack) {
    for (int signo : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
        SCOPED_TRACE("signal " + std::to_string(signo));
        const RunDirectory dir("term");
        PtySession session(MERIDOX_BINARY, in(dir));
        ASSERT_NO_FATAL_FAILURE(toTheTitle(session));
        session.settle();
        session.signal(signo);
        expectHandedBack(session, 128 + signo);
        EXPECT_TRUE(dir.names().empty()) << "no file is written";
    }
}

TEST(TerminalEndToEnd, HangUpEndsTheRunWithoutWritingAFile) {
    const RunDirectory dir("term");
    PtySession session(MERIDOX_BINARY, in(dir));
    ASSERT_NO_FATAL_FAILURE(toTheTitle(session));
    session.hangUp();
    const auto code = session.waitExit();
    ASSERT_TRUE(code.has_value()) << "the program must end, not spin, when its terminal hangs up";
    EXPECT_EQ(*code, 128 + SIGHUP);
    EXPECT_TRUE(dir.names().empty());
}

TEST(TerminalEndToEnd, SuspendHandsTheTerminalBackAndResumeRepaints) {
    PtySession session(MERIDOX_BINARY);
    ASSERT_TRUE(session.waitFor(showsSplash)) << session.screen().dump();
    session.settle();
    session.clearOutput();
    // The test's program runs in an orphaned process group, where the kernel
    // does not stop it on SIGTSTP: the terminal is handed back, taken again
    // at once and repainted.
    session.signal(SIGTSTP);
    ASSERT_TRUE(session.waitFor([&](const VtermScreen&) {
        const std::string& out = session.output();
        const auto shown = out.find("\x1b[0 q\x1b[?25h");
        return shown != std::string::npos && out.find("Press any key", shown) != std::string::npos;
    })) << "restore, then a full repaint";
    session.settle();
    EXPECT_TRUE(showsSplash(session.screen()));
    EXPECT_FALSE(session.screen().cursorVisible());
    EXPECT_EQ(session.modesNow().c_lflag & ICANON, 0u) << "raw mode again";
    // Stopped and continued from outside: raw mode back and a full repaint.
    session.signal(SIGSTOP);
    session.clearOutput();
    session.signal(SIGCONT);
    ASSERT_TRUE(session.waitFor([&](const VtermScreen&) {
        return session.output().find("Press any key") != std::string::npos;
    })) << session.output();
    EXPECT_NE(session.output().find("\x1b[2J"), std::string::npos);
    session.type(" ");
    EXPECT_TRUE(session.waitFor(showsTitle)) << session.screen().dump();
}

// The whole typical run typed before the program has even started: every
// key waits its turn in the type-ahead (Enter typed while the terminal was
// still in its line mode is Enter all the same), the run completes and the
// terminal is handed back.
TEST(TerminalEndToEnd, CompletedRunTypedAheadHandsTheTerminalBack) {
    const RunDirectory dir("term");
    PtySession session(MERIDOX_BINARY, in(dir));
    session.type("  2\rDOORX\rD:\\WC30\\DOORS\\QX\rD:\\WC30\rY\r4\rQX\rQX\rY\r   ");
    const auto code = session.waitExit(std::chrono::milliseconds{15000});
    ASSERT_TRUE(code.has_value()) << session.screen().dump();
    EXPECT_EQ(*code, 0);
    std::string why;
    EXPECT_TRUE(session.modesRestored(&why)) << why;
    EXPECT_TRUE(session.screen().cursorVisible());
    EXPECT_EQ(session.screen().scrolledLines(), 0);
    EXPECT_TRUE(std::filesystem::exists(dir.path() + "/DOORX.BAT"));
}

TEST(TerminalEndToEnd, DrawsOnTheTerminalWithStandardOutputRedirected) {
    const RunDirectory dir("term");
    PtyOptions o;
    o.stdoutPath = dir.beside("stdout.txt");
    PtySession session(MERIDOX_BINARY, o);
    toTheTitle(session);
    EXPECT_EQ(std::filesystem::file_size(o.stdoutPath), 0u);
}

// With its keys to come from a terminal (standard input is one) but no
// controlling terminal to draw on, the program says so on standard error
// and ends with status 1. (With standard input redirected it would run
// without drawing, its keys a script.)
TEST(TerminalEndToEnd, WithoutATerminalOneLineAndStatusOne) {
    int err[2];
    ASSERT_EQ(pipe(err), 0);
    int master = -1, slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        setsid();  // a new session has no controlling terminal
        dup2(slave, 0);  // a terminal, but not this session's
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 1);
        dup2(err[1], 2);
        close(err[0]);
        execl(MERIDOX_BINARY, MERIDOX_BINARY, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(err[1]);
    close(slave);
    std::string message;
    char buf[256];
    for (ssize_t n; (n = read(err[0], buf, sizeof buf)) > 0;) message.append(buf, static_cast<std::size_t>(n));
    close(err[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(message, "meridox: no terminal to draw on (it uses /dev/tty, at least 80x25)\n");
    close(master);
}

// The program's process id under a shell that started it.
pid_t childOf(pid_t parent) {
    const std::string path = "/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children";
    for (int tries = 0; tries < 200; ++tries) {
        std::ifstream file(path);
        pid_t child = 0;
        if (file >> child && child > 0) return child;
        usleep(10000);
    }
    return -1;
}

// Started by a job-control shell, SIGTSTP really stops the program: the
// terminal is in the shell's modes while it is stopped, and after fg the
// program has it in raw mode again with the screen repainted.
TEST(TerminalEndToEnd, StoppedUnderAShellAndBroughtBackWithFg) {
    const RunDirectory dir("term");
    const std::string script = dir.beside("jobs.sh");
    {
        std::ofstream out(script);
        out << "#!/bin/bash\nset -m\n\"" << MERIDOX_BINARY << "\"\necho STOPPED\nread -r line\nfg\necho EXIT=$?\n";
    }
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    PtySession session(script);
    ASSERT_TRUE(session.waitFor(showsSplash)) << session.screen().dump();
    const pid_t program = childOf(session.pid());
    ASSERT_GT(program, 0);
    kill(program, SIGTSTP);
    ASSERT_TRUE(session.waitForText("STOPPED")) << session.screen().dump();
    std::string why;
    EXPECT_TRUE(session.modesRestored(&why)) << "stopped, the terminal is as it was: " << why;
    EXPECT_TRUE(session.screen().cursorVisible());
    session.clearOutput();
    session.type("\r");
    ASSERT_TRUE(session.waitFor([&](const VtermScreen& s) {
        return showsSplash(s) && session.output().find("\x1b[2J") != std::string::npos;
    })) << "repainted after fg\n" << session.screen().dump();
    session.settle();
    EXPECT_EQ(session.modesNow().c_lflag & (ICANON | ECHO), 0u) << "raw mode again";
    EXPECT_FALSE(session.screen().contains("STOPPED")) << "the whole screen is repainted";
    session.type(" ");
    ASSERT_TRUE(session.waitFor(showsTitle)) << session.screen().dump();
    kill(program, SIGTERM);
    EXPECT_TRUE(session.waitForText("EXIT=143")) << session.screen().dump();
}

}  // namespace
}  // namespace meridox
