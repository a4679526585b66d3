/*
 * Types whole passes of the form into askDoorSettings and checks the screens, the stored answers
 * and the bells. The questions come in a fixed order: batch name, game path, BBS path, multi-node,
 * node count, .EXE name, .CFG name, with the node count asked only after a Y. All lines of a pass
 * are queued before the call, and a refused answer needs a further line behind it or the read
 * throws ScriptExhausted. An answers object keeps its earlier values where a pass asks nothing.
 */
#include "form/DoorQuestions.h"

#include <gtest/gtest.h>

#include "form/ExpectedScreen.h"
#include "form/FormScript.h"
#include "support/TypicalRun.h"
#include "support/ScreenPieces.h"

namespace meridox {
namespace {

using test::colour;
using test::ExpectedScreen;
using test::FormPass;
using test::ScriptedHost;

// One expected question. The label starts at column 12 and one column separates it from the cell,
// so 14 characters of "BAT File name:" put the cell at 27. That column is also where the cursor
// waits.
struct ShownQuestion {
    std::string label;
    int cellColumn;
    int cellWidth;
    std::vector<std::string> help;
};

// Both texts must be defined before kShown, which copies them while the file's constants are
// initialised in order.
const std::string kPathHelp = "Enter the full DOS drive and path specification to";
const std::string kNoExtension = "this door program.  (DO NOT INCLUDE EXTENSION)!";

const ShownQuestion kShown[7] = {
    {"BAT File name:", 27, 41,
     {"Enter the name of the .BAT file used to call this", "door from the BBS.  DO NOT INCLUDE THE .BAT EXTENSION!"}},
    {"Enter path to game .EXE file:", 42, 26,
     {kPathHelp, "where the file QX.EXE is located.", "For example: D:\\WC30\\DOORS\\QX."}},
    {"Enter path to BBS program:", 39, 29,
     {kPathHelp, "where the main BBS program is located.", "For example: D:\\WC30."}},
    {"Is this BBS Multi-Node:", 36, 26, {"Enter [Y] if multi-node (multi-line) or [N] if", "single-line BBS."}},
    {"Enter number of nodes:", 35, 27, {"Enter the number of nodes (lines) used by", "your multi-node BBS."}},
    {"Enter the .EXE file name:", 38, 24, {"Enter the name of the .EXE file needed to run", kNoExtension}},
    {"Enter the .CFG file name:", 38, 24, {"Enter the name of the .CFG file needed to run", kNoExtension}},
};

// Takes a zero-based index into kShown. The window has to be painted before the question and the
// shadow, since its background fills rows 1 to 23 and would wipe them out.
ExpectedScreen questionScreen(int index) {
    const auto& q = kShown[index];
    return ExpectedScreen(colour(12, 0)).formWindow().question(q.label, q.cellColumn, q.cellWidth, q.help).formShadow();
}

class DoorQuestionsTest : public ::testing::Test {
protected:
    // The form clears the screen in the pen it finds, and questionScreen expects 12/0 in the cells
    // outside the window.
    DoorQuestionsTest() { console.setColour(12, 0); }

    void runPass(const FormPass& pass) {
        test::typePass(host, pass);
        askDoorSettings(console, answers);
    }

