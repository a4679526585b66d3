#include "console/RunEnd.h"

#include <gtest/gtest.h>

#include <regex>

#include "support/ScriptedHost.h"

namespace meridox {
namespace {

using test::ScriptedHost;

TEST(RunErrorReport, MessageModuleAndLocationFormat) {
    const struct {
        int number;
        const char* message;
    } cases[] = {{5, "Illegal function call"}, {25, "Device fault"},     {57, "Device I/O error"},
                 {61, "Disk full"},             {64, "Bad file name"},    {67, "Too many files"},
                 {68, "Device unavailable"},    {70, "Permission denied"}, {71, "Disk not ready"},
                 {72, "Disk-media error"},      {75, "Path/File access error"}, {76, "Path not found"}};
    for (const auto& c : cases) {
        const RunError error(c.number, RaiseSite::NameCheck);
        const std::string report = runErrorReport(error);
        EXPECT_TRUE(std::regex_match(report, std::regex(std::string(c.message) +
                                                        " in module KELDRIN  at address [0-9A-F]{4}:[0-9A-F]{4}")))
            << report;
    }
}

// The address is the module's segment and the raising place's own offset:
// the same for every build, different for different places.
TEST(RunErrorReport, EachRaisingPlaceHasItsOwnFixedAddress) {
    EXPECT_EQ(RunError(kBadFileName, RaiseSite::NameCheck).location(), "0B6C:1F0E");
    EXPECT_EQ(RunError(kPathNotFound, RaiseSite::NameCheck).location(), "0B6C:1F0E");
    EXPECT_EQ(RunError(kIllegalFunctionCall, RaiseSite::MoveCursor).location(), "0B6C:0163");
}

class EndSequenceTest : public ::testing::Test {
protected:
    ScriptedHost host;
    TextConsole console{host};

    // The screen as the batch writer leaves it: cleared in cyan on black,
    // light green on black in force (so a row of the report shows whose
    // colours it takes), a mark on row 15 and the cursor at column 1 of row 13.
    void fileCreationScreen() {
        console.setColour(3, 0);
        console.clearScreen();
        console.setColour(10, 0);
        console.moveCursor(15, 1);
        console.printText("ROW15");
        console.moveCursor(13, 1);
    }
};

TEST_F(EndSequenceTest, ReportRowsKeepTheColoursTheyLandOn) {
    fileCreationScreen();
    host.later().type("q");  // typed after the prompt appears
    const int status = reportRunError(console, RunError(kBadFileName, RaiseSite::NameCheck));
    EXPECT_EQ(status, kExitRunError);
    EXPECT_EQ(host.row(14).substr(0, 34), "Bad file name in module KELDRIN  a");
    EXPECT_EQ(host.row(15).substr(0, 5), "ROW15");  // one row left as it was
    EXPECT_EQ(host.row(16).substr(0, 31), "Hit any key to return to system");
    EXPECT_EQ(host.attr(14, 1), Attribute::make(3, 0, false));
    EXPECT_EQ(host.attr(16, 1), Attribute::make(3, 0, false));
    EXPECT_EQ(host.cursor().row, 17);
    EXPECT_EQ(host.cursor().col, 1);
    EXPECT_EQ(host.cursor().shape, CursorShape::Default);
    EXPECT_EQ(host.pauses(), 1);
    EXPECT_EQ(host.waits(), 1);
}

TEST_F(EndSequenceTest, KeysTypedBeforeThePromptAreDiscarded) {
    fileCreationScreen();
    host.type("abc").later().type("k");
    reportRunError(console, RunError(kPathNotFound, RaiseSite::PathMissing));
    EXPECT_EQ(host.keysDiscarded(), 3);
    EXPECT_EQ(host.keysLeft(), 0u);
}

TEST_F(EndSequenceTest, RedirectedStdioLeavesPromptAndKeyWaitOut) {
    host.setStdioIsConsole(false);
    fileCreationScreen();
    const int status = reportRunError(console, RunError(kBadFileName, RaiseSite::NameCheck));
    EXPECT_EQ(status, kExitRunError);
    EXPECT_EQ(host.row(14).substr(0, 13), "Bad file name");
    EXPECT_EQ(host.row(16), std::string(80, ' '));
    EXPECT_EQ(host.waits(), 0);
    EXPECT_EQ(host.cursor().row, 15);
}

TEST_F(EndSequenceTest, BreakWritesRightAfterTheLineAndEndsWith130) {
    console.clearScreen();
    console.moveCursor(5, 27);
    console.setColour(15, 2);
    console.printText("DOORX");
    host.type("zz").later().type("k");
    const int status = runBreakSequence(console);
    EXPECT_EQ(status, kExitBreak);
    EXPECT_EQ(host.row(5).substr(26, 12), "DOORX*Break*");
    EXPECT_EQ(host.attr(5, 32), Attribute::make(7, 0, false));  // plain output keeps the cell's colours
    EXPECT_EQ(host.row(6).substr(0, 31), "Hit any key to return to system");
    EXPECT_EQ(host.keysDiscarded(), 2);
}

TEST_F(EndSequenceTest, EndRunShowsTheCursorAndWaitsForNothing) {
    console.moveCursor(3, 4);
    EXPECT_EQ(endRun(console), kExitCompleted);
    EXPECT_EQ(host.waits(), 0);
    EXPECT_EQ(host.cursor(), (CursorView{3, 4, CursorShape::Default}));
}

}  // namespace
}  // namespace meridox
