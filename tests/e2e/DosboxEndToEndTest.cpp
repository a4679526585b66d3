// The batch file run by DOSBox itself: the typical run typed into the
// program with a DOSBox configuration as its drive map, then DOSBox started
// headless on the same configuration, whose [autoexec] calls the file for
// node 3. The door is a batch file, QX.BAT (which DOS runs for "QX" when
// there is no QX.COM or QX.EXE), that records the directory it runs in and
// the configuration file it was given.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/FileBytes.h"
#include "support/DosboxRun.h"
#include "support/PtySession.h"
#include "support/RunDirectory.h"
#include "support/TypedRun.h"
#include "support/WorkedExamples.h"

namespace meridox {
namespace {

namespace fs = std::filesystem;

TEST(DosboxEndToEnd, TheWrittenFileStartsTheDoorInItsDirectoryWithTheNodesConfiguration) {
    if (!test::haveDosbox()) GTEST_SKIP() << "needs DOSBox (" << test::kDosbox << ")";
    test::RunDirectory dir("dosbox");
    const std::string c = dir.path() + "/c";
    const std::string door = dir.path() + "/d/WC30/DOORS/QX";
    fs::create_directories(c);
    fs::create_directories(door);
    fs::create_directories(dir.beside("home"));
    std::ofstream(door + "/QX.BAT") << "@echo off\r\ncd > c:\\where.txt\r\necho %1 >> c:\\where.txt\r\n";
    const std::string config = dir.path() + "/dosbox.conf";
    std::ofstream(config) << test::kHeadlessAutoexec << "mount c c\n"
                          << "mount d: -t dir \"d\"\nset WCNODEID=3\nd:\ncd \\WC30\ncall DOORX.BAT\nexit\n";

    test::TypedRun run;
    run.batchName = "d:\\wc30\\doorx";
    std::string why;
    ASSERT_EQ(test::typeAWholeRun(MERIDOX_BINARY, test::withTheConfiguration(dir), run, &why), 0) << why;
    ASSERT_EQ(test::readBytes(dir.path() + "/d/WC30/DOORX.BAT"), test::kExampleTwoFile);
    EXPECT_EQ(test::readBytes(dir.beside("stderr")).find("move it"), std::string::npos) << "it is in the board's directory";

    ASSERT_EQ(test::runDosbox(dir.path(), config, dir.beside("home")), 0) << test::readBytes(dir.beside("home") + "/dosbox.log");
    EXPECT_EQ(test::readBytes(c + "/WHERE.TXT"), "D:\\WC30\\DOORS\\QX\r\nQX3.CFG\r\n");
}

// A board whose [autoexec] jumps over its old D: with GOTO and ends at
// D:\WC30, and whose door folder was unzipped twice, as doors/ and DOORS/:
// the file, named with no drive and typed from outside every mapped folder,
// lands where DOSBox's prompt stands, and the door path DOORS~1 is the twin
// DOSBox calls so (the second in the directory's order). DOSBox then runs
// the file, which starts the door in that twin.
TEST(DosboxEndToEnd, AGotoBoardsFileLandsWhereDosboxStandsAndItsTwinFolderIsTheOneDosboxNames) {
    if (!test::haveDosbox()) GTEST_SKIP() << "needs DOSBox (" << test::kDosbox << ")";
    test::RunDirectory dir("dosboxgoto");
    const std::string c = dir.path() + "/c";
    const std::string board = dir.path() + "/d/WC30";
    fs::create_directories(c);
    fs::create_directories(dir.path() + "/old/WC30");
    fs::create_directories(dir.beside("home"));
    for (const char* twin : {"doors", "DOORS"}) {
        fs::create_directories(board + "/" + twin + "/QX");
        std::ofstream(board + "/" + twin + "/QX/QX.BAT")
            << "@echo off\r\ncd > c:\\where.txt\r\necho %1 >> c:\\where.txt\r\necho " << twin << " >> c:\\where.txt\r\n";
    }
    // DOSBox reads the directory in the system's order: the second twin in
    // it is DOORS~1.
    std::vector<std::string> order;
    for (const auto& entry : fs::directory_iterator(board)) order.push_back(entry.path().filename().string());
    ASSERT_EQ(order.size(), 2u);
    const std::string config = dir.path() + "/dosbox.conf";
    std::ofstream(config) << test::kHeadlessAutoexec << "mount c c\n"
                          << "goto newdoors\nmount d old\n:newdoors\nmount d d\nset WCNODEID=3\nd:\ncd \\WC30\n"
                          << "if exist DOORX.BAT call DOORX.BAT\nexit\n";

    test::TypedRun run;
    run.batchName = "doorx";
    run.doorPath = "D:\\WC30\\DOORS~1\\QX";
    std::string why;
    ASSERT_EQ(test::typeAWholeRun(MERIDOX_BINARY, test::withTheConfiguration(dir), run, &why), 0)
        << why << test::readBytes(dir.beside("stderr"));
    std::string expected(test::kExampleTwoFile);
    expected.replace(expected.find("DOORS"), 5, "DOORS~1");
    ASSERT_EQ(test::readBytes(board + "/DOORX.BAT"), expected) << test::readBytes(dir.beside("stderr"));
    EXPECT_FALSE(fs::exists(dir.path() + "/old/WC30/DOORX.BAT"));

    ASSERT_EQ(test::runDosbox(dir.path(), config, dir.beside("home")), 0) << test::readBytes(dir.beside("home") + "/dosbox.log");
    EXPECT_EQ(test::readBytes(c + "/WHERE.TXT"), "D:\\WC30\\DOORS~1\\QX\r\nQX3.CFG\r\n" + order[1] + "\r\n");
}

}  // namespace
}  // namespace meridox
