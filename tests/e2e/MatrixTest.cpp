// Whole runs of the real program in an 80 x 25 pseudo-terminal, one row of a
// table per case, each in a fresh directory: the keys typed at each screen,
// what the directory holds before, and what must come of it — the batch
// file's bytes (or no file, and no temporary file left behind), the report
// or the break with its rows and colours, the exit status, and the terminal's
// modes handed back as they were.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/PtySession.h"
#include "support/RunDirectory.h"
#include "support/TerminalOutputCheck.h"
#include "support/TypicalRun.h"
#include "support/WorkedExamples.h"

namespace meridox {
namespace {

using std::chrono::milliseconds;
using test::PtyOptions;
using test::PtySession;
using test::RunDirectory;
using test::VtermScreen;

// Generous: the program may be a sanitizer build sharing the machine with
// every other test.
constexpr milliseconds kWait{10000};

constexpr std::string_view kPrompt = "Press any key to continue...";
constexpr std::string_view kHitAnyKey = "Hit any key to return to system";
constexpr std::string_view kCtrlC = "\x03";
constexpr std::string_view kHome = "\x1b[H";

// The bytes of the typical run and of the two worked forms of the file.
constexpr std::string_view kDoorxPerNode = test::kExampleTwoFile;
constexpr std::string_view kDoorxPlain =
    "@ECHO OFF\r\nD:\r\nCD\\WC30\\DOORS\\QX\r\nQX QX.CFG\r\nD:\r\nCD\\WC30\r\n\r\n";
constexpr std::string_view kQxdoorPlain = test::kExampleOneFile;
constexpr std::string_view kQxdoorPerNode =
    "@ECHO OFF\r\nC:\r\nCD\\WC\\DOORS\\QX\r\nQX QX%WCNODEID%.CFG\r\nC:\r\nCD\\WC\r\nCAT\r\n";

// ---- The screens of a run, known by what they show ----------------------------

enum class At {
    Splash,
    Title,
    Menu,
    BatchName,
    DoorPath,
    BoardPath,
    MultiNode,
    NodeCount,
    ExeName,
    CfgName,
    Confirm,
    Creating,
    Completion,
    Farewell
};

struct Question {
    At at;
    std::string_view label;  // on row 5 from column 12
    int cellColumn;          // where the cursor waits
};

constexpr std::array<Question, 7> kQuestions{{
    {At::BatchName, "BAT File name:", 27},
    {At::DoorPath, "Enter path to game .EXE file:", 42},
    {At::BoardPath, "Enter path to BBS program:", 39},
    {At::MultiNode, "Is this BBS Multi-Node:", 36},
    {At::NodeCount, "Enter number of nodes:", 35},
    {At::ExeName, "Enter the .EXE file name:", 38},
    {At::CfgName, "Enter the .CFG file name:", 38},
}};

bool cursorAt(const VtermScreen& s, int row, int col) { return s.cursorRow() == row && s.cursorCol() == col; }
bool promptShown(const VtermScreen& s) { return s.text(22, 1, static_cast<int>(kPrompt.size())) == kPrompt; }

bool shows(const VtermScreen& s, At at) {
    for (const auto& q : kQuestions) {
        if (q.at == at) {
            return s.text(5, 12, static_cast<int>(q.label.size())) == q.label && cursorAt(s, 5, q.cellColumn);
        }
    }
    switch (at) {
        case At::Splash: return promptShown(s) && s.glyph(5, 33) == 219;
        case At::Title: return promptShown(s) && s.text(9, 37, 7) == "MERIDOX";
        case At::Menu: return s.text(18, 30, 19) == "Enter Your Choice: " && cursorAt(s, 18, 49);
        case At::Confirm: return s.text(2, 35, 13) == "BAT FILE INFO" && cursorAt(s, 15, 47);
        case At::Creating: return promptShown(s) && s.text(10, 31, 9) == "CREATING ";
        case At::Completion: return promptShown(s) && s.text(6, 5, 10) == "Set up of ";
        case At::Farewell: return promptShown(s) && s.text(19, 5, 19) == "The choice becomes ";
        default: return false;
    }
}

// ---- A row of the table ---------------------------------------------------------

// Text that must be shown at a place when a step's screen is up.
struct Seen {
    int row = 0;
    int col = 0;
    std::string text;
};

struct Step {
    At at;
    std::string keys;
    std::optional<Seen> seen = std::nullopt;
};
using Script = std::vector<Step>;

Script operator+(Script a, const Script& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct Form {
    std::string batch = test::typical::kBatchName;
    std::string door = test::typical::kDoorPath;
    std::string board = test::typical::kBoardPath;
    std::string multi = test::typical::kMultiNode;
    std::string nodes = test::typical::kNodeCount;
    std::string confirm = test::typical::kConfirm;
    std::optional<std::string> tableName = std::nullopt;  // the batch name the table must show
};

// The batch name's row of the confirmation table: a blank, the value, blanks
// up to 34 cells.
Seen tableRow(const std::string& name) { return Seen{4, 37, " " + name + std::string(32 - name.size(), ' ') + " "}; }

Script opening(const std::string& menu) { return {{At::Splash, " "}, {At::Title, " "}, {At::Menu, menu + "\r"}}; }

Script pass(const Form& f) {
    Script s{{At::BatchName, f.batch + "\r"},
             {At::DoorPath, f.door + "\r"},
             {At::BoardPath, f.board + "\r"},
             {At::MultiNode, f.multi + "\r"}};
    if (f.multi == "y" || f.multi == "Y") s.push_back({At::NodeCount, f.nodes + "\r"});
    s.push_back({At::ExeName, "qx\r"});
    s.push_back({At::CfgName, "qx\r"});
    s.push_back({At::Confirm, f.confirm + "\r", f.tableName ? std::optional(tableRow(*f.tableName)) : std::nullopt});
    return s;
}

Script closing() { return {{At::Creating, "k"}, {At::Completion, "k"}, {At::Farewell, "k"}}; }

Form example1() {
    const test::TypedLines one = test::exampleOneLines();
    return Form{one.batchName, one.doorPath, one.boardPath, one.multiNode.back(), one.nodeCount.back()};
}

// A pass of worked example 1 with these answers to the multi-node question
// and the confirmation; the table must show QXDOOR.BAT every time.
Form qxdoorPass(std::string multi, std::string confirm) {
    Form f = example1();
    f.multi = std::move(multi);
    f.confirm = std::move(confirm);
    f.tableName = "QXDOOR.BAT";
    return f;
}

Form withBatch(std::string name) {
    Form f;
    f.batch = std::move(name);
    return f;
}

// What the directory holds: a file with its bytes (and mode, when not 0), or
// a directory.
struct Entry {
    std::string name;
    std::string bytes;
    mode_t mode = 0;
    bool directory = false;
};

// Where the run's directory is, for the failures that need a file system of
// their own: mounted in a mount namespace of the program's own, so nothing
// outside the test's directory is touched.
enum class Place { Plain, ReadOnlyFileSystem, FullDisk, NoRoomForEntry };

enum class Ending { Completed, Report, Break };

struct Row {
    std::string name;
    Script script;
    Ending ending;
    int status;
    std::vector<Entry> after = {};  // the run directory afterwards, exactly
    std::string text = {};          // Report: the message; Break: the typed text up to "*Break*"
    int row = 0, col = 0;           // Break: where that text begins
    std::string creating = {};      // Report: the name the file-creation screen shows
    std::vector<Entry> before = {};
    std::string locked = {};  // a file of `before` that the test holds locked
    Place place = Place::Plain;
    bool redirected = false;  // standard output to a file
    bool typedAhead = false;  // every key in one write, before the first screen
};

Row completed(std::string name, Script script, std::string file, std::string_view bytes) {
    return Row{std::move(name), std::move(script), Ending::Completed, 0, {{std::move(file), std::string(bytes)}}};
}

Row report(std::string name, const Form& form, std::string message, std::string creating) {
    Row r{std::move(name), opening("2") + pass(form), Ending::Report, 1, {}, std::move(message)};
    r.creating = std::move(creating);
    return r;
}

Row broken(std::string name, Script script, std::string typed, int row, int col) {
    return Row{std::move(name), std::move(script), Ending::Break, 130, {}, std::move(typed), row, col};
}

template <typename T, typename F>
T with(T value, F change) {
    change(value);
    return value;
}

std::vector<Row> matrixRows() {
    const std::string longer(300, 'Z');
    std::vector<Row> rows{
        completed("TypicalRun", opening("2") + pass(Form{}) + closing(), "DOORX.BAT", kDoorxPerNode),
        completed("WorkedExampleOne", opening("1") + pass(example1()) + closing(), "QXDOOR.BAT", kQxdoorPlain),
        completed("MenuThreeWithOneNode",
                  opening("3") + pass(Form{.nodes = "1"}) + closing(),
                  "DOORX.BAT", kDoorxPlain),
        completed("MultiNodeNoOnTheOnlyPass",
                  opening("1") + pass(qxdoorPass("n", "y")) + closing(), "QXDOOR.BAT",
                  kQxdoorPerNode),
        // One node on the first pass, then N to the multi-node question:
        // the node count of the first pass stays.
        completed("ThreeNoAnswersAtTheConfirmation",
                  opening("1") + pass(qxdoorPass("y", "n")) + pass(qxdoorPass("n", "n")) + pass(qxdoorPass("n", "n")) +
                      pass(qxdoorPass("n", "y")) + closing(),
                  "QXDOOR.BAT", kQxdoorPlain),
        completed("SecondPassWithAnotherName",
                  opening("2") + pass(with(withBatch("first"), [](Form& f) { f.confirm = "n"; })) +
                      pass(withBatch("second")) + closing(),
                  "SECOND.BAT", kDoorxPerNode),
        with(completed("LongerFileInAnotherCaseIsReplacedWhole", opening("2") + pass(Form{}) + closing(), "doorx.bat",
                       kDoorxPerNode),
             [&](Row& r) {
                 r.before = {{"doorx.bat", longer, 0640}};
                 r.after[0].mode = 0640;
             }),
        with(completed("StandardOutputRedirected", opening("2") + pass(Form{}) + closing(), "DOORX.BAT", kDoorxPerNode),
             [](Row& r) { r.redirected = true; }),
        with(completed("WholeScriptTypedAhead", opening("2") + pass(Form{}) + closing(), "DOORX.BAT", kDoorxPerNode),
             [](Row& r) { r.typedAhead = true; }),

        report("NineLetterName", withBatch("abcdefghi"), "Bad file name", "ABCDEFGHI.BAT"),
        report("EmptyName", withBatch(""), "Bad file name", ".BAT"),
        report("NameWithADot", withBatch("a.b"), "Bad file name", "A.B.BAT"),
        report("MissingDirectory", withBatch("nosuch\\x"), "Path not found", "NOSUCH\\X.BAT"),
        report("DriveThatIsNoDrive", withBatch("d:\\x"), "Device unavailable", "D:\\X.BAT"),
        with(report("ReadOnlyFile", withBatch("ro"), "Path/File access error", "RO.BAT"),
             [](Row& r) {
                 r.before = r.after = {{"RO.BAT", "REM keep me\r\n", 0444}};
             }),
        with(report("DirectoryOfThatName", withBatch("dirx"), "Path/File access error", "DIRX.BAT"),
             [](Row& r) {
                 r.before = r.after = {{"DIRX.BAT", "", 0, true}};
             }),
        with(report("FileLockedByAnotherProgram", withBatch("locked"), "Permission denied", "LOCKED.BAT"),
             [](Row& r) {
                 r.before = r.after = {{"LOCKED.BAT", "REM in use\r\n", 0644}};
                 r.locked = "LOCKED.BAT";
             }),
        with(report("ReadOnlyFileSystem", Form{}, "Permission denied", "DOORX.BAT"),
             [](Row& r) { r.place = Place::ReadOnlyFileSystem; }),
        with(report("DiskFull", Form{}, "Disk full", "DOORX.BAT"), [](Row& r) { r.place = Place::FullDisk; }),
        with(report("NoRoomForANewEntry", Form{}, "Too many files", "DOORX.BAT"),
             [](Row& r) { r.place = Place::NoRoomForEntry; }),
        with(report("ReportWithStandardOutputRedirected", withBatch("abcdefghi"), "Bad file name", "ABCDEFGHI.BAT"),
             [](Row& r) { r.redirected = true; }),

        broken("BreakAtTheMenu",
               {{At::Splash, " "}, {At::Title, " "}, {At::Menu, "12" + std::string(kHome) + std::string(kCtrlC)}},
               "12*Break*", 18, 49),
        broken("BreakInTheForm", opening("2") + Script{{At::BatchName, "door" + std::string(kCtrlC)}}, "door*Break*", 5,
               27),
        broken("BreakAtTheConfirmation",
               opening("2") + with(pass(Form{}), [](Script& s) { s.back().keys = "y" + std::string(kCtrlC); }),
               "y*Break*", 15, 47),
        with(broken("BreakWithStandardOutputRedirected",
                    opening("2") + Script{{At::BatchName, "door" + std::string(kCtrlC)}}, "door*Break*", 5, 27),
             [](Row& r) { r.redirected = true; }),
    };
    return rows;
}

// The row's name in failure messages, instead of its bytes.
void PrintTo(const Row& r, std::ostream* out) { *out << r.name; }

// ---- Mount namespaces ---------------------------------------------------------------

// The command that gives the program a mount namespace of its own (as root,
// or mapped to root in a user namespace), or nothing when this machine
// allows neither.
const std::optional<std::vector<std::string>>& namespaceCommand() {
    static const std::optional<std::vector<std::string>> command = []() -> std::optional<std::vector<std::string>> {
        const RunDirectory probe("probe");
        for (const char* flags : {"-m", "-rm"}) {
            const std::string line = std::string("unshare ") + flags + " sh -c 'mount -t tmpfs -o ro tmpfs \"$0\"' '" +
                                     probe.path() + "' >/dev/null 2>&1";
            if (std::system(line.c_str()) == 0) return std::vector<std::string>{"/usr/bin/env", "unshare", flags, "--"};
        }
        return std::nullopt;
    }();
    return command;
}

// Shell scripts run in the namespace, with $0 the run directory, $1 a file
// to list what the directory held afterwards into (for a file system that
// goes with the namespace) and $2 the program. 125: the set-up failed.
std::string_view placeScript(Place place) {
    switch (place) {
        case Place::ReadOnlyFileSystem:
            return "mount --bind \"$0\" \"$0\" && mount -o remount,bind,ro \"$0\" && cd \"$0\" || exit 125; "
                   "exec \"$2\"";
        case Place::FullDisk:
            return "mount -t tmpfs -o size=4k,mode=0755 tmpfs \"$0\" && cd \"$0\" || exit 125; "
                   "head -c 65536 /dev/zero >.fill 2>/dev/null; "
                   "\"$2\"; s=$?; rm -f .fill; ls -A >\"$1\"; exit $s";
        case Place::NoRoomForEntry:
            return "mount -t tmpfs -o nr_inodes=1,mode=0755 tmpfs \"$0\" && cd \"$0\" || exit 125; "
                   "\"$2\"; s=$?; ls -A >\"$1\"; exit $s";
        default: return {};
    }
}

bool listedAfterwards(Place place) { return place == Place::FullDisk || place == Place::NoRoomForEntry; }

// ---- Running a row -------------------------------------------------------------------

std::string escaped(std::string_view bytes) {
    std::ostringstream s;
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7f) {
            s << c;
        } else {
            s << "\\x" << std::hex << (c < 16 ? "0" : "") << int(c) << std::dec;
        }
    }
    return s.str();
}

// A whole-file lock held by the test, as another program would hold it.
class HeldLock {
public:
    explicit HeldLock(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        if (fd_ < 0 || ::flock(fd_, LOCK_EX) != 0) throw std::runtime_error("cannot lock " + path);
    }
    ~HeldLock() { ::close(fd_); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

private:
    int fd_;
};

class Matrix : public ::testing::TestWithParam<Row> {
protected:
    void SetUp() override {
        const Row& r = GetParam();
        for (const auto& e : r.before) {
            if (e.directory) {
                dir.makeDirectory(e.name);
            } else {
                dir.write(e.name, e.bytes, e.mode);
            }
        }
        if (!r.locked.empty()) lock.emplace(dir.path() + "/" + r.locked);
        PtyOptions o;
        o.workdir = dir.path();
        if (r.redirected) o.stdoutPath = dir.beside("stdout");
        o.stderrPath = dir.beside("stderr");  // the notes after the run, off the screen
        if (r.place != Place::Plain) {
            if (!namespaceCommand()) GTEST_SKIP() << "no mount namespace can be made here (unshare -m and -rm fail)";
            o.launcher = *namespaceCommand();
            for (std::string arg : {std::string("/bin/sh"), std::string("-c"), std::string(placeScript(r.place)),
                                    dir.path(), dir.beside("listing")}) {
                o.launcher.push_back(arg);
            }
        }
        session.emplace(MERIDOX_BINARY, o);
    }

