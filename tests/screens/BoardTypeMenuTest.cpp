#include "screens/BoardTypeMenu.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "console/KeyCodes.h"
#include "console/RunEnd.h"
#include "screens/OpeningScreens.h"
#include "support/ScreenPieces.h"
#include "support/ScriptedHost.h"

namespace meridox {
namespace {

using test::expectSpan;
using test::ScriptedHost;

constexpr std::uint8_t attr(int fg, int bg) { return Attribute::make(fg, bg, false); }

std::string glyphs(std::initializer_list<std::pair<int, int>> runs) {
    std::string out;
    for (const auto& [count, glyph] : runs) out += std::string(static_cast<std::size_t>(count), static_cast<char>(glyph));
    return out;
}

// What the operator sees of the cells: a blank shows only its background, so
// the foreground a clear left in it does not count.
std::vector<std::pair<std::uint8_t, std::uint8_t>> appearance(const ScreenCells& cells) {
    std::vector<std::pair<std::uint8_t, std::uint8_t>> seen;
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kCols; ++c) {
            const Cell& cell = cells.at(r, c);
            const auto a = cell.glyph == 32 ? static_cast<std::uint8_t>(Attribute::background(cell.attr) << 4) : cell.attr;
            seen.emplace_back(cell.glyph, a);
        }
    }
    return seen;
}

TEST(BoardTypeMenu, DrawsFrameTitleChoicesAndPromptInTheirColours) {
    ScriptedHost host;
    TextConsole console(host);
    host.line("1");
    SetupAnswers answers;
    chooseBoardType(console, answers);
    ASSERT_EQ(host.waits(), 1);
    const test::Frame& shown = host.waitFrames()[0];
    const auto& cells = shown.cells;
    const auto blue = attr(1, 0);
    expectSpan(cells, 8, 22, glyphs({{1, 201}, {34, 205}, {1, 187}}), blue);
    expectSpan(cells, 9, 22, glyphs({{1, 186}}), blue);
    expectSpan(cells, 9, 57, glyphs({{1, 186}}), blue);
    expectSpan(cells, 10, 22, glyphs({{1, 204}, {3, 205}, {1, 209}, {30, 205}, {1, 185}}), blue);
    for (int r : {11, 13, 15}) {
        expectSpan(cells, r, 22, glyphs({{1, 186}, {1, 32}}), blue);
        expectSpan(cells, r, 25, glyphs({{1, 32}, {1, 179}, {1, 32}}), blue);
        EXPECT_EQ(cells.at(r, 57), (Cell{186, blue})) << r;
    }
    for (int r : {12, 14}) expectSpan(cells, r, 22, glyphs({{1, 199}, {3, 196}, {1, 197}, {30, 196}, {1, 182}}), blue);
    expectSpan(cells, 16, 22, glyphs({{1, 200}, {3, 205}, {1, 207}, {30, 205}, {1, 188}}), blue);

    expectSpan(cells, 9, 32, "BBS CONFIGURATION", attr(10, 0));
    expectSpan(cells, 11, 24, "1", attr(12, 0));
    expectSpan(cells, 13, 24, "2", attr(12, 0));
    expectSpan(cells, 15, 24, "3", attr(12, 0));
    expectSpan(cells, 11, 28, "Wildcat Version 1.xx or 2.xx", attr(11, 0));
    expectSpan(cells, 13, 28, "Wildcat Version 3.xx", attr(11, 0));
    expectSpan(cells, 15, 28, "Other BBS Than Wildcat", attr(11, 0));
    expectSpan(cells, 18, 30, "Enter Your Choice: ", attr(15, 0));
    EXPECT_EQ(shown.cursor, (CursorView{18, 49, CursorShape::Underline}));
    for (int r : {1, 7, 17, 19, 25}) EXPECT_EQ(test::rowText(cells, r), std::string(80, ' ')) << r;

    // The answer echoes in light red right after the prompt; 12/0 stays.
    expectSpan(console.cells(), 18, 49, "1", attr(12, 0));
    EXPECT_EQ(test::penInForce(console, host), attr(12, 0));
    EXPECT_EQ(host.bells(), 0);
}

