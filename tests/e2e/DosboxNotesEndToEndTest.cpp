// What the notes say DOS will do, seen in DOSBox 0.74: each case writes its
// file through the real program from a key script, with a DOSBox
// configuration as the drive map, then DOSBox runs the file headless from
// the board's directory with WCNODEID set. Stub doors record what DOS did:
// QX.BAT writes the directory it runs in and the file it was given, a .COM
// of one instruction (INT 20h) just ends, so that the batch file goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <chrono>

#include "support/FileBytes.h"
#include "support/DosboxRun.h"
#include "support/RunDirectory.h"
#include "support/ScriptedProgram.h"

namespace meridox {
namespace {

namespace fs = std::filesystem;

void put(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    test::writeBytes(path, bytes);
}

const std::string kBatchDoor = "@echo off\r\ncd > c:\\where.txt\r\necho %1 >> c:\\where.txt\r\ntype %1 >> c:\\where.txt\r\n";
const std::string kComDoor = "\xCD\x20";  // INT 20h: back to DOS

// The splash, title and menu keys, then the form's answers and Y.
std::string script(const std::string& menu, const std::string& batch, const std::string& door, const std::string& board,
                   const std::string& nodes, const std::string& exe, const std::string& cfg) {
    return "\n\n" + menu + "\n" + batch + "\n" + door + "\n" + board + "\n" + nodes + "\n" + exe + "\n" + cfg + "\ny\n";
}

// A board in c/WC, c mounted as C: (and the folder c/WC as H: too), where
// DOSBox starts in C:\WC, sets the node and calls the file, then records
// the directory it ended in.
struct DosboxBoard {
    test::RunDirectory dir{"dosbox-notes"};
    std::string c = dir.path() + "/c";
    std::string home = dir.beside("home");
    std::string config = dir.path() + "/dosbox.conf";