    const VtermScreen& screen() const { return session->screen(); }

    bool waitUntil(const std::function<bool(const VtermScreen&)>& done) { return session->waitFor(done, kWait); }

    void play(const Script& script) {
        for (const Step& step : script) {
            ASSERT_TRUE(waitUntil([&](const VtermScreen& s) { return shows(s, step.at); }))
                << "waiting for screen " << static_cast<int>(step.at) << "\n"
                << screen().dump();
            if (step.seen) {
                EXPECT_EQ(screen().text(step.seen->row, step.seen->col, static_cast<int>(step.seen->text.size())),
                          step.seen->text)
                    << "row " << step.seen->row << "\n"
                    << screen().dump();
            }
            session->type(step.keys);
        }
    }

    // Every key of the script in one write, as soon as the program has put the
    // terminal in raw mode and before anything it wrote has been read.
    void typeAhead(const Script& script) {
        std::string keys;
        for (const Step& step : script) keys += step.keys;
        const auto deadline = PtySession::Clock::now() + kWait;
        while ((session->modesNow().c_lflag & ICANON) != 0 && PtySession::Clock::now() < deadline) {
            std::this_thread::sleep_for(milliseconds{1});
        }
        ASSERT_EQ(session->modesNow().c_lflag & ICANON, 0u) << "the program never left canonical mode";
        session->type(keys);
    }