// The version goes into the file; the choice itself is kept for the notes,
// which tell a board other than Wildcat (3) from Wildcat 3.xx (2).
TEST(BoardTypeMenu, ValidChoicesSetTheBoardVersion) {
    const struct {
        std::string_view typed, version, choice;
    } cases[] = {{"1", "1", "1"}, {"2", "2", "2"}, {"3", "2", "3"}, {"  3  ", "2", "3"}};
    for (const auto& [typed, version, choice] : cases) {
        ScriptedHost host;
        TextConsole console(host);
        host.line(typed);
        SetupAnswers answers;
        chooseBoardType(console, answers);
        EXPECT_EQ(answers.boardVersion, version) << typed;
        EXPECT_EQ(answers.boardChoice, choice) << typed;
        EXPECT_EQ(host.bells(), 0) << typed;
        EXPECT_EQ(host.keysLeft(), 0u) << typed;
    }
}

TEST(BoardTypeMenu, AnythingElseRingsAndRedrawsTheSameMenu) {
    ScriptedHost firstTimeHost;
    TextConsole firstTime(firstTimeHost);
    firstTimeHost.line("1");
    SetupAnswers firstAnswers;
    chooseBoardType(firstTime, firstAnswers);

    for (std::string_view wrong : {"4", "0", "01", "1.0", "one", "2x", ""}) {
        ScriptedHost host;
        TextConsole console(host);
        host.line(wrong).line(wrong).line("1");
        SetupAnswers answers;
        chooseBoardType(console, answers);
        EXPECT_EQ(answers.boardVersion, "1") << wrong;
        ASSERT_EQ(host.waits(), 3) << wrong;
        EXPECT_EQ(host.bells(), 2) << wrong;  // one per wrong answer
        // Every drawing looks like the first one, and nothing of a wrong try
        // is left. (The redraws clear in the 12/0 the answer left, the first
        // in the pair the menu was handed: black blanks either way.)
        const auto& frames = host.waitFrames();
        EXPECT_EQ(appearance(frames[1].cells), appearance(frames[0].cells)) << wrong;
        EXPECT_EQ(appearance(frames[2].cells), appearance(frames[0].cells)) << wrong;
        EXPECT_EQ(frames[2].cursor, frames[0].cursor) << wrong;
        EXPECT_EQ(appearance(console.cells()), appearance(firstTime.cells())) << wrong;
    }
}

TEST(BoardTypeMenu, UpperCaseIsNotFolded) {
    ScriptedHost host;
    TextConsole console(host);
    host.line("ONE").line("2");
    SetupAnswers answers;
    chooseBoardType(console, answers);
    EXPECT_EQ(answers.boardVersion, "2");
    EXPECT_EQ(host.bells(), 1);
}

TEST(BoardTypeMenu, KeysTypedBeforeTheMenuIsDrawnAreTheLine) {
    ScriptedHost host;
    TextConsole console(host);
    // The title's key and the whole choice are typed before the menu shows.
    host.type("x3\r");
    showTitleScreen(console);
    SetupAnswers answers;
    chooseBoardType(console, answers);
    EXPECT_EQ(answers.boardVersion, "2");
    EXPECT_EQ(test::rowText(console.cells(), 18).substr(48, 2), "3 ");
    EXPECT_EQ(host.keysLeft(), 0u);
}

TEST(BoardTypeMenu, BreakAtTheMenuEndsTheRunRightAfterTheTypedAnswer) {
    ScriptedHost host;
    // Splash and title keys, then "12", Home and Ctrl+C at the menu; the keys
    // typed after the break are thrown away, the last one answers the prompt.
    host.type("x").later().type("x").later().type("12").key(keys::extended(keys::kHome)).later();
    host.type(std::string(1, keys::kCtrlC)).type("3\r").later().type("k");
    TextConsole console(host);
    int status = 0;
    try {
        showSplashScreen(console);
        showTitleScreen(console);
        SetupAnswers answers;
        chooseBoardType(console, answers);
        ADD_FAILURE() << "no break";
    } catch (const BreakRequested&) {
        status = runBreakSequence(console);
    }
    EXPECT_EQ(status, kExitBreak);
    EXPECT_EQ(test::rowText(host.cells(), 18).substr(29, 29), "Enter Your Choice: 12*Break* ");
    // "*Break*" is plain output: it takes the colours of the cells it covers,
    // here the 9/0 in which the menu was cleared after the title screen.
    EXPECT_EQ(host.cells().at(18, 51).attr, attr(9, 0));
    EXPECT_EQ(host.cells().at(18, 50).attr, attr(12, 0));
    EXPECT_EQ(test::rowText(host.cells(), 19), "Hit any key to return to system" + std::string(49, ' '));
    EXPECT_EQ(host.cursor(), (CursorView{20, 1, CursorShape::Default}));
    EXPECT_EQ(host.keysDiscarded(), 2);
    EXPECT_EQ(host.keysLeft(), 0u);
}

}  // namespace
}  // namespace meridox
