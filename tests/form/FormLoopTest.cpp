// The form and its confirmation as the run drives them: the form again from
// its beginning after every N, until Y.
#include <gtest/gtest.h>

#include "form/Confirmation.h"
#include "form/ExpectedScreen.h"
#include "support/WorkedExamples.h"
#include "form/FormScript.h"

namespace meridox {
namespace {

using test::FormPass;
using test::ScriptedHost;

class FormLoopTest : public ::testing::Test {
protected:
    FormLoopTest() {
        console.setColour(12, 0);  // as the menu leaves it
        answers.boardVersion = "1";
    }

    // One pass of the form followed by the confirmation answer.
    void pass(const FormPass& form, std::string_view confirm) {
        test::typePass(host, form);
        host.line(confirm);
    }

    // The screens at the batch name's read and at the confirmation question.
    std::vector<test::Frame> framesWithCursorAt(int row, int col) const {
        std::vector<test::Frame> out;
        for (const auto& f : host.waitFrames()) {
            if (f.cursor.row == row && f.cursor.col == col) out.push_back(f);
        }
        return out;
    }

    ScriptedHost host;
    TextConsole console{host};
    SetupAnswers answers;
};

TEST_F(FormLoopTest, ThreeNoAnswersKeepASingleBatExtension) {
    FormPass form = test::exampleOneLines();
    pass(form, "n");
    pass(form, "n");
    pass(form, "n");
    pass(form, "y");
    askUntilConfirmed(console, answers);
    EXPECT_EQ(answers.batchName, "QXDOOR.BAT");
    const auto tables = framesWithCursorAt(15, 47);
    ASSERT_EQ(tables.size(), 4u);
    for (const auto& table : tables) {
        EXPECT_EQ(test::rowText(table.cells, 4).substr(36, 34), " QXDOOR.BAT" + std::string(23, ' '));
    }
    EXPECT_EQ(answers.boardVersion, "1");
    EXPECT_EQ(host.keysLeft(), 0u);
}

TEST_F(FormLoopTest, NodeCountIsKeptWhenALaterPassAnswersNo) {
    struct Case {
        std::vector<std::vector<std::string>> passes;  // the multi-node and node count lines of each pass
        std::string want;
    };
    const Case cases[] = {
        {{{"y", "4"}, {"n"}}, "4"},
        {{{"n"}}, ""},
        {{{"y", "1"}, {"n"}}, "1"},
        {{{"y", "4"}, {"y", "0", "2"}, {"n"}}, "2"},
        {{{"n"}, {"n"}}, ""},
    };
    for (const auto& c : cases) {
        ScriptedHost caseHost;
        TextConsole caseConsole(caseHost);
        SetupAnswers caseAnswers;
        for (std::size_t i = 0; i < c.passes.size(); ++i) {
            FormPass form;
            form.multiNode = {c.passes[i][0]};
            form.nodeCount.assign(c.passes[i].begin() + 1, c.passes[i].end());
            test::typePass(caseHost, form);
            caseHost.line(i + 1 < c.passes.size() ? "n" : "y");
        }
        askUntilConfirmed(caseConsole, caseAnswers);
        EXPECT_EQ(caseAnswers.nodeCount, c.want) << c.passes.size() << " passes";
        EXPECT_EQ(caseAnswers.multiNode, c.passes.back()[0] == "n" ? "N" : "Y");
        EXPECT_EQ(caseHost.keysLeft(), 0u);
    }
}

TEST_F(FormLoopTest, EachPassReplacesTheAnswers) {
    FormPass first;
    first.batchName = "first";
    first.exeName = "one.exe";
    FormPass second;
    second.batchName = "second.bat";
    second.doorPath = "e:\\door";
    second.boardPath = "e:\\bbs";
    second.multiNode = {"n"};
    second.exeName = "two.com";
    second.cfgName = "two.cfg";
    pass(first, "n");
    pass(second, "y");
    askUntilConfirmed(console, answers);
    EXPECT_EQ(answers.batchName, "SECOND.BAT");
    EXPECT_EQ(answers.doorPath, "E:\\DOOR");
    EXPECT_EQ(answers.boardPath, "E:\\BBS");
    EXPECT_EQ(answers.multiNode, "N");
    EXPECT_EQ(answers.nodeCount, "4");
    EXPECT_EQ(answers.exeName, "TWO");
    EXPECT_EQ(answers.cfgName, "TWO");
}

// After N the form starts from its black clear with the whole window; the
// screens of the second pass look like those of the first, question by
// question, though the first began from the menu's pair and the second from
// the confirmation's.
TEST_F(FormLoopTest, SecondPassLooksExactlyLikeTheFirst) {
    FormPass form;
    form.doorPath = "d:\\doors\\qx";  // short answers: one wait per question
    pass(form, "n");
    pass(form, "y");
    askUntilConfirmed(console, answers);
    ASSERT_EQ(host.waits(), 16);
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(test::looksSame(host.waitFrames()[i].cells, host.waitFrames()[i + 8].cells)) << "wait " << i;
        EXPECT_EQ(host.waitFrames()[i].cursor, host.waitFrames()[i + 8].cursor) << "wait " << i;
    }
    // The second pass did start from a black clear in the confirmation's pair.
    EXPECT_EQ(host.waitFrames()[8].cells.at(24, 1), (Cell{' ', test::colour(3, 0)}));
    EXPECT_EQ(host.waitFrames()[0].cells.at(24, 1), (Cell{' ', test::colour(12, 0)}));
}

}  // namespace
}  // namespace meridox
