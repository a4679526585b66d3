// The PC keys a plain VT cannot send, on the terminals that can: the real
// program in a pseudo-terminal whose far end answers the keyboard query like
// kitty, like xterm, like tmux, like a terminal that answers DA1 only, or
// not at all, at once or late and in pieces. What is pushed, that the keys
// then act as on a PC, that what was pushed is popped again on every way
// out, and that no answer is left for the next program to read.
#include <signal.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/PtySession.h"
#include "support/RunDirectory.h"
#include "support/TypedRun.h"
#include "support/WorkedExamples.h"

namespace meridox {
namespace {

using test::PtySession;

constexpr std::string_view kQuery = "\x1b[?u\x1b[?4m\x1b[>c\x1b[c";
constexpr std::string_view kKittyPush = "\x1b[>1u";
constexpr std::string_view kKittyPop = "\x1b[<u";
constexpr std::string_view kOtherKeys = "\x1b[>4;1m";
constexpr std::string_view kOtherKeysReset = "\x1b[>4m";

// The answers as measured (kitty 0.26.5, xterm 379, tmux 3.3a).
const std::string kKitty = "\x1b[?0u\x1b[>1;4000;29c\x1b[?62;c";
const std::string kXterm = "\x1b[>41;379;0c\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c";
const std::string kTmux = "\x1b[>84;0;0c\x1b[?1;2c";
const std::string kDa1Only = "\x1b[?1;2c";
// mintty, which answers the modifyOtherKeys level query (and whose DA2, 77,
// is no reason to set it); and xterm as a crashed run left it, at level 1.
const std::string kMintty = "\x1b[>4;0m\x1b[>77;30600;0c\x1b[?1;2;6;22c";
const std::string kXtermLeftAtOne = "\x1b[>4;1m" + kXterm;

using std::chrono::milliseconds;

// A far end whose answers come late, or in pieces cut at these places and
// sent this far apart, as over a slow link.
struct SlowEnd {
    milliseconds after{0};
    std::vector<std::size_t> cutAt;
    milliseconds gap{0};
};

// Where DA1's answer is cut: after its CSI ? and first digit, and after its Esc.
std::size_t withinDa1(const std::string& answers) { return answers.rfind("\x1b[?") + 4; }
std::size_t afterDa1sEsc(const std::string& answers) { return answers.rfind("\x1b[?") + 1; }

class KeyboardProtocolEndToEnd : public ::testing::Test {
protected:
    void start(const std::string& answers, const SlowEnd& slow = {}) {
        test::PtyOptions o;
        o.workdir = dir.path();
        o.stderrPath = dir.beside("stderr");
        o.answers = answers;
        o.answersAfter = slow.after;
        o.answersCutAt = slow.cutAt;
        o.answersGap = slow.gap;
        o.holdTerminal = true;
        session = std::make_unique<PtySession>(MERIDOX_BINARY, o);
    }
    const std::string& out() const { return session->output(); }
    // Waits until the program has sent these bytes.
    bool sent(std::string_view bytes) {
        return session->waitFor([&](const test::VtermScreen&) { return out().find(bytes) != std::string::npos; });
    }
    // The form's first question, with the cursor in its cell.
    void upToTheBatchName() {
        std::string why;
        ASSERT_TRUE(test::walkToTheMenu(*session, &why)) << why;
        session->type("2\r");
        ASSERT_TRUE(session->waitFor([](const test::VtermScreen& s) {
            return s.text(5, 12, 14) == "BAT File name:" && s.cursorCol() == 27;
        })) << session->screen().dump();
    }
    // The pop comes after the last push: what was pushed is given back (the
    // same bytes where the level given back is the one pushed).
    void expectPopped(std::string_view push, std::string_view pop) {
        const auto popped = out().rfind(pop);
        ASSERT_NE(popped, std::string::npos) << "never popped";
        const auto pushed = push == pop ? out().rfind(push, popped - 1) : out().rfind(push);
        ASSERT_NE(pushed, std::string::npos);
        EXPECT_GT(popped, pushed);
        std::string why;
        EXPECT_TRUE(session->modesRestored(&why)) << why;
    }

