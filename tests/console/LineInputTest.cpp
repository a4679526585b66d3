/*
 * Queues keys on a scripted host, has a line read from them and checks the text returned, the
 * cells drawn and the cursor. The fixture's members must stay in their order, since the console is
 * built on the host and the input on the console. Keys are queued before readLine is called, which
 * then takes them.
 */
#include "console/LineInput.h"

#include <gtest/gtest.h>

#include "console/KeyCodes.h"
#include "support/ScriptedHost.h"

namespace meridox {
namespace {

using test::ScriptedHost;

class LineInputTest : public ::testing::Test {
protected:
    ScriptedHost host;
    TextConsole console{host};
    LineInput input{console};

    std::string row(int r) const { return test::rowText(console.cells(), r); }
    void expectCursor(int r, int c) const {
        EXPECT_EQ(console.cursorRow(), r);
        EXPECT_EQ(console.cursorCol(), c);
    }
};

TEST_F(LineInputTest, TypedLineIsEchoedAndReturned) {
    console.moveCursor(5, 10);
    host.line("hello");
    EXPECT_EQ(input.readLine(""), "hello");
    EXPECT_EQ(row(5).substr(9, 6), "hello ");
    expectCursor(6, 1);
}

TEST_F(LineInputTest, BackspaceCorrectsTheLine) {
    host.type("abx").key(std::string(1, keys::kBackspace)).type("c").enter();
    EXPECT_EQ(input.readLine("? "), "abc");
    EXPECT_EQ(row(1).substr(0, 6), "? abc ");
}

// The comma makes two items of the line, so it is refused with a message and the prompt is shown
// again below; only the second line is returned.
TEST_F(LineInputTest, LineWithTwoItemsIsAskedAgain) {
    host.line("a,b").line("c");
    EXPECT_EQ(input.readLine("> "), "c");
    EXPECT_EQ(row(1).substr(0, 5), "> a,b");
    EXPECT_EQ(row(3).substr(0, 15), "Redo from start");
    EXPECT_EQ(row(4).substr(0, 3), "> c");
}

}  // namespace
}  // namespace meridox
