// Whole runs of the real program in a pseudo-terminal: the batch file it
// writes, the closing screens, the report after a bad batch name, and the
// terminal as it is left.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "support/PtySession.h"
#include "support/TypedRun.h"
#include "support/WorkedExamples.h"
#include "support/RunDirectory.h"

namespace meridox {
namespace {

using test::PtySession;

constexpr auto kPastThePause = std::chrono::milliseconds{600};

using Answers = test::TypedRun;

class BatchFileEndToEnd : public ::testing::Test {
protected:
    // Standard error goes to a file: the notes after the run, off the screen.
    void start(bool stdoutRedirected = false, std::vector<std::string> args = {}) {
        test::PtyOptions o;
        o.workdir = dir.path();
        o.args = std::move(args);
        if (stdoutRedirected) o.stdoutPath = dir.beside("stdout");
        o.stderrPath = dir.beside("stderr");
        session = std::make_unique<PtySession>(MERIDOX_BINARY, o);
    }
    std::string said() const { return dir.readBeside("stderr"); }

    const test::VtermScreen& screen() const { return session->screen(); }

    // From the splash screen to the Y at the confirmation.
    void typeUpToTheConfirmation(const Answers& a) {
        std::string why;
        ASSERT_TRUE(test::typeUpToTheConfirmation(*session, a, &why)) << why;
    }

    void typeThroughTheClosingScreens() {
        std::string why;
        ASSERT_TRUE(test::typeThroughTheClosingScreens(*session, &why)) << why;
    }

    void expectColours(int row, int fromCol, int toCol, int fg, int bg) const {
        for (int c = fromCol; c <= toCol; ++c) {
            EXPECT_EQ(screen().fg(row, c), fg) << "row " << row << " col " << c;
            EXPECT_EQ(screen().bg(row, c), bg) << "row " << row << " col " << c;
        }
    }

    void expectEnded(int status) {
        const auto code = session->waitExit();
        ASSERT_TRUE(code.has_value()) << screen().dump();
        EXPECT_EQ(*code, status);
        std::string why;
        EXPECT_TRUE(session->modesRestored(&why)) << why;
        EXPECT_TRUE(screen().cursorVisible());
    }