    // A key now and then until the program ends: the keys typed during the
    // end sequence's pause are discarded, the first one after it ends the run.
    std::optional<int> keysUntilExit() {
        const auto deadline = PtySession::Clock::now() + kWait;
        while (PtySession::Clock::now() < deadline) {
            session->type("k");
            if (auto status = session->waitExit(milliseconds{100})) return status;
        }
        return std::nullopt;
    }

    void expectRowColours(int row, int fg, int bg) {
        for (int c = 1; c <= 80; ++c) {
            ASSERT_EQ(screen().fg(row, c), fg) << "row " << row << " col " << c << "\n" << screen().dump();
            ASSERT_EQ(screen().bg(row, c), bg) << "row " << row << " col " << c;
        }
    }

    // The report below the file-creation screen (whose text ends on row 12,
    // leaving the cursor on row 13): the report on row 14, row 15 as it
    // was, the prompt on row 16, all in the cyan on black of that screen.
    void expectReport(const Row& r) {
        EXPECT_EQ(screen().text(10, 31, static_cast<int>(r.creating.size()) + 9), "CREATING " + r.creating);
        const std::string line = screen().row(14);
        const std::string head = r.text + " in module KELDRIN  at address ";
        ASSERT_EQ(line.substr(0, head.size()), head) << screen().dump();
        const std::string code = line.substr(head.size(), 9);
        for (std::size_t i = 0; i < code.size(); ++i) {
            const char c = code[i];
            EXPECT_TRUE(i == 4 ? c == ':' : ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) << "code " << code;
        }
        EXPECT_EQ(line.substr(head.size() + 9), std::string(80 - head.size() - 9, ' '));
        EXPECT_EQ(screen().row(15), std::string(80, ' '));
        const std::string prompt = r.redirected ? "" : std::string(kHitAnyKey);
        EXPECT_EQ(screen().row(16), prompt + std::string(80 - prompt.size(), ' '));
        for (int row : {14, 15, 16}) expectRowColours(row, 3, 0);
    }