    test::RunDirectory dir{"keys"};
    std::unique_ptr<PtySession> session;
};

// The query goes out with the first frame; what each terminal is then asked.
TEST_F(KeyboardProtocolEndToEnd, EachTerminalIsAskedForWhatItUnderstands) {
    const struct {
        const char* what;
        const std::string* answers;
        std::string_view push;
        std::string_view pop;
    } cases[] = {
        {"kitty", &kKitty, kKittyPush, kKittyPop},
        {"xterm", &kXterm, kOtherKeys, kOtherKeysReset},
        {"tmux", &kTmux, kOtherKeys, kOtherKeysReset},
        {"mintty: the level it answered given back", &kMintty, kOtherKeys, "\x1b[>4;0m"},
        {"xterm left at level 1: given back at 1", &kXtermLeftAtOne, kOtherKeys, "\x1b[>4;1m"},
    };
    for (const auto& c : cases) {
        start(*c.answers);
        ASSERT_TRUE(sent(c.push)) << c.what;
        const auto query = out().find(kQuery);
        ASSERT_NE(query, std::string::npos) << c.what;
        EXPECT_GT(query, out().find("Quorvex Systems International")) << c.what << ": after the first frame";
        EXPECT_GT(out().find(c.push), query) << c.what;
        session->signal(SIGTERM);
        EXPECT_EQ(session->waitExit(), 128 + SIGTERM) << c.what;
        expectPopped(c.push, c.pop);
        EXPECT_EQ(out().find(kOtherKeysReset), c.pop == kOtherKeysReset ? out().rfind(kOtherKeysReset) : std::string::npos)
            << c.what << ": a level answered is given back, not reset";
    }
}

// However late the answers come, within the bounded wait, and in however
// many pieces, the program reads them all before it gives the terminal
// back, on every way out: nothing of them is left for the next program
// (the shell) to read, and what they pushed is popped.
TEST_F(KeyboardProtocolEndToEnd, TheAnswersNeverReachTheNextProgram) {
    const struct {
        const char* what;
        const std::string* answers;
        SlowEnd slow;
        std::string_view push;
        int signo;  // the end: this signal 20 ms after the query, or 0: a break at the first question
    } cases[] = {
        {"kitty's, 300 ms late; SIGTERM", &kKitty, {milliseconds{300}, {}, milliseconds{0}}, kKittyPush, SIGTERM},
        {"xterm's, DA1 in two pieces 100 ms apart; SIGHUP", &kXterm, {{}, {withinDa1(kXterm)}, milliseconds{100}},
         kOtherKeys, SIGHUP},
        {"tmux's, 600 ms late and in pieces; SIGINT", &kTmux,
         {milliseconds{600}, {3, afterDa1sEsc(kTmux)}, milliseconds{100}}, kOtherKeys, SIGINT},
        {"kitty's, 900 ms late; a break", &kKitty, {milliseconds{900}, {}, milliseconds{0}}, kKittyPush, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        start(*c.answers, c.slow);
        ASSERT_TRUE(sent(kQuery));
        session->pump(milliseconds{20});
        if (c.signo != 0) {
            session->signal(c.signo);
            EXPECT_EQ(session->waitExit(), 128 + c.signo);
        } else {
            upToTheBatchName();
            session->type("\x03");
            ASSERT_TRUE(session->waitForText("*Break*")) << session->screen().dump();
            session->pump(milliseconds{400});
            session->type("k");
            EXPECT_EQ(session->waitExit(), 130);
        }
        EXPECT_EQ(session->leftInput(), "");
        expectPopped(c.push, c.push == kKittyPush ? kKittyPop : kOtherKeysReset);
    }
}

// DA1's answer in two pieces 100 ms apart, cut anywhere, is one answer: the
// splash still waits for its key, and what the answers ask for is pushed.
TEST_F(KeyboardProtocolEndToEnd, ASplitAnswerLeavesTheSplashWaiting) {
    const struct {
        const char* what;
        const std::string* answers;
        std::size_t cutAt;
        std::string_view push;
    } cases[] = {
        {"xterm's, within DA1", &kXterm, withinDa1(kXterm), kOtherKeys},
        {"kitty's, after DA1's Esc", &kKitty, afterDa1sEsc(kKitty), kKittyPush},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        start(*c.answers, SlowEnd{milliseconds{0}, {c.cutAt}, milliseconds{100}});
        ASSERT_TRUE(sent(c.push));
        session->pump(milliseconds{300});
        EXPECT_EQ(session->screen().text(22, 1, 28), "Press any key to continue...") << session->screen().dump();
        session->signal(SIGTERM);
        EXPECT_EQ(session->waitExit(), 128 + SIGTERM);
        EXPECT_EQ(session->leftInput(), "");
    }
}

// Keys from a script do not come from the terminal, which is asked
// nothing: a script that ends at once ends the run with its report, and
// the terminal has nothing to send back.
TEST_F(KeyboardProtocolEndToEnd, AKeyScriptRunAsksTheTerminalNothing) {
    test::PtyOptions o;
    o.workdir = dir.path();
    o.stderrPath = dir.beside("stderr");
    o.stdinFromNull = true;
    o.answers = kKitty;
    o.holdTerminal = true;
    session = std::make_unique<PtySession>(MERIDOX_BINARY, o);
    EXPECT_EQ(session->waitExit(), 1);
    EXPECT_NE(out().find("Quorvex Systems International"), std::string::npos) << "the screens are drawn";
    for (const char* query : {"\x1b[?u", "\x1b[?4m", "\x1b[>c", "\x1b[c"}) {
        EXPECT_EQ(out().find(query), std::string::npos) << "asked " << query + 1;
    }
    EXPECT_EQ(session->leftInput(), "");
}

// A terminal that answers DA1 alone, or nothing at all, is asked nothing and
// the run works as ever: the first frame waits for no answer.
TEST_F(KeyboardProtocolEndToEnd, ATerminalThatSaysNothingIsAskedNothing) {
    for (const std::string* answers : {&kDa1Only, static_cast<const std::string*>(nullptr)}) {
        start(answers != nullptr ? *answers : std::string());
        upToTheBatchName();
        session->type("doorx\r");
        ASSERT_TRUE(session->waitForText("Enter path to game .EXE file:"));
        session->signal(SIGTERM);
        EXPECT_EQ(session->waitExit(), 128 + SIGTERM);
        EXPECT_EQ(out().find(kKittyPush), std::string::npos);
        EXPECT_EQ(out().find(kOtherKeys), std::string::npos);
        EXPECT_EQ(out().find(kKittyPop), std::string::npos);
    }
}

// With kitty's protocol the keys of a PC: Esc erases the answer at once (no
// wait for a sequence), Ctrl+Enter does nothing, and the whole run writes
// its file and gives the flags back at its normal end.
TEST_F(KeyboardProtocolEndToEnd, KittysKeysActAsOnAPcThroughAWholeRun) {
    start(kKitty);
    ASSERT_TRUE(sent(kKittyPush));
    upToTheBatchName();
    session->type("abc\x1b[27u");
    ASSERT_TRUE(session->waitFor([](const test::VtermScreen& s) { return s.text(5, 27, 3) == "   "; }))
        << "Esc erased the line\n" << session->screen().dump();
    session->type("door\x1b[13;5ux\r");  // Ctrl+Enter between: nothing
    ASSERT_TRUE(session->waitForText("Enter path to game .EXE file:"));
    for (const char* line : {"d:\\wc30\\doors\\qx", "d:\\wc30", "y", "4", "qx", "qx"}) {
        ASSERT_TRUE(session->waitFor([](const test::VtermScreen& s) { return s.cursorRow() == 5; }));
        session->pump(std::chrono::milliseconds{30});
        session->type(std::string(line) + "\x1b[13;129u");  // Enter with Num Lock on
    }
    ASSERT_TRUE(session->waitForText("Is this information correct (Y/N)? ")) << session->screen().dump();
    session->type("y\r");
    std::string why;
    ASSERT_TRUE(test::typeThroughTheClosingScreens(*session, &why)) << why;
    ASSERT_EQ(session->waitExit(), 0);
    EXPECT_EQ(dir.read("DOORX.BAT"), test::kExampleTwoFile);
    expectPopped(kKittyPush, kKittyPop);
}

// Ctrl+C as kitty sends it is the break; Ctrl+Pause (the PC's Ctrl+Break)
// too; both end the run with 130 and give the flags back.
TEST_F(KeyboardProtocolEndToEnd, TheBreakInKittysFormsEndsTheRunAndPops) {
    for (const char* breakKey : {"\x1b[99;5u", "\x1b[57362;5u"}) {
        start(kKitty);
        ASSERT_TRUE(sent(kKittyPush));
        upToTheBatchName();
        session->type(breakKey);
        ASSERT_TRUE(session->waitForText("*Break*")) << session->screen().dump();
        session->pump(std::chrono::milliseconds{400});
        session->type("k");
        EXPECT_EQ(session->waitExit(), 130);
        expectPopped(kKittyPush, kKittyPop);
        EXPECT_EQ(dir.names(), std::vector<std::string>{});
    }
}

// xterm's modifyOtherKeys: Ctrl+Enter is CSI 27;5;13~ and does nothing.
TEST_F(KeyboardProtocolEndToEnd, XtermsCtrlEnterDoesNothingAndTheModeIsResetAtTheEnd) {
    start(kXterm);
    ASSERT_TRUE(sent(kOtherKeys));
    upToTheBatchName();
    session->type("door\x1b[27;5;13~x\r");
    ASSERT_TRUE(session->waitForText("Enter path to game .EXE file:"));
    session->signal(SIGHUP);
    EXPECT_EQ(session->waitExit(), 128 + SIGHUP);
    expectPopped(kOtherKeys, kOtherKeysReset);
}

// A suspend gives the flags back with the terminal, and the resume pushes
// them again.
TEST_F(KeyboardProtocolEndToEnd, ASuspendPopsAndTheResumePushesAgain) {
    start(kKitty);
    ASSERT_TRUE(sent(kKittyPush));
    upToTheBatchName();
    session->clearOutput();
    session->signal(SIGTSTP);
    ASSERT_TRUE(sent(kKittyPop));
    session->clearOutput();
    session->signal(SIGCONT);
    ASSERT_TRUE(sent(kKittyPush));
    session->type("\x1b[99;5u");
    ASSERT_TRUE(session->waitForText("*Break*"));
    session->pump(std::chrono::milliseconds{400});
    session->type("k");
    EXPECT_EQ(session->waitExit(), 130);
    expectPopped(kKittyPush, kKittyPop);
}

}  // namespace
}  // namespace meridox
