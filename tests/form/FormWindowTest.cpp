#include "form/FormWindow.h"

#include <gtest/gtest.h>

#include "form/ExpectedScreen.h"
#include "support/ScreenPieces.h"
#include "support/ScriptedHost.h"

namespace meridox {
namespace {

using test::colour;
using test::ExpectedScreen;
using test::ScriptedHost;

// The pair the BBS type menu leaves in force.
constexpr auto kMenuPair = colour(12, 0);

class FormWindowTest : public ::testing::Test {
protected:
    FormWindowTest() { console.setColour(12, 0); }

    ScriptedHost host;
    TextConsole console{host};
    const FormField nameField{"Name:", 18, 10, {"First help line", "Second help line"}, true};
};

TEST_F(FormWindowTest, FirstQuestionOnTheFreshWindowWithTheShadowBeforeTheRead) {
    host.line("abc");
    drawFormWindow(console);
    const std::string answer = askFormField(console, nameField, true);

    ASSERT_EQ(host.waits(), 1);
    const auto& atRead = host.waitFrames()[0];
    auto want = ExpectedScreen(kMenuPair)
                    .formWindow()
                    .question("Name:", 18, 10, {"First help line", "Second help line"})
                    .formShadow();
    EXPECT_TRUE(test::sameCells(want.cells(), atRead.cells));
    EXPECT_EQ(atRead.cursor, (CursorView{5, 18, CursorShape::Underline}));

    // Column 80 and rows 24-25 are as the clear left them.
    for (int r = 1; r <= kRows; ++r) EXPECT_EQ(atRead.cells.at(r, 80), (Cell{' ', kMenuPair})) << r;
    for (int c = 1; c <= kCols; ++c) {
        EXPECT_EQ(atRead.cells.at(24, c), (Cell{' ', kMenuPair})) << c;
        EXPECT_EQ(atRead.cells.at(25, c), (Cell{' ', kMenuPair})) << c;
    }

    // Only the returned answer is upper-cased; the echo stays as typed.
    EXPECT_EQ(answer, "ABC");
    want.text(5, 18, "abc", colour(15, 2));
    EXPECT_TRUE(test::sameCells(want.cells(), console.cells()));
    EXPECT_EQ(test::penInForce(console, host), colour(1, 7));
}

TEST_F(FormWindowTest, UpperCaseOffReturnsTheAnswerAsTyped) {
    FormField field = nameField;
    field.upperCase = false;
    host.line("4 Nodes");
    drawFormWindow(console);
    EXPECT_EQ(askFormField(console, field, true), "4 Nodes");
}

TEST_F(FormWindowTest, EmptyAnswerLeavesTheCellBlank) {
    host.line("");
    drawFormWindow(console);
    EXPECT_EQ(askFormField(console, nameField, true), "");
    for (int c = 18; c < 28; ++c) EXPECT_EQ(console.cells().at(5, c), (Cell{' ', colour(15, 2)})) << c;
}

// A later question clears row 5 (columns 12-67) and the help panel, so the
// first question's label, help and answer go; what its long answer echoed
// past column 67 stays.
TEST_F(FormWindowTest, LaterQuestionRedrawsOnClearedAreasAndLeavesEchoBeyondThem) {
    const FormField longField{"A long first label:", 32, 36, {"one", "two", "three"}, true};
    const FormField shortField{"Short:", 19, 10, {"only help"}, true};
    const std::string typed(45, 'x');
    host.line(typed);
    drawFormWindow(console);
    EXPECT_EQ(askFormField(console, longField, true), std::string(45, 'X'));
    // No keys for the second question: the run stops at its read.
    EXPECT_THROW(askFormField(console, shortField, false), test::ScriptExhausted);

    const auto& atRead = host.waitFrames().back();
    const auto want = ExpectedScreen(kMenuPair)
                          .formWindow()
                          .question("Short:", 19, 10, {"only help"})
                          .formShadow()
                          .text(5, 68, std::string(9, 'x'), colour(15, 2));  // columns 68-76
    EXPECT_TRUE(test::sameCells(want.cells(), atRead.cells));
    EXPECT_EQ(atRead.cursor, (CursorView{5, 19, CursorShape::Underline}));
    EXPECT_EQ(host.bells(), 0);
}

TEST_F(FormWindowTest, ShadowIsTheLastDrawingAndLeavesItsPair) {
    drawFormWindow(console);
    drawFormShadow(console);
    EXPECT_EQ(test::penInForce(console, host), colour(3, 0));
    const auto want = ExpectedScreen(kMenuPair).formWindow().formShadow();
    EXPECT_TRUE(test::sameCells(want.cells(), console.cells()));
}

// A line that line input does not accept is asked for again below the cell;
// the field returns only the accepted answer.
TEST_F(FormWindowTest, LineRefusedByLineInputIsAskedAgainBelowTheCell) {
    host.line("a,b").line("c");
    drawFormWindow(console);
    EXPECT_EQ(askFormField(console, nameField, true), "C");
    EXPECT_EQ(host.text(7, 1, 15), "Redo from start");
    EXPECT_EQ(host.attr(7, 1), colour(15, 2));
    EXPECT_EQ(console.cells().at(8, 1), (Cell{'c', colour(15, 2)}));
}

}  // namespace
}  // namespace meridox