    void expectBreak(const Row& r) {
        EXPECT_EQ(screen().text(r.row, r.col, static_cast<int>(r.text.size())), r.text) << screen().dump();
        if (!r.redirected) {
            EXPECT_EQ(screen().text(r.row + 1, 1, static_cast<int>(kHitAnyKey.size())), kHitAnyKey);
        }
    }

    // From the end of the script to the program's exit status.
    std::optional<int> finish(const Row& r) {
        if (r.ending == Ending::Completed || r.redirected) return session->waitExit(kWait);
        const int promptRow = r.ending == Ending::Report ? 16 : r.row + 1;
        const bool prompted = waitUntil([&](const VtermScreen& s) {
            return s.text(promptRow, 1, static_cast<int>(kHitAnyKey.size())) == kHitAnyKey;
        });
        EXPECT_TRUE(prompted) << screen().dump();
        EXPECT_TRUE(session->running()) << "the prompt must wait for a key";
        return keysUntilExit();
    }

    void expectEnding(const Row& r) {
        if (r.ending == Ending::Completed) {
            for (int row = 1; row <= 25; ++row) EXPECT_EQ(screen().row(row), std::string(80, ' ')) << row;
        } else if (r.ending == Ending::Report) {
            expectReport(r);
            if (!r.redirected) {
                EXPECT_TRUE(cursorAt(screen(), 17, 1)) << screen().dump();
            }
        } else {
            expectBreak(r);
            if (!r.redirected) {
                EXPECT_TRUE(cursorAt(screen(), r.row + 2, 1)) << screen().dump();
            }
        }
    }

