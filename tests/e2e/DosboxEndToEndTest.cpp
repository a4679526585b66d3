// The batch file run by DOSBox itself: the typical run typed into the
// program with a DOSBox configuration as its drive map, then DOSBox started
// headless on the same configuration, whose [autoexec] calls the file for
// node 3. The door is a batch file, QX.BAT (which DOS runs for "QX" when
// there is no QX.COM or QX.EXE), that records the directory it runs in and
// the configuration file it was given.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/DosboxRun.h"
#include "support/PtySession.h"
#include "support/RunDirectory.h"
#include "support/TypedRun.h"
#include "support/WorkedExamples.h"

namespace meridox {
namespace {

namespace fs = std::filesystem;

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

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
    std::ofstream(config) << "[sdl]\noutput=surface\n[mixer]\nnosound=true\n[autoexec]\nmount c c\n"
                          << "mount d: -t dir \"d\"\nset WCNODEID=3\nd:\ncd \\WC30\ncall DOORX.BAT\nexit\n";

    test::PtyOptions o;
    o.workdir = dir.path();
    o.stderrPath = dir.beside("stderr");
    o.args = {"--dosbox", "dosbox.conf"};
    test::PtySession session(MERIDOX_BINARY, o);
    test::TypedRun run;
    run.batchName = "d:\\wc30\\doorx";
    std::string why;
    ASSERT_TRUE(test::typeUpToTheConfirmation(session, run, &why)) << why;
    ASSERT_TRUE(test::typeThroughTheClosingScreens(session, &why)) << why;
    ASSERT_EQ(session.waitExit(), 0);
    ASSERT_EQ(readAll(dir.path() + "/d/WC30/DOORX.BAT"), test::kExampleTwoFile);
    EXPECT_EQ(readAll(dir.beside("stderr")).find("move it"), std::string::npos) << "it is in the board's directory";

    ASSERT_EQ(test::runDosbox(dir.path(), config, dir.beside("home")), 0) << readAll(dir.beside("home") + "/dosbox.log");
    EXPECT_EQ(readAll(c + "/WHERE.TXT"), "D:\\WC30\\DOORS\\QX\r\nQX3.CFG\r\n");
}

}  // namespace
}  // namespace meridox
