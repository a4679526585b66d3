/*
 * Feeds typed lines to confirmDoorSettings and compares the screen captured at each read with a
 * table painted separately by tableScreen. Lines must be queued on the host before the call, which
 * goes on reading until it gets a Y or N and ends in ScriptExhausted if the lines run out first. A
 * wait frame shows the screen before the line is typed, while console.cells() shows it after the
 * call has returned. The answers are passed in and changed: the batch name comes back with its
 * extension.
 */
#include "form/Confirmation.h"

#include <gtest/gtest.h>

#include "form/ExpectedScreen.h"
#include "support/ScreenPieces.h"
#include "support/ScriptedHost.h"
#include "support/TypicalRun.h"

namespace meridox {
namespace {

using test::colour;
using test::ExpectedScreen;
using test::ScriptedHost;

// The prompt is 35 characters with its final blank, so starting at column 12 it puts the cursor on
// column 47, the position the tests below expect.
constexpr std::string_view kPrompt = "Is this information correct (Y/N)? ";

// Up to 31 characters a value gets one blank in front and is filled to 34: 1 + 31 + 2. From 32 on
// it is returned unchanged, without even the leading blank, so 32 and 33 character values stay
// narrower than the column.
TEST(PadInfoValue, WidensShortValuesToTheValueColumn) {
    const std::string v31(31, 'a');
    const std::string v32(32, 'b');
    const std::string v35(35, 'c');
    EXPECT_EQ(padInfoValue(""), std::string(34, ' '));
    EXPECT_EQ(padInfoValue("QX.EXE"), " QX.EXE" + std::string(27, ' '));
    EXPECT_EQ(padInfoValue(v31), " " + v31 + "  ");
    EXPECT_EQ(padInfoValue(v32), v32);
    EXPECT_EQ(padInfoValue(v35), v35);
}

// The table as drawn in 7/0 with its title band, labels and the given values
// already widened; the question on row 15.
ExpectedScreen tableScreen(const std::string (&values)[5]) {
    // Later calls overwrite earlier ones, so the frame goes down first and the coloured texts are
    // laid over it.
    ExpectedScreen screen(colour(7, 0));
    const auto grey = colour(7, 0);
    // A line is 1 + 24 + 1 + 34 + 1 = 61 cells, columns 11 to 71. The divider falls on column 36,
    // labels fill 12 to 35 and values 37 to 70.
    const auto line = [](char l, char lf, char mid, char vf, char r) {
        return l + std::string(24, lf) + mid + std::string(34, vf) + r;
    };
    screen.text(1, 11, line('\xC9', '\xCD', '\xCD', '\xCD', '\xBB'), grey);
    screen.text(2, 11, line('\xBA', ' ', ' ', ' ', '\xBA'), grey);
    screen.text(3, 11, line('\xCC', '\xCD', '\xD1', '\xCD', '\xB9'), grey);
    for (int r : {4, 6, 8, 10, 12}) screen.text(r, 11, line('\xBA', ' ', '\xB3', ' ', '\xBA'), grey);
    for (int r : {5, 7, 9, 11}) screen.text(r, 11, line('\xC7', '\xC4', '\xC5', '\xC4', '\xB6'), grey);
    screen.text(13, 11, line('\xC8', '\xCD', '\xCF', '\xCD', '\xBC'), grey);
    // The band is 23 + 13 + 23 = 59 cells and fills columns 12 to 70, leaving both borders in 7/0.
    screen.text(2, 12, std::string(23, ' ') + "BAT FILE INFO" + std::string(23, ' '), colour(15, 5));
    const char* labels[5] = {" BAT File Name          ", " Path to Game .EXE File ", " Path to BBS Program    ",
                             " Game .EXE File Name    ", " Configuration File Name"};
    for (int i = 0; i < 5; ++i) {
        screen.text(4 + 2 * i, 12, labels[i], colour(15, 1));
        screen.text(4 + 2 * i, 37, values[i], colour(15, 2));
    }
    screen.text(15, 12, kPrompt, colour(3, 0));
    return screen;
}

// Builds the 34-cell value without calling padInfoValue, so the expected screen does not depend on
// the code under test. The value may have at most 33 characters, because the unsigned subtraction
// would wrap beyond that; it agrees with padInfoValue only up to 31.
std::string padded(std::string_view value) { return " " + std::string(value) + std::string(33 - value.size(), ' '); }

class ConfirmationTest : public ::testing::Test {
protected:
    ConfirmationTest() { console.setColour(1, 7); }  // as the form leaves it