    ScriptedHost host;
    TextConsole console{host};
    SetupAnswers answers;
};

TEST_F(DoorQuestionsTest, EveryQuestionShownOnTheWindowInOrder) {
    FormPass pass;
    pass.doorPath = "d:\\doors\\qx";  // short answers: one wait per question
    runPass(pass);
    // An assertion that stops the test, because the loop indexes the frames by question number.
    ASSERT_EQ(host.waits(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_TRUE(test::sameCells(questionScreen(i).cells(), host.waitFrames()[i].cells)) << kShown[i].label;
        EXPECT_EQ(host.waitFrames()[i].cursor, (CursorView{5, kShown[i].cellColumn, CursorShape::Underline}));
    }
    // The form leaves 1/7 behind, the pen that the confirmation's tests start from.
    EXPECT_EQ(test::penInForce(console, host), colour(1, 7));
}

TEST_F(DoorQuestionsTest, TypicalAnswersStored) {
    runPass(FormPass{});
    const SetupAnswers want = test::typical::formAnswers();
    EXPECT_EQ(answers.batchName, want.batchName);
    EXPECT_EQ(answers.doorPath, want.doorPath);
    EXPECT_EQ(answers.boardPath, want.boardPath);
    EXPECT_EQ(answers.multiNode, want.multiNode);
    EXPECT_EQ(answers.nodeCount, want.nodeCount);
    EXPECT_EQ(answers.exeName, want.exeName);
    EXPECT_EQ(answers.cfgName, want.cfgName);
    EXPECT_EQ(host.bells(), 0);
    // The form has no question for the board version and must leave it alone.
    EXPECT_EQ(answers.boardVersion, "");
}

// The node count alone keeps the case it was typed in (the typical run's
// other answers, typed in lower case, are stored upper case above).
TEST_F(DoorQuestionsTest, TheNodeCountIsStoredAsTyped) {
    FormPass pass;
    pass.nodeCount = {"4 nodes"};
    runPass(pass);
    EXPECT_EQ(answers.nodeCount, "4 nodes");
    EXPECT_EQ(answers.exeName, "QX");
}

TEST_F(DoorQuestionsTest, EmptyAndUncheckedAnswersAreStoredAsGiven) {
    // Set beforehand to show that an N to the multi-node question neither asks for the count nor
    // clears the old one.
    answers.nodeCount = "7";
    FormPass pass;
    pass.batchName = pass.doorPath = pass.exeName = pass.cfgName = "";
    // A path without drive or backslash is accepted too; it is only turned to upper case.
    pass.boardPath = "wc30";
    pass.multiNode = {"n"};
    runPass(pass);
    EXPECT_EQ(answers.batchName, "");
    EXPECT_EQ(answers.doorPath, "");
    EXPECT_EQ(answers.boardPath, "WC30");
    EXPECT_EQ(answers.multiNode, "N");
    EXPECT_EQ(answers.nodeCount, "7");  // not asked on this pass
    EXPECT_EQ(answers.exeName, "");
    EXPECT_EQ(answers.cfgName, "");
    EXPECT_EQ(host.bells(), 0);
}

// All cases share the fixture's host, so each pass must read exactly the lines it queued, or the
// next case would start on leftovers.
TEST_F(DoorQuestionsTest, BatchNameLosesOneBatExtension) {
    const std::pair<std::string, std::string> cases[] = {
        {"doorx.bat", "DOORX"}, {".bat", ".BAT"}, {"a.bat.bat", "A.BAT"}, {"doorx.ba", "DOORX.BA"},
    };
    for (const auto& [typed, want] : cases) {
        FormPass pass;
        pass.batchName = typed;
        runPass(pass);
        EXPECT_EQ(answers.batchName, want) << typed;
    }
}

TEST_F(DoorQuestionsTest, ExecutableAndConfigurationNamesLoseTheirExtension) {
    struct Case {
        std::string exe, wantExe, cfg, wantCfg;
    };
    // At most one extension goes from the .EXE name, either .EXE or .COM. QX.EXE.COM becomes
    // QX.EXE and QX.COM.EXE becomes QX.COM; removing both in turn, in whichever order, would turn
    // one of them into QX. The .CFG name loses nothing but .CFG.
    const Case cases[] = {
        {"QX.EXE", "QX", "QX.CFG", "QX"},
        {"qx.com", "QX", "qx.cfg", "QX"},
        {"QX.EXE.COM", "QX.EXE", "QX.INI", "QX.INI"},
        {"QX.COM.EXE", "QX.COM", ".CFG", ".CFG"},
        {".EXE", ".EXE", "QX.CFG.CFG", "QX.CFG"},
        {".COM", ".COM", "QX", "QX"},
        {"QX.BAT", "QX.BAT", "QX.EXE", "QX.EXE"},
    };
    for (const auto& c : cases) {
        FormPass pass;
        pass.exeName = c.exe;
        pass.cfgName = c.cfg;
        runPass(pass);
        EXPECT_EQ(answers.exeName, c.wantExe) << c.exe;
        EXPECT_EQ(answers.cfgName, c.wantCfg) << c.cfg;
    }
}

TEST_F(DoorQuestionsTest, MultiNodeTakesOnlyYOrN) {
    struct Case {
        std::vector<std::string> typed;
        std::string want;
        int bells;
    };
    // Four refusals before the N give four bells, and "Y N" is refused although it begins with a
    // valid letter.
    const Case cases[] = {
        {{"y"}, "Y", 0},
        {{"n"}, "N", 0},
        {{" y "}, "Y", 0},
        {{"YES", "1", "", "no", "N"}, "N", 4},
        {{"Y N", "Y"}, "Y", 1},
    };
    for (const auto& c : cases) {
        ScriptedHost caseHost;
        TextConsole caseConsole(caseHost);
        SetupAnswers caseAnswers;
        FormPass pass;
        pass.multiNode = c.typed;
        test::typePass(caseHost, pass);
        askDoorSettings(caseConsole, caseAnswers);
        EXPECT_EQ(caseAnswers.multiNode, c.want) << c.typed.front();
        // Starting from empty answers, the count is the pass's 4 after a Y and stays empty after
        // an N.
        EXPECT_EQ(caseAnswers.nodeCount, c.want == "Y" ? "4" : "") << c.typed.front();
        EXPECT_EQ(caseHost.bells(), c.bells) << c.typed.front();
        EXPECT_EQ(caseHost.keysLeft(), 0u);
    }
}

TEST_F(DoorQuestionsTest, NodeCountMustNotBeZero) {
    struct Case {
        std::string typed;
        bool accepted;
        std::string stored;
    };
    // The number is read from the front of the text and only zero is refused. "4 nodes" counts as
    // 4 and is stored whole, "nodes 4" has no leading number and counts as zero, and -2 passes
    // because the sign is not checked. Outer blanks are dropped before storing.
    const Case cases[] = {
        {"4", true, "4"}, {"4 nodes", true, "4 nodes"}, {"-2", true, "-2"}, {" 4 ", true, "4"},
        {"&H10", true, "&H10"}, {"1E400", true, "1E400"},
        {"", false, "4"}, {"0", false, "4"}, {"0.0", false, "4"}, {"-0", false, "4"},
        {"ABC", false, "4"}, {"&H0", false, "4"}, {"nodes 4", false, "4"},
    };
    for (const auto& c : cases) {
        ScriptedHost caseHost;
        TextConsole caseConsole(caseHost);
        SetupAnswers caseAnswers;
        FormPass pass;
        pass.nodeCount = {c.typed};
        // A refused count is asked again, so a valid 4 must follow for the pass to finish; that 4
        // is what gets stored.
        if (!c.accepted) pass.nodeCount.push_back("4");
        test::typePass(caseHost, pass);
        askDoorSettings(caseConsole, caseAnswers);
        EXPECT_EQ(caseAnswers.nodeCount, c.stored) << '"' << c.typed << '"';
        EXPECT_EQ(caseHost.bells(), c.accepted ? 0 : 1) << '"' << c.typed << '"';
    }
}

// The question asked again after a refusal looks as it did the first time,
// except for what a long answer echoed past column 67.
TEST_F(DoorQuestionsTest, RefusedAnswerIsClearedAndTheQuestionRedrawn) {
    struct Case {
        std::string refused;
        std::string leftOver;  // from column 68 on
    };
    // The cell spans columns 36 to 61, but the clearing reaches column 67. Of 40 letters in
    // columns 36 to 75, the eight from column 68 on survive.
    const Case cases[] = {
        {"maybe", ""},
        {std::string(40, 'm'), std::string(8, 'm')},  // echoed in columns 36-75
    };
    for (const auto& c : cases) {
        ScriptedHost caseHost;
        TextConsole caseConsole(caseHost);
        caseConsole.setColour(12, 0);
        SetupAnswers caseAnswers;
        // The first three questions get valid answers, the fourth the refused one. The next read
        // throws, so the last frame holds question index 3 drawn again.
        caseHost.line(test::typical::kBatchName).line(test::typical::kDoorPath).line(test::typical::kBoardPath);
        caseHost.line(c.refused);
        EXPECT_THROW(askDoorSettings(caseConsole, caseAnswers), test::ScriptExhausted);
        EXPECT_EQ(caseHost.bells(), 1);
        auto want = questionScreen(3);
        // Added after the shadow because the leftover letters lie over the window's border in
        // column 69 and the shadow in column 70.
        if (!c.leftOver.empty()) want.text(5, 68, c.leftOver, colour(15, 2));
        EXPECT_TRUE(test::sameCells(want.cells(), caseHost.waitFrames().back().cells)) << c.refused;
        EXPECT_EQ(caseHost.waitFrames().back().cursor, (CursorView{5, 36, CursorShape::Underline}));
    }
}

TEST_F(DoorQuestionsTest, RefusedNodeCountIsClearedAndTheQuestionRedrawn) {
    host.line(test::typical::kBatchName).line(test::typical::kDoorPath).line(test::typical::kBoardPath);
    // After the Y, the zero is refused at the node count, and only that question, index 4, is
    // repeated, not the multi-node one.
    host.line(test::typical::kMultiNode).line("0");
    EXPECT_THROW(askDoorSettings(console, answers), test::ScriptExhausted);
    EXPECT_EQ(host.bells(), 1);
    EXPECT_TRUE(test::sameCells(questionScreen(4).cells(), host.waitFrames().back().cells));
}

}  // namespace
}  // namespace meridox
