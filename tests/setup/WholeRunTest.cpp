// Whole runs through the program's entry on the scripted host: the batch
// file written, the closing screens, and the report after a file error.
#include <gtest/gtest.h>

#include "support/ScratchDir.h"
#include "setup/RunSetup.h"
#include "support/InScratchDir.h"
#include "support/ScriptedHost.h"
#include "support/TypicalRun.h"
#include "support/WorkedExamples.h"

namespace meridox {
namespace {

using test::ScratchDir;
using test::ScriptedHost;

// The lines typed on one pass of the form and its confirmation.
using Pass = test::TypedLines;

// The default answers are those of the typical run; the tests of file errors copy them and change
// only the batch name.
const Pass kTypical{};
const Pass kExampleOne = test::exampleOneLines();

// The whole script is queued before runProgram is called, in the order the program asks: start,
// then pass once for each showing of the form, then closingKeys if the file is to be written.
class WholeRunTest : public test::InScratchDir {
protected:
    // Splash and title keys, then the menu's choice.
    void start(std::string_view menuChoice) { host.type("s").later().type("t").later().line(menuChoice); }

    // A confirm of "n" brings the form up again, so the lines of the next call answer a second
    // pass.
    void pass(const Pass& p) {
        for (const auto& line : test::formLines(p)) host.line(line);
        host.line(p.confirm);
    }

    // The keys of the file-creation screen, the note and the farewell.
    void closingKeys() { host.type("1").later().type("2").later().type("3"); }

    // Counts back from the final wait: after a completed run 0 is the farewell, 1 the note and 2
    // the creation screen. With eight frames, back 2 reads index 5; at() throws if the run waited
    // too few times.
    const test::Frame& lastWait(int back = 0) const {
        return host.waitFrames().at(host.waitFrames().size() - 1 - static_cast<std::size_t>(back));
    }

    ScriptedHost host;
};

TEST_F(WholeRunTest, TypicalRunWritesDoorxAndEndsThroughTheClosingScreens) {
    start(test::typical::kMenuChoice);
    pass(kTypical);
    closingKeys();
    EXPECT_EQ(runProgram(host, files), 0);

    EXPECT_EQ(dir.entries(), std::vector<std::string>{"DOORX.BAT"});
    EXPECT_EQ(ScratchDir::read(dir / "DOORX.BAT"), test::kExampleTwoFile);
    EXPECT_EQ(host.keysLeft(), 0u);

    // substr counts from 0 while the host's columns count from 1, so offset 30 is column 31.
    const auto& creation = lastWait(2).cells;
    EXPECT_EQ(test::rowText(creation, 10).substr(30, 18), "CREATING DOORX.BAT");
    EXPECT_EQ(test::rowText(creation, 22).substr(0, 28), "Press any key to continue...");
    const auto& note = lastWait(1).cells;
    EXPECT_EQ(test::rowText(note, 6).substr(4, 37), "Set up of DOORX.BAT file is complete.");
    const auto& farewell = lastWait(0).cells;
    EXPECT_EQ(test::rowText(farewell, 19).substr(23, 7), "QUORVEX");

    // The final clear, in cyan on black; the cursor shown again.
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(host.row(r), std::string(80, ' ')) << r;
    // The loop above compares characters only; the colour is checked in the last cell of the
    // screen.
    EXPECT_EQ(host.attr(25, 80), Attribute::make(3, 0, false));
    EXPECT_EQ(host.cursor().shape, CursorShape::Default);
}

TEST_F(WholeRunTest, WorkedExampleOneWritesItsFiftyEightBytes) {
    start(kExampleOne.menu);
    pass(kExampleOne);
    closingKeys();
    EXPECT_EQ(runProgram(host, files), 0);
    EXPECT_EQ(ScratchDir::read(dir / "QXDOOR.BAT"), test::kExampleOneFile);
    // The comparison above would follow a changed constant; the fixed 58 holds the constant itself
    // to its length.
    EXPECT_EQ(ScratchDir::read(dir / "QXDOOR.BAT").size(), 58u);
}

// A node count given on a refused pass still counts on the next one, even if that pass answers no
// to multiNode and is not asked for a count. Only a kept 1 gives the plain QX.CFG; a kept 4, or no
// count at all, puts %WCNODEID% in the name.
TEST_F(WholeRunTest, NodeCountOfAnEarlierPassDecidesTheConfigurationLine) {
    struct Case {
        std::string_view what;
        std::vector<Pass> passes;
        std::string_view line4;
    };
    Pass firstOf4 = kExampleOne;
    firstOf4.nodeCount = {"4"};
    firstOf4.confirm = "n";
    Pass firstOf1 = kExampleOne;
    firstOf1.confirm = "n";
    Pass singleNode = kExampleOne;
    singleNode.multiNode = {"n"};
    const Case cases[] = {
        {"4 kept from the first pass", {firstOf4, singleNode}, "QX QX%WCNODEID%.CFG"},
        {"never asked", {singleNode}, "QX QX%WCNODEID%.CFG"},
        {"1 kept from the first pass", {firstOf1, singleNode}, "QX QX.CFG"},
    };
    // The cases share one scratch directory, so from the second on the program writes over the
    // QXDOOR.BAT of the case before.
    for (const auto& c : cases) {
        ScriptedHost caseHost;
        // start and pass type into the fixture's host, so it is replaced to drop the frames of the
        // previous case.
        host = caseHost;
        start(kExampleOne.menu);
        for (const auto& p : c.passes) pass(p);
        closingKeys();
        EXPECT_EQ(runProgram(host, files), 0) << c.what;
        const std::string file = ScratchDir::read(dir / "QXDOOR.BAT");
        // The line breaks on both sides make this a whole-line match; a longer line that merely
        // contains the text does not pass.
        EXPECT_NE(file.find("\r\n" + std::string(c.line4) + "\r\n"), std::string::npos) << c.what << ": " << file;
        EXPECT_TRUE(file.ends_with("\r\nCAT\r\n")) << c.what;
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"QXDOOR.BAT"}) << c.what;
    }
}

