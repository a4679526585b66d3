#include "console/RunEnd.h"

#include <gtest/gtest.h>

#include "support/ScriptedHost.h"

namespace meridox {
namespace {

using test::ScriptedHost;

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