    DosboxBoard() {
        fs::create_directories(c + "/WC/DOORS");
        fs::create_directories(home);
    }
    void configure(const std::string& node, const std::string& file) const {
        put(config, test::kHeadlessAutoexec + "mount c " + c + "\nmount h " + c +
                        "/WC\nc:\ncd \\WC\nset WCNODEID=" + node + "\ncall " + file + "\ncd > c:\\after.txt\nexit\n");
    }
    test::Ended write(const std::string& keys, const std::string& workdir = {}) const {
        return test::runWithoutATerminal(MERIDOX_BINARY, workdir.empty() ? dir.path() : workdir, keys,
                                         {.slowly = false, .args = {"--dosbox", config}});
    }
    int runDosbox(int seconds = 60) const { return test::runDosbox(dir.path(), config, home, seconds); }
    std::string read(const std::string& dosName) const { return test::readBytes(c + "/" + dosName); }
};

bool says(const test::Ended& ended, const std::string& text) { return ended.said.find(text) != std::string::npos; }

TEST(DosboxNotesEndToEnd, TheGoodCaseGoesBackToTheBoardAndIsNotWarnedOf) {
    if (!test::haveDosbox()) GTEST_SKIP() << "needs DOSBox (" << test::kDosbox << ")";
    DosboxBoard b;
    put(b.c + "/WC/DOORS/QX/QX.COM", kComDoor);
    for (const char* n : {"1", "2", "3", "4"}) put(b.c + "/WC/DOORS/QX/QX" + std::string(n) + ".CFG", "");
    b.configure("3", "DOORX.BAT");
    const test::Ended ended = b.write(script("2", "c:\\wc\\doorx", "c:\\wc\\doors\\qx", "c:\\wc", "y\n4", "qx", "qx"));
    ASSERT_EQ(ended.status, 0) << ended.said;
    EXPECT_FALSE(says(ended, "warning:")) << ended.said;
    ASSERT_EQ(b.runDosbox(), 0);
    EXPECT_EQ(b.read("AFTER.TXT"), "C:\\WC\r\n");
}

TEST(DosboxNotesEndToEnd, ABatchDoorNeverComesBack) {
    if (!test::haveDosbox()) GTEST_SKIP() << "needs DOSBox (" << test::kDosbox << ")";
    DosboxBoard b;
    put(b.c + "/WC/DOORS/QX/QX.BAT", kBatchDoor);
    put(b.c + "/WC/DOORS/QX/QX.CFG", "");
    put(b.c + "/WC/CAT.BAT", "@echo off\r\necho cat > c:\\cat.txt\r\n");
    b.configure("1", "DOORX.BAT");
    const test::Ended ended = b.write(script("1", "c:\\wc\\doorx", "c:\\wc\\doors\\qx", "c:\\wc", "y\n1", "qx", "qx"));
    ASSERT_EQ(ended.status, 0) << ended.said;
    EXPECT_TRUE(says(ended, "warning: the door's program is the batch file QX.BAT in C:\\WC\\DOORS\\QX: DOS runs it "
                            "without CALL and does not come back, so the batch file never changes back to the board "
                            "directory nor runs CAT\n"))
        << ended.said;
    EXPECT_FALSE(says(ended, "neither QX.EXE nor QX.COM")) << ended.said;
    ASSERT_EQ(b.runDosbox(), 0);
    EXPECT_EQ(b.read("WHERE.TXT"), "C:\\WC\\DOORS\\QX\r\nQX.CFG\r\n");
    EXPECT_EQ(b.read("AFTER.TXT"), "C:\\WC\\DOORS\\QX\r\n") << "not back in the board's directory";
    EXPECT_FALSE(fs::exists(b.c + "/CAT.TXT")) << "CAT did not run";
}

// QUESTDR10.CFG is cut to QUESTDR1.CFG, node 1's file: node 10 reads it.
TEST(DosboxNotesEndToEnd, NodeTenOpensNodeOnesFile) {
    if (!test::haveDosbox()) GTEST_SKIP() << "needs DOSBox (" << test::kDosbox << ")";
    DosboxBoard b;
    put(b.c + "/WC/DOORS/QX/QX.BAT", kBatchDoor);
    for (int n = 1; n <= 12; ++n) put(b.c + "/WC/DOORS/QX/QUESTDR" + std::to_string(n) + ".CFG", "node" + std::to_string(n) + "\r\n");
    b.configure("10", "DOORX.BAT");
    const test::Ended ended = b.write(script("2", "c:\\wc\\doorx", "c:\\wc\\doors\\qx", "c:\\wc", "y\n12", "qx", "questdr"));
    ASSERT_EQ(ended.status, 0) << ended.said;
    EXPECT_TRUE(says(ended, "warning: DOS cuts a file name to 8 characters before its extension: with the line QX "
                            "QUESTDR%WCNODEID%.CFG, nodes 10 to 12 open QUESTDR1.CFG (node 1's)\n"))
        << ended.said;
    ASSERT_EQ(b.runDosbox(), 0);
    EXPECT_EQ(b.read("WHERE.TXT"), "C:\\WC\\DOORS\\QX\r\nQUESTDR10.CFG\r\nnode1\r\n");
}

// Multi-node N: the per-node line, and only QX.CFG there.
TEST(DosboxNotesEndToEnd, MultiNodeNWithOnlyTheFixedFile) {
    if (!test::haveDosbox()) GTEST_SKIP() << "needs DOSBox (" << test::kDosbox << ")";
    DosboxBoard b;
    put(b.c + "/WC/DOORS/QX/QX.BAT", kBatchDoor);
    put(b.c + "/WC/DOORS/QX/QX.CFG", "fixed\r\n");
    b.configure("3", "DOORX.BAT");
    const test::Ended ended = b.write(script("2", "c:\\wc\\doorx", "c:\\wc\\doors\\qx", "c:\\wc", "n", "qx", "qx"));
    ASSERT_EQ(ended.status, 0) << ended.said;
    EXPECT_TRUE(says(ended, "warning: the line QX QX%WCNODEID%.CFG opens a file for each node (QX1.CFG for node 1, "
                            "QX2.CFG for node 2, and so on), but the door directory C:\\WC\\DOORS\\QX holds only QX.CFG\n"))
        << ended.said;
    ASSERT_EQ(b.runDosbox(), 0);
    EXPECT_EQ(b.read("WHERE.TXT"), "C:\\WC\\DOORS\\QX\r\nQX3.CFG\r\nFile QX3.CFG not found.\r\n") << "node 3's file";
}

// LORD.BAT in the board's directory for the door LORD, whose directory is
// missing: DOS finds LORD.BAT for LORD, and DOSBox never ends.
TEST(DosboxNotesEndToEnd, ABatchFileNamedForTheDoorStartsItselfAgain) {
    if (!test::haveDosbox()) GTEST_SKIP() << "needs DOSBox (" << test::kDosbox << ")";
    DosboxBoard b;
    b.configure("1", "LORD.BAT");
    const test::Ended ended = b.write(script("2", "c:\\wc\\lord", "c:\\wc\\doors\\lord", "c:\\wc", "y\n1", "lord", "lord"));
    ASSERT_EQ(ended.status, 0) << ended.said;
    EXPECT_TRUE(says(ended, "warning: LORD.BAT is named for the door's program and lies in the board directory C:\\WC: "
                            "when CD\\WC\\DOORS\\LORD fails, DOS runs LORD.BAT for LORD there, and the batch file starts "
                            "itself again without end\n"))
        << ended.said;
    EXPECT_EQ(b.runDosbox(4), -1) << "DOSBox ended: " << b.read("AFTER.TXT");
    EXPECT_FALSE(fs::exists(b.c + "/AFTER.TXT"));
}

// DOSBox's shell takes CD/WC/DOORS/QX: nothing is warned of the slashes.
TEST(DosboxNotesEndToEnd, ForwardSlashesAreTakenByDosboxsShell) {
    if (!test::haveDosbox()) GTEST_SKIP() << "needs DOSBox (" << test::kDosbox << ")";
    DosboxBoard b;
    put(b.c + "/WC/DOORS/QX/QX.BAT", kBatchDoor);
    put(b.c + "/WC/DOORS/QX/QX.CFG", "");
    b.configure("1", "DOORX.BAT");
    const test::Ended ended = b.write(script("2", "c:\\wc\\doorx", "c:/wc/doors/qx", "c:/wc", "y\n1", "qx", "qx"));
    ASSERT_EQ(ended.status, 0) << ended.said;
    EXPECT_FALSE(says(ended, "path c:/wc")) << ended.said;
    EXPECT_FALSE(says(ended, "move it")) << ended.said;
    ASSERT_EQ(b.runDosbox(), 0);
    EXPECT_EQ(b.read("WHERE.TXT"), "C:\\WC\\DOORS\\QX\r\nQX.CFG\r\n");
}

// A door path without its drive: the written file's drive line is "\:", and
// DOSBox's answer to it (and to the CD line) is the one the note quotes.
TEST(DosboxNotesEndToEnd, ADriveLineThatIsNoCommandIsQuotedAsDosboxAnswersIt) {
    if (!test::haveDosbox()) GTEST_SKIP() << "needs DOSBox (" << test::kDosbox << ")";
    DosboxBoard b;
    b.configure("1", "LINES.BAT");
    const test::Ended ended = b.write(script("2", "c:\\wc\\doorx", "\\wc\\doors\\qx", "c:\\wc", "y\n1", "qx", "qx"));
    ASSERT_EQ(ended.status, 0) << ended.said;
    const std::string file = b.read("WC/DOORX.BAT");
    const std::size_t second = file.find("\r\n") + 2, third = file.find("\r\n", second) + 2;
    const std::string driveLine = file.substr(second, third - second - 2);
    const std::string cdLine = file.substr(third, file.find("\r\n", third) - third);
    ASSERT_EQ(driveLine, "\\:");
    put(b.c + "/WC/LINES.BAT", "@echo off\r\n" + driveLine + " > c:\\drive.txt\r\n" + cdLine + " > c:\\cd.txt\r\n");
    ASSERT_EQ(b.runDosbox(), 0);
    const std::string driveAnswer = b.read("DRIVE.TXT"), cdAnswer = b.read("CD.TXT");
    ASSERT_FALSE(driveAnswer.empty());
    EXPECT_TRUE(says(ended, "its line \\: is no DOS command: DOSBox says \"" + driveAnswer.substr(0, driveAnswer.size() - 2) +
                                "\"; its line " + cdLine + " is no DOS command: DOSBox says \"" +
                                cdAnswer.substr(0, cdAnswer.size() - 2) + "\" and the door does not start"))
        << ended.said << driveAnswer << cdAnswer;
}

// Started in c/WC, which is both C:\WC and H:\: the file is H:\DOORX.BAT,
// in the board's directory under its other name.
TEST(DosboxNotesEndToEnd, AFolderUnderTwoLettersIsTheBoardsDirectory) {
    if (!test::haveDosbox()) GTEST_SKIP() << "needs DOSBox (" << test::kDosbox << ")";
    DosboxBoard b;
    put(b.c + "/WC/DOORS/QX/QX.COM", kComDoor);
    put(b.c + "/WC/DOORS/QX/QX.CFG", "");
    b.configure("1", "C:\\WC\\DOORX.BAT");
    const test::Ended ended =
        b.write(script("2", "doorx", "c:\\wc\\doors\\qx", "c:\\wc", "y\n1", "qx", "qx"), b.c + "/WC");
    ASSERT_EQ(ended.status, 0) << ended.said;
    EXPECT_TRUE(says(ended, "meridox: wrote H:\\DOORX.BAT")) << ended.said;
    EXPECT_FALSE(says(ended, "move it")) << ended.said;
    ASSERT_EQ(b.runDosbox(), 0);
    EXPECT_EQ(b.read("AFTER.TXT"), "C:\\WC\r\n");
}

// COM1.BAT: DOS takes the name for the serial port, and the file never runs.
// A B.BAT: DOSBox runs it only as AB~1.BAT, the name the note gives.
TEST(DosboxNotesEndToEnd, NamesDosTakesForSomethingElse) {
    if (!test::haveDosbox()) GTEST_SKIP() << "needs DOSBox (" << test::kDosbox << ")";
    const struct {
        const char* batch;
        const char* called;
        const char* said;
        bool runs;
    } cases[] = {
        {"c:\\wc\\com1", "COM1.BAT", "warning: COM1.BAT has the name of the DOS device COM1", false},
        {"c:\\wc\\a b", "AB~1.BAT", "DOSBox shows it as AB~1.BAT\n", true},
    };
    for (const auto& c : cases) {
        DosboxBoard b;
        // The door leaves a trace: only a file that ran starts it.
        put(b.c + "/WC/DOORS/QX/QX.BAT", kBatchDoor);
        put(b.c + "/WC/DOORS/QX/QX.CFG", "");
        b.configure("1", c.called);
        const test::Ended ended = b.write(script("2", c.batch, "c:\\wc\\doors\\qx", "c:\\wc", "y\n1", "qx", "qx"));
        ASSERT_EQ(ended.status, 0) << ended.said;
        EXPECT_TRUE(says(ended, c.said)) << ended.said;
        ASSERT_EQ(b.runDosbox(), 0) << c.batch;
        EXPECT_EQ(fs::exists(b.c + "/WHERE.TXT"), c.runs) << c.batch;
    }
}

// DOSBox running with the configuration while the file is written: the
// note asks for RESCAN. The same run with DOSBox ended has no such note.
TEST(DosboxNotesEndToEnd, AFileWrittenWhileDosboxRunsAsksForRescan) {
    if (!test::haveDosbox()) GTEST_SKIP() << "needs DOSBox (" << test::kDosbox << ")";
    DosboxBoard b;
    put(b.c + "/WC/DOORS/QX/QX.COM", kComDoor);
    put(b.c + "/WC/DOORS/QX/QX.CFG", "");
    put(b.config, test::kHeadlessAutoexec + "mount c " + b.c + "\n");
    const std::string keys = script("2", "c:\\wc\\doorx", "c:\\wc\\doors\\qx", "c:\\wc", "y\n1", "qx", "qx");
    std::thread dosbox([&b] { b.runDosbox(3); });  // killed after 3 seconds
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const test::Ended during = b.write(keys);
    dosbox.join();
    ASSERT_EQ(during.status, 0) << during.said;
    EXPECT_TRUE(says(during, "warning: DOSBox runs with this configuration (process ")) << during.said;
    EXPECT_TRUE(says(during, "): its DIR lists DOORX.BAT only after RESCAN is typed there\n")) << during.said;
    const test::Ended after = b.write(keys);
    EXPECT_FALSE(says(after, "RESCAN")) << after.said;
}

// A file of that name is replaced, and said so with its old size; --strict
// ends a run with warnings with status 3, and a run without them with 0.
TEST(DosboxNotesEndToEnd, TheReplacedFileAndStrict) {
    DosboxBoard b;
    put(b.c + "/WC/DOORS/QX/QX.COM", kComDoor);
    put(b.c + "/WC/DOORS/QX/QX.CFG", "");
    put(b.c + "/WC/BBS.BAT", std::string(1234, 'x'));
    b.configure("1", "BBS.BAT");
    const std::string good = script("2", "c:\\wc\\bbs", "c:\\wc\\doors\\qx", "c:\\wc", "y\n1", "qx", "qx");
    test::Ended ended = b.write(good);
    ASSERT_EQ(ended.status, 0) << ended.said;
    EXPECT_TRUE(says(ended, "meridox: note: it replaced the file C:\\WC\\BBS.BAT that was there (1234 bytes)\n")) << ended.said;
    const auto strict = [&b](const std::string& keys, std::vector<std::string> more) {
        std::vector<std::string> args{"--dosbox", b.config, "--strict"};
        args.insert(args.end(), more.begin(), more.end());
        return test::runWithoutATerminal(MERIDOX_BINARY, b.dir.path(), keys, {.slowly = false, .args = args});
    };
    ended = strict(good, {});
    EXPECT_EQ(ended.status, 0) << ended.said;
    const std::string missingCfg = script("2", "c:\\wc\\bbs", "c:\\wc\\doors\\qx", "c:\\wc", "y\n1", "qx", "none");
    ended = strict(missingCfg, {});
    EXPECT_EQ(ended.status, 3) << ended.said;
    EXPECT_TRUE(says(ended, "warning:")) << ended.said;
    ended = strict(missingCfg, {"-q"});
    EXPECT_EQ(ended.status, 3) << "quiet, and still strict";
    EXPECT_EQ(ended.said, "");
    EXPECT_EQ(b.write(missingCfg).status, 0) << "without --strict the status is as before";
}

}  // namespace
}  // namespace meridox