// Nine letters are one more than a DOS base name may have. The form accepts the name and the error
// comes only at file creation, so the creation screen is already up.
TEST_F(WholeRunTest, BadBatchNameIsReportedBelowTheCreationScreen) {
    start(test::typical::kMenuChoice);
    Pass nine = kTypical;
    nine.batchName = "abcdefghi";
    pass(nine);
    host.later().type("k");  // the key for "Hit any key to return to system"
    EXPECT_EQ(runProgram(host, files), 1);

    EXPECT_EQ(dir.entries(), std::vector<std::string>{});
    const std::string report = host.row(14);
    EXPECT_TRUE(report.starts_with("Bad file name in module KELDRIN  at address ")) << host.dump();
    // The fixed text fills offsets 0 to 43, so the address starts at 44: four characters, the
    // colon at 48, and four more up to 52.
    EXPECT_EQ(report.substr(48, 1), ":");
    EXPECT_EQ(report.find_last_not_of(' '), 52u);  // the location code ends in column 53
    EXPECT_EQ(host.row(15), std::string(80, ' '));
    EXPECT_EQ(host.row(16), "Hit any key to return to system" + std::string(49, ' '));
    // The heading is still there because the report goes below it without clearing the screen.
    EXPECT_EQ(host.row(10).substr(30, 22), "CREATING ABCDEFGHI.BAT");
    for (int r : {14, 15, 16}) {
        for (int c = 1; c <= 80; ++c) ASSERT_EQ(host.attr(r, c), Attribute::make(3, 0, false)) << r << "," << c;
    }
    EXPECT_EQ(host.cursor().row, 17);
    EXPECT_EQ(host.cursor().col, 1);
    EXPECT_EQ(host.keysLeft(), 0u);
}

TEST_F(WholeRunTest, FileErrorsEndTheRunWithTheirMessages) {
    // The typed "ro" becomes RO.BAT, which already exists without write permission.
    ScratchDir::write(dir / "RO.BAT", "read only", 0444);
    struct Case {
        std::string batchName;
        std::string_view message;
    };
    // In order: no name, a name with a dot of its own, a directory that does not exist, a drive
    // that is not there, and a read-only target.
    const Case cases[] = {
        {"", "Bad file name in module"},
        {"a.b", "Bad file name in module"},
        {"nosuch\\x", "Path not found in module"},
        {"e:x", "Device unavailable in module"},
        {"ro", "Path/File access error in module"},
    };
    for (const auto& c : cases) {
        ScriptedHost caseHost;
        host = caseHost;
        start(test::typical::kMenuChoice);
        Pass p = kTypical;
        p.batchName = c.batchName;
        pass(p);
        host.later().type("k");
        EXPECT_EQ(runProgram(host, files), 1) << c.batchName;
        EXPECT_TRUE(host.row(14).starts_with(c.message)) << c.batchName << "\n" << host.dump();
        // A failed creation leaves no file behind; RO.BAT, put there by the test, stays the only
        // entry.
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"RO.BAT"}) << c.batchName;
    }
    EXPECT_EQ(ScratchDir::read(dir / "RO.BAT"), "read only");
}

TEST_F(WholeRunTest, WithOutputRedirectedTheReportHasNoPromptAndNoKey) {
    host.setStdioIsConsole(false);
    start(test::typical::kMenuChoice);
    Pass nine = kTypical;
    nine.batchName = "abcdefghi";
    pass(nine);
    // A wait for a key the script does not have would throw out of the run.
    EXPECT_EQ(runProgram(host, files), 1);
    EXPECT_TRUE(host.row(14).starts_with("Bad file name in module KELDRIN  at address "));
    // Row 16 holds the prompt in a console run. Here it stays blank, and the cursor stops on row
    // 15, right below the report, instead of on row 17.
    EXPECT_EQ(host.row(16), std::string(80, ' '));
    EXPECT_EQ(host.cursor().row, 15);
    EXPECT_EQ(host.keysLeft(), 0u);
    EXPECT_EQ(host.pauses(), 0);
}

}  // namespace
}  // namespace meridox