    void expectDirectory(const Row& r) {
        std::vector<std::string> want;
        for (const auto& e : r.after) want.push_back(e.name);
        std::sort(want.begin(), want.end());
        if (listedAfterwards(r.place)) {
            std::ifstream in(dir.beside("listing"));
            ASSERT_TRUE(in.is_open()) << "the file system's listing was not taken";
            std::vector<std::string> listed;
            for (std::string name; std::getline(in, name);) listed.push_back(name);
            EXPECT_EQ(listed, want) << "what the program's own file system held afterwards";
            return;
        }
        EXPECT_EQ(dir.names(), want);
        for (const auto& e : r.after) {
            EXPECT_EQ(dir.isDirectory(e.name), e.directory) << e.name;
            if (e.directory) continue;
            EXPECT_EQ(escaped(dir.read(e.name)), escaped(e.bytes)) << e.name;
            EXPECT_EQ(dir.read(e.name).size(), e.bytes.size()) << e.name;
            if (e.mode != 0) {
                EXPECT_EQ(dir.mode(e.name), e.mode) << e.name;
            }
        }
    }

    RunDirectory dir{"matrix"};
    std::optional<HeldLock> lock;
    std::optional<PtySession> session;
};

TEST_P(Matrix, Run) {
    const Row& r = GetParam();
    if (r.typedAhead) {
        typeAhead(r.script);
    } else {
        play(r.script);
    }
    if (HasFatalFailure()) return;
    const std::optional<int> status = finish(r);
    ASSERT_TRUE(status.has_value()) << "the program did not end\n" << screen().dump();
    ASSERT_NE(*status, 125) << "the mount namespace could not be set up";
    EXPECT_EQ(*status, r.status) << screen().dump();
    std::string why;
    EXPECT_TRUE(session->modesRestored(&why)) << why;
    EXPECT_TRUE(screen().cursorVisible());
    expectEnding(r);
    expectDirectory(r);
    if (r.redirected) {
        EXPECT_EQ(dir.readBeside("stdout"), "") << "nothing goes to standard output";
    }
    if (const auto fault = test::checkTerminalOutput(session->output())) {
        ADD_FAILURE() << test::describeFault(*fault, session->output());
    }
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, Matrix, ::testing::ValuesIn(matrixRows()),
                         [](const ::testing::TestParamInfo<Row>& info) { return info.param.name; });

}  // namespace
}  // namespace meridox