    test::RunDirectory dir{"batch"};
    std::unique_ptr<PtySession> session;
};

TEST_F(BatchFileEndToEnd, TypicalRunWritesDoorxThroughTheClosingScreens) {
    start();
    typeUpToTheConfirmation(Answers{});

    // The file-creation screen with its key prompt; the file is there already.
    ASSERT_TRUE(session->waitFor([](const test::VtermScreen& s) {
        return s.text(22, 1, 28) == "Press any key to continue..." && s.contains("CREATING DOORX.BAT");
    })) << screen().dump();
    EXPECT_EQ(screen().text(10, 31, 18), "CREATING DOORX.BAT");
    EXPECT_EQ(screen().text(12, 32, 17), "One moment please");
    expectColours(10, 31, 38, 15, 0);
    expectColours(10, 40, 48, 9, 0);
    expectColours(12, 32, 48, 10, 0);
    EXPECT_EQ(dir.read("DOORX.BAT"), test::kExampleTwoFile);
    session->type("k");

    ASSERT_TRUE(session->waitForText("Set up of DOORX.BAT file is complete.  You must now move the")) << screen().dump();
    EXPECT_EQ(screen().text(7, 5, 66), "file DOORX.BAT to the same directory as Wildcat (or other BBS home");
    EXPECT_EQ(screen().text(11, 5, 63), "to make some minor, cosmetic changes to DOORX.BAT, in order for");
    expectColours(6, 5, 64, 10, 0);
    expectColours(10, 5, 76, 15, 0);
    EXPECT_FALSE(screen().contains("CREATING"));
    session->type("k");

    ASSERT_TRUE(session->waitForText("QUORVEX")) << screen().dump();
    EXPECT_EQ(screen().text(19, 5, 71), "The choice becomes QUORVEX clear!  Quorvex Systems International, Inc.!");
    expectColours(19, 24, 30, 9, 0);
    expectColours(19, 32, 75, 15, 0);
    EXPECT_EQ(screen().glyph(19, 31), ' ');
    EXPECT_EQ(screen().text(3, 13, 57), "Thank you for choosing a Quorvex Systems utility program!");
    EXPECT_EQ(screen().glyph(5, 33), 0xDB);  // the goblet
    EXPECT_TRUE(screen().blink(22, 1));
    session->type("k");

    expectEnded(0);
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(screen().row(r), std::string(80, ' ')) << r;
    EXPECT_EQ(dir.names(), std::vector<std::string>{"DOORX.BAT"});
    EXPECT_EQ(dir.read("DOORX.BAT").size(), 69u);
}

// On a slow drive the operator looks at the creation screen while the file
// is written: its bytes reach the terminal before the file is opened, as
// strace sees the program's calls.
TEST_F(BatchFileEndToEnd, TheCreationScreenReachesTheTerminalBeforeTheFileIsOpened) {
    const std::string strace = "/usr/bin/strace";
    if (::access(strace.c_str(), X_OK) != 0) GTEST_SKIP() << "needs strace";
    const std::string log = dir.beside("calls.log");
    test::PtyOptions o;
    o.workdir = dir.path();
    o.launcher = {strace, "-o", log, "-s", "100000", "-e", "trace=write,open,openat,creat"};
    session = std::make_unique<PtySession>(MERIDOX_BINARY, o);
    typeUpToTheConfirmation(Answers{});
    typeThroughTheClosingScreens();
    expectEnded(0);
    ASSERT_EQ(dir.read("DOORX.BAT"), test::kExampleTwoFile);

    std::ifstream calls(log);
    std::string line;
    int n = 0, shownAt = 0, openedAt = 0;
    while (std::getline(calls, line)) {
        ++n;
        const bool write = line.starts_with("write(");
        if (write && shownAt == 0 && line.find("One moment please") != std::string::npos) shownAt = n;
        if (!write && openedAt == 0 && line.find("DOORX.BAT") != std::string::npos) openedAt = n;
    }
    ASSERT_NE(shownAt, 0) << "no write of the creation screen in " << log;
    ASSERT_NE(openedAt, 0) << "no open of the batch file in " << log;
    EXPECT_LT(shownAt, openedAt) << "the file was opened (line " << openedAt << ") before the screen was shown (line "
                                 << shownAt << ")";
}

// Started with no arguments, C: is the host's root: the notes say, unasked,
// where on the host the file went, and that the completion note's move is
// still to be done. --quiet says nothing.
TEST_F(BatchFileEndToEnd, TheNotesSayWhereTheFileWentUnlessQuiet) {
    start();
    typeUpToTheConfirmation(Answers{});
    typeThroughTheClosingScreens();
    expectEnded(0);
    std::string host = dir.path();
    std::string dos = "C:";
    for (const char ch : host) dos += ch == '/' ? '\\' : static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    const std::string said = this->said();
    EXPECT_NE(said.find("meridox: wrote " + dos + "\\DOORX.BAT as " + host + "/DOORX.BAT (69 bytes)\n"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("move it to D:\\WC30"), std::string::npos) << said;

    start(false, {"--quiet"});
    typeUpToTheConfirmation(Answers{});
    typeThroughTheClosingScreens();
    expectEnded(0);
    EXPECT_EQ(this->said(), "");
    EXPECT_EQ(dir.read("DOORX.BAT"), test::kExampleTwoFile);
}

// Run as root over a batch file of another user: the new file is still
// that user's, in that group, with that mode.
TEST_F(BatchFileEndToEnd, ReplacedFileOfAnotherUserKeepsOwnerGroupAndMode) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
    dir.write("DOORX.BAT", "old\r\n", 0640);
    const std::string path = dir.path() + "/DOORX.BAT";
    ASSERT_EQ(::chown(path.c_str(), 65534, 65533), 0);
    start();
    typeUpToTheConfirmation(Answers{});
    typeThroughTheClosingScreens();
    expectEnded(0);
    EXPECT_EQ(dir.read("DOORX.BAT"), test::kExampleTwoFile);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65533u);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(BatchFileEndToEnd, WorkedExampleOneWritesItsFiftyEightBytes) {
    start();
    typeUpToTheConfirmation(test::exampleOneLines());
    ASSERT_TRUE(session->waitForText("CREATING QXDOOR.BAT")) << screen().dump();
    typeThroughTheClosingScreens();
    expectEnded(0);
    EXPECT_EQ(dir.read("QXDOOR.BAT"), test::kExampleOneFile);
    EXPECT_EQ(dir.read("QXDOOR.BAT").size(), 58u);
}

TEST_F(BatchFileEndToEnd, NineLetterBatchNameIsReportedBelowTheCreationScreen) {
    start();
    Answers a;
    a.batchName = "abcdefghi";
    typeUpToTheConfirmation(a);
    ASSERT_TRUE(session->waitForText("Hit any key to return to system")) << screen().dump();
    EXPECT_EQ(screen().text(10, 31, 22), "CREATING ABCDEFGHI.BAT");
    EXPECT_EQ(screen().text(14, 1, 44), "Bad file name in module KELDRIN  at address ");
    EXPECT_EQ(screen().text(14, 49, 1), ":");
    EXPECT_EQ(screen().row(15), std::string(80, ' '));
    EXPECT_EQ(screen().text(16, 1, 31), "Hit any key to return to system");
    expectColours(14, 1, 53, 3, 0);
    expectColours(16, 1, 31, 3, 0);
    session->pump(kPastThePause);
    ASSERT_TRUE(session->running());
    session->type("k");
    expectEnded(1);
    EXPECT_EQ(dir.names(), std::vector<std::string>{});
    EXPECT_EQ(screen().text(14, 1, 13), "Bad file name");  // the screen keeps what it shows
}

TEST_F(BatchFileEndToEnd, WithStandardOutputRedirectedThePromptIsLeftOut) {
    start(true);
    Answers a;
    a.batchName = "abcdefghi";
    typeUpToTheConfirmation(a);
    // No key is typed: the run ends on its own after the report.
    expectEnded(1);
    EXPECT_EQ(screen().text(14, 1, 13), "Bad file name");
    EXPECT_FALSE(screen().contains("Hit any key to return to system"));
    EXPECT_EQ(dir.names(), std::vector<std::string>{});
}

// Typed at a terminal, a character code page 437 has no form for is refused
// with the bell, as a key the editor cannot take, and named after the run;
// the run goes on without it.
TEST(TypedCharacters, OneWithoutACodePage437FormIsRefusedAndNamed) {
    test::RunDirectory dir("typed");
    test::PtyOptions o;
    o.workdir = dir.path();
    o.stderrPath = dir.beside("stderr");
    test::PtySession session(MERIDOX_BINARY, o);
    test::TypedRun run;
    run.batchName = "com\xc2\xb9";
    std::string why;
    ASSERT_TRUE(test::typeUpToTheConfirmation(session, run, &why)) << why;
    ASSERT_TRUE(test::typeThroughTheClosingScreens(session, &why)) << why;
    ASSERT_EQ(session.waitExit(), 0);
    EXPECT_NE(session.output().find('\a'), std::string::npos) << "the bell";
    EXPECT_EQ(dir.names(), std::vector<std::string>{"COM.BAT"});
    EXPECT_NE(dir.readBeside("stderr").find("meridox: note: \"\xc2\xb9\", typed, has no code page 437 form: refused with "
                                            "the bell\n"),
              std::string::npos)
        << dir.readBeside("stderr");
}

}  // namespace
}  // namespace meridox
