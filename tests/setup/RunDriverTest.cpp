// The run driver's order of screens and its handling of typed-ahead keys.
#include <gtest/gtest.h>

#include <filesystem>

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

// Which screen a frame shows, told by a text only that screen has.
std::string screenOf(const ScreenCells& cells) {
    const struct {
        int row;
        const char* text;
        const char* name;
    } marks[] = {
        {18, "Quorvex Systems International, Inc. Presents...", "splash"},
        {9, "MERIDOX", "title"},
        {9, "BBS CONFIGURATION", "menu"},
        {3, "BAT INFO", "form"},
        {2, "BAT FILE INFO", "confirmation"},
        {10, "CREATING", "creation"},
        {6, "Set up of", "note"},
        {3, "Thank you for choosing", "farewell"},
    };
    for (const auto& m : marks) {
        if (test::rowText(cells, m.row).find(m.text) != std::string::npos) return m.name;
    }
    return "other";
}

std::vector<std::string> screensShown(const ScriptedHost& host) {
    std::vector<std::string> seen;
    for (const auto& frame : host.waitFrames()) {
        const std::string name = screenOf(frame.cells);
        if (seen.empty() || seen.back() != name) seen.push_back(name);
    }
    return seen;
}

class RunDriverTest : public test::InScratchDir {
protected:
    ScriptedHost host;
};

TEST_F(RunDriverTest, WholeRunTypedAheadShowsEveryScreenOnceInOrder) {
    // Every key of the typical run is waiting before the splash screen is
    // drawn: the keys of the two opening screens, the lines, and the keys of
    // the three closing screens.
    host.type("ab");
    for (const auto line : test::typical::kLines) host.type(line).type("\r");
    host.type("cde");
    EXPECT_EQ(runProgram(host, files), 0);
    EXPECT_EQ(host.keysLeft(), 0u);
    EXPECT_EQ(host.keysDiscarded(), 0);
    const std::vector<std::string> want{"splash", "title",    "menu", "form",
                                        "confirmation", "creation", "note", "farewell"};
    EXPECT_EQ(screensShown(host), want);
    EXPECT_EQ(ScratchDir::read(dir / "DOORX.BAT"), test::kExampleTwoFile);
    // The farewell screen's final clear is what the terminal keeps.
    for (int r = 1; r <= kRows; ++r) EXPECT_EQ(host.row(r), std::string(80, ' ')) << r;
    EXPECT_EQ(host.cursor().shape, CursorShape::Default);
}

TEST_F(RunDriverTest, OneKeyPassesOneScreen) {
    host.type("a").later();
    EXPECT_THROW(runProgram(host, files), test::ScriptExhausted);
    ASSERT_EQ(host.waits(), 2);
    EXPECT_EQ(screenOf(host.waitFrames()[0].cells), "splash");
    EXPECT_EQ(screenOf(host.waitFrames()[1].cells), "title");
}

TEST_F(RunDriverTest, TwoKeysTypedEarlyPassBothOpeningScreens) {
    host.type("ab").later();
    EXPECT_THROW(runProgram(host, files), test::ScriptExhausted);
    EXPECT_EQ(screensShown(host), (std::vector<std::string>{"splash", "title", "menu"}));
    EXPECT_EQ(host.keysDiscarded(), 0);
}

TEST_F(RunDriverTest, ExitStatusesOfTheThreeEndings) {
    struct Case {
        const char* what;
        std::string keys;
        int status;
        bool fileWritten;
    };
    const Case cases[] = {
        {"completed", "ab1\rqx\rc:\\wc\\doors\\qx\rc:\\wc\rn\rqx\rqx\ry\rcde", 0, true},
        {"run-time error", "ab1\rabcdefghi\rc:\\wc\\doors\\qx\rc:\\wc\rn\rqx\rqx\ry\rc", 1, false},
        {"break at the menu", "ab1\x03", 130, false},
    };
    for (const auto& c : cases) {
        ScratchDir scratch;
        std::filesystem::current_path(scratch.path());
        ScriptedHost h;
        h.type(c.keys);
        if (c.status != 0) h.later().type("k");  // answers "Hit any key to return to system"
        EXPECT_EQ(runProgram(h, files), c.status) << c.what;
        EXPECT_EQ(scratch.entries().empty(), !c.fileWritten) << c.what;
        EXPECT_EQ(h.keysLeft(), 0u) << c.what;
    }
}

}  // namespace
}  // namespace meridox