    // Has to stay above console, which is constructed from it; members are initialised in the
    // order of declaration.
    ScriptedHost host;
    TextConsole console{host};
    SetupAnswers answers = test::typical::formAnswers();
};

TEST_F(ConfirmationTest, TableOfTheAnswersAndTheQuestion) {
    host.line("y");
    EXPECT_TRUE(confirmDoorSettings(console, answers));
    ASSERT_EQ(host.waits(), 1);
    const std::string values[5] = {padded("DOORX.BAT"), padded("D:\\WC30\\DOORS\\QX"), padded("D:\\WC30"),
                                   padded("QX.EXE"), padded("QX.CFG")};
    auto want = tableScreen(values);
    EXPECT_TRUE(test::sameCells(want.cells(), host.waitFrames()[0].cells));
    EXPECT_EQ(host.waitFrames()[0].cursor, (CursorView{15, 47, CursorShape::Underline}));

    // The frame was taken before the answer was echoed, so the same expected screen needs only the
    // typed y added to match the final state.
    want.text(15, 47, "y", colour(3, 0));
    EXPECT_TRUE(test::sameCells(want.cells(), console.cells()));
    // The batch name keeps the .BAT it was shown with, while .EXE and .CFG are added for display
    // only and the stored names stay bare.
    EXPECT_EQ(answers.batchName, "DOORX.BAT");
    EXPECT_EQ(answers.exeName, "QX");
    EXPECT_EQ(answers.cfgName, "QX");
    EXPECT_EQ(test::penInForce(console, host), colour(3, 0));
}

TEST_F(ConfirmationTest, OnlyYOrNEndTheQuestion) {
    struct Case {
        std::vector<std::string> typed;
        bool want;
        int bells;
    };
    // Case and surrounding blanks do not matter, but the answer must be a single letter. YES, NO,
    // X and the empty line are each refused with one bell, which gives the 4 of the fifth case.
    const Case cases[] = {
        {{"y"}, true, 0},
        {{"Y"}, true, 0},
        {{"n"}, false, 0},
        {{" n "}, false, 0},
        {{"YES", "NO", "X", "", "y"}, true, 4},
        {{"yn", "n"}, false, 1},
    };
    for (const auto& c : cases) {
        // Bells and unread keys add up on a host and the call changes the answers, so each case
        // starts with new ones.
        ScriptedHost caseHost;
        TextConsole caseConsole(caseHost);
        SetupAnswers caseAnswers = test::typical::formAnswers();
        for (const auto& line : c.typed) caseHost.line(line);
        EXPECT_EQ(confirmDoorSettings(caseConsole, caseAnswers), c.want) << c.typed.front();
        EXPECT_EQ(caseHost.bells(), c.bells) << c.typed.front();
        EXPECT_EQ(caseHost.keysLeft(), 0u);
        EXPECT_EQ(caseAnswers.batchName, "DOORX.BAT") << "appended once, however often asked";
        EXPECT_EQ(test::penInForce(caseConsole, caseHost), colour(3, 0));
    }
}

TEST_F(ConfirmationTest, RefusedAnswerBlanksRowFifteenAndAsksInTheSamePlace) {
    host.line("maybe");
    // With one line queued, the second read throws. That ends the otherwise endless question and
    // leaves the repeated prompt as the last frame.
    EXPECT_THROW(confirmDoorSettings(console, answers), test::ScriptExhausted);
    EXPECT_EQ(host.bells(), 1);
    const auto& again = host.waitFrames().back();
    EXPECT_EQ(again.cursor, (CursorView{15, 47, CursorShape::Underline}));
    EXPECT_EQ(test::rowText(again.cells, 15), std::string(11, ' ') + std::string(kPrompt) + std::string(34, ' '));
    // The blanking covers columns 1 to 79 in the question's colour and stops short of column 80.
    for (int c = 1; c <= 79; ++c) EXPECT_EQ(again.cells.at(15, c).attr, colour(3, 0)) << c;
    EXPECT_EQ(again.cells.at(15, 80), (Cell{' ', colour(7, 0)}));  // left as the clear made it
    EXPECT_EQ(test::rowText(again.cells, 16), std::string(80, ' '));
}

TEST_F(ConfirmationTest, LineRefusedByLineInputIsAskedAgainBelowTheQuestion) {
    host.line("y,n").line("n");
    // The comma makes the console's own line input reject the line before the Y/N check sees it.
    // Hence no bell and no blanking: the message appears on row 17 and the prompt is repeated on
    // row 18 from column 1, with the n in column 36.
    EXPECT_FALSE(confirmDoorSettings(console, answers));
    EXPECT_EQ(host.bells(), 0);
    EXPECT_EQ(host.text(15, 12, 38), std::string(kPrompt) + "y,n");
    EXPECT_EQ(host.text(17, 1, 15), "Redo from start");
    EXPECT_EQ(test::rowText(console.cells(), 18).substr(0, 36), std::string(kPrompt) + "n");
}

// Values of every width: short ones padded to the column, from 32 characters
// on written from column 37 unchanged, over the border when longer than 34.
TEST_F(ConfirmationTest, ValueWidths) {
    answers.batchName = std::string(28, 'B');  // 32 with ".BAT"
    answers.doorPath = "";
    answers.boardPath = std::string(31, 'P');
    answers.exeName = "";
    answers.cfgName = std::string(31, 'C');  // 35 with ".CFG"
    host.line("y");
    EXPECT_TRUE(confirmDoorSettings(console, answers));
    const auto& cells = host.waitFrames()[0].cells;
    const auto green = colour(15, 2);

    EXPECT_EQ(test::rowText(cells, 4).substr(36, 35), std::string(28, 'B') + ".BAT" + "  \xBA");
    // A 32-character value ends at column 68, so columns 69 and 70 keep the frame's 7/0 instead of
    // turning green.
    for (int c = 37; c <= 68; ++c) EXPECT_EQ(cells.at(4, c).attr, green) << c;
    EXPECT_EQ(cells.at(4, 69), (Cell{' ', colour(7, 0)}));
    EXPECT_EQ(cells.at(4, 70), (Cell{' ', colour(7, 0)}));

    // An empty path still paints the whole value column, 34 green blanks.
    for (int c = 37; c <= 70; ++c) EXPECT_EQ(cells.at(6, c), (Cell{' ', green})) << c;
    EXPECT_EQ(test::rowText(cells, 8).substr(36, 35), " " + std::string(31, 'P') + "  \xBA");
    // An empty name is shown as the extension alone, though the stored name stays empty.
    EXPECT_EQ(test::rowText(cells, 10).substr(36, 35), padded(".EXE") + "\xBA");

    // 35 characters from column 37 end at column 71, where the final G replaces the border.
    EXPECT_EQ(test::rowText(cells, 12).substr(36, 36), std::string(31, 'C') + ".CFG" + " ");
    EXPECT_EQ(cells.at(12, 71), (Cell{'G', green}));  // over the right border

    EXPECT_EQ(answers.batchName, std::string(28, 'B') + ".BAT");
    EXPECT_EQ(answers.exeName, "");
    EXPECT_EQ(answers.cfgName, std::string(31, 'C'));
}

TEST_F(ConfirmationTest, EmptyBatchNameBecomesTheExtensionAlone) {
    answers.batchName = "";
    host.line("n");
    EXPECT_FALSE(confirmDoorSettings(console, answers));
    // The extension is added before the question is answered, so it is there after an N as well.
    EXPECT_EQ(answers.batchName, ".BAT");
    EXPECT_EQ(host.waitFrames()[0].cells.at(4, 38).glyph, '.');
    EXPECT_EQ(test::rowText(host.waitFrames()[0].cells, 4).substr(36, 34), padded(".BAT"));
}

}  // namespace
}  // namespace meridox
