// The VT console over a fake link: the keyboard query with the first frame
// and its answers among the keys, the Esc wait and sequences split across
// reads (on the link's clock, with no real time), the type-ahead and its
// limit, the size notice and the repaint on resize, the host's events, a
// terminal that is gone, and what is given back on the way out.
#include "terminal/VtConsole.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/ExitStatus.h"
#include "console/KeyCodes.h"
#include "console/SizeNotice.h"
#include "keys/KeyDecoder.h"
#include "terminal/FakeLink.h"
#include "terminal/TerminalSequences.h"

namespace meridox {
namespace {

using std::chrono::milliseconds;
using test::FakeLink;
using Keys = std::vector<std::string>;

ScreenCells sampleCells(int shift = 0) {
    ScreenCells cells;
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kCols; ++c) {
            cells.at(r, c) =
                Cell{static_cast<std::uint8_t>('A' + (r + c + shift) % 26), Attribute::make(c % 16, r % 8, false)};
        }
    }
    return cells;
}

// What an 80 x 25 terminal that shows nothing known is sent for these cells.
std::string fullFrame(const ScreenCells& cells, const CursorView& cursor) {
    Renderer renderer;
    renderer.resize(kRows, kCols);
    return renderer.render(cells, cursor);
}

std::string key(char c) { return std::string(1, c); }

// The console's calls that take input, as rows of the tests that each of
// them must end: all four read the terminal, all but the last hear the
// host's events too.
const struct ConsoleCall {
    const char* what;
    void (*call)(VtConsole&);
    bool hearsTheHost;
} kInputCalls[] = {
    {"waitKey", [](VtConsole& c) { c.waitKey(); }, true},
    {"pollKey", [](VtConsole& c) { c.pollKey(); }, true},
    {"pause", [](VtConsole& c) { c.pause(milliseconds{10}); }, true},
    {"discardTypeAhead", [](VtConsole& c) { c.discardTypeAhead(); }, false},
};

// A chunk the far end sends, `after` the one before it.
struct Sent {
    std::string bytes;
    milliseconds after{0};
};

class VtConsoleTest : public ::testing::Test {
protected:
    VtConsole& start(Charset charset = Charset::Utf8) {
        console_ = std::make_unique<VtConsole>(link_, charset);
        return *console_;
    }
    // The first frame shown, the output it made taken.
    VtConsole& startShown(const CursorView& cursor = CursorView{}) {
        VtConsole& console = start();
        console.present(cells_, cursor);
        link_.output();
        return console;
    }
    // Shown, and the query answered (DA1 alone: nothing pushed), so that no
    // answer is awaited any more.
    VtConsole& startAnswered() {
        VtConsole& console = startShown();
        link_.send("\x1b[?1;2c");
        EXPECT_EQ(console.pollKey(), "");
        EXPECT_EQ(link_.output(), "");
        return console;
    }
    void send(const std::vector<Sent>& chunks) {
        milliseconds at{0};
        for (const Sent& chunk : chunks) {
            at += chunk.after;
            link_.send(chunk.bytes, at);
        }
    }
    Keys waitKeys(std::size_t count) {
        Keys keys;
        while (keys.size() < count) keys.push_back(console_->waitKey());
        return keys;
    }
    // The console ended, and what it wrote on the way out.
    std::string end() {
        console_.reset();
        return link_.output();
    }

    FakeLink link_;
    const ScreenCells cells_ = sampleCells();
    std::unique_ptr<VtConsole> console_;
};

TEST_F(VtConsoleTest, TheFirstFrameCarriesTheKeyboardQueryInTheSameWrite) {
    VtConsole& console = start();
    link_.resize(TerminalSize{25, 80});
    EXPECT_EQ(console.pollKey(), "");
    EXPECT_EQ(link_.output(), "") << "nothing is written before the first frame, not even for a resize";
    const CursorView cursor{5, 7, CursorShape::Underline};
    console.present(cells_, cursor);
    EXPECT_EQ(link_.output(), std::string(seq::kNormalKeysNoMouse) + fullFrame(cells_, cursor) +
                                  std::string(KeyboardModes::kQuery))
        << "cursor keys in normal mode and the mouse reports off first";
    console.present(cells_, cursor);
    EXPECT_EQ(link_.output(), "") << "an unchanged screen writes nothing";
    // A changed screen: its changes and nothing else, no part of the query
    // asked again.
    Renderer shown;
    shown.resize(kRows, kCols);
    shown.render(cells_, cursor);
    const ScreenCells changed = sampleCells(1);
    console.present(changed, cursor);
    EXPECT_EQ(link_.output(), shown.render(changed, cursor)) << "asked once";
    console.bell();
    EXPECT_EQ(link_.output(), "\a");
}

TEST_F(VtConsoleTest, KeysThatAreNotTheTerminalsAreNotAskedFor) {
    link_.fromTerminal = false;
    VtConsole& console = start();
    console.present(cells_, CursorView{});
    EXPECT_EQ(link_.output(), std::string(seq::kNormalKeysNoMouse) + fullFrame(cells_, CursorView{}));
    link_.send("\x1b[?0u\x1b[?62;c");
    console.pollKey();
    EXPECT_EQ(link_.output(), "") << "answers nobody asked for push nothing, kitty's flags and all";
}

// Wherever the answers fall among the keys and however they are split,
// the keys come in order and once DA1 has come what suits the terminal is
// pushed; the way out pops it.
TEST_F(VtConsoleTest, AnswersAmongTheKeysAndWhatTheyPush) {
    const struct {
        const char* what;
        std::vector<Sent> sent;
        Keys keys;
        std::string_view push;
        std::string_view pop;
    } cases[] = {
        {"kitty, keys between the answers",
         {{"a\x1b[?0u"}, {"b\x1b[>1;4000;29c"}, {"\x1b[?62;c" "c"}},
         {"a", "b", "c"},
         KeyboardModes::kKittyPush,
         KeyboardModes::kKittyPop},
        {"kitty's version string as a device control string",
         {{"\x1b[?0u\x1bP>|kitty(0.26.5)\x1b\\x\x1b[?62;c"}},
         {"x"},
         KeyboardModes::kKittyPush,
         KeyboardModes::kKittyPop},
        {"xterm, DA1 split across reads",
         {{"\x1b[>41;379;0c\x1b[?64;1;2"}, {";6;9;15c" "x", milliseconds{10}}},
         {"x"},
         KeyboardModes::kModifyOtherKeys,
         KeyboardModes::kModifyOtherKeysReset},
        {"tmux, a byte at a time",
         {{"\x1b"}, {"["}, {">84;0;0c"}, {"\x1b[?1"}, {";2c"}},
         {},
         KeyboardModes::kModifyOtherKeys,
         KeyboardModes::kModifyOtherKeysReset},
        {"mintty, its level answered and given back",
         {{"\x1b[>4;0m" "m"}, {"\x1b[>77;30600;0c\x1b[?1;2;6;22c"}},
         {"m"},
         KeyboardModes::kModifyOtherKeys,
         "\x1b[>4;0m"},
        {"VTE: asked nothing", {{"q\x1b[>65;6800;1c\x1b[?65;1;9c"}}, {"q"}, "", ""},
        {"no answer: nothing pushed", {{"zz"}}, {"z", "z"}, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        VtConsole& console = startShown();
        send(c.sent);
        EXPECT_EQ(waitKeys(c.keys.size()), c.keys);
        console.pause(milliseconds{100});
        EXPECT_EQ(console.pollKey(), "") << "answers are no keys";
        EXPECT_EQ(link_.output(), c.push);
        EXPECT_EQ(end(), std::string(c.pop) + Renderer::restoreSequence(CursorView{}));
    }
}

// Once DA1 has closed the question a device control string is typed keys
// again (ESC P is Alt+P), and a second DA1 pushes nothing more.
TEST_F(VtConsoleTest, AfterTheAnswersTheirFormsAreKeysOrNothing) {
    VtConsole& console = startShown();
    link_.send("\x1b[?0u\x1b[?62;c");
    console.pause(milliseconds{1});
    EXPECT_EQ(link_.output(), KeyboardModes::kKittyPush);
    link_.send("\x1bP");
    EXPECT_EQ(console.waitKey(), keys::extended(keys::altLetterScan('P')));
    link_.send("\x1b[?0u\x1b[?62;c");
    console.pause(milliseconds{1});
    EXPECT_EQ(console.pollKey(), "");
    EXPECT_EQ(link_.output(), "") << "kitty's answers again push nothing more";
}

// While the answers are awaited, an answer in pieces further apart than the
// Esc wait is still one answer (tmux-like, up to half a second between
// them): no keys, and what it says is pushed. A lone Esc typed then waits as
// long; once DA1 has come it is Esc after the Esc wait again.
TEST_F(VtConsoleTest, ASplitAnswerIsOneAnswer) {
    const milliseconds gap{100};
    const struct {
        const char* what;
        std::vector<Sent> sent;
        std::string_view push;
    } cases[] = {
        {"DA1 cut after its first digit", {{"\x1b[>41;379;0c\x1b[?6"}, {"4;1;2c", gap}}, KeyboardModes::kModifyOtherKeys},
        {"DA1 cut after its Esc", {{"\x1b[?0u\x1b"}, {"[?62;c", gap}}, KeyboardModes::kKittyPush},
        {"DA2 cut, just within the wait", {{"\x1b[>84;"}, {"0;0c\x1b[?1;2c", KeyDecoder::kAnswerWait - milliseconds{1}}},
         KeyboardModes::kModifyOtherKeys},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        VtConsole& console = startShown();
        send(c.sent);
        console.pause(KeyDecoder::kAnswerWait + milliseconds{100});
        EXPECT_EQ(console.pollKey(), "") << "no keys";
        EXPECT_EQ(link_.output(), c.push);
        end();
    }
    startShown();
    send({{"\x1b[?6"}, {"2;c", KeyDecoder::kAnswerWait + milliseconds{1}}});
    EXPECT_EQ(waitKeys(3), (Keys{"2", ";", "c"})) << "beyond the wait, the rest is typed keys";
    end();

    startShown();
    link_.send("\x1b");
    const milliseconds typed = link_.elapsed();
    EXPECT_EQ(console_->waitKey(), key(keys::kEsc));
    EXPECT_EQ(link_.elapsed() - typed, KeyDecoder::kAnswerWait) << "Esc while the answers are awaited";
}

// The Esc wait runs on the link's clock (the answers read): a lone Esc is
// Esc exactly when the wait is over and not a millisecond before; the wait
// runs from the Esc's arrival, not from the start of the wait it ended;
// bytes within it make a sequence, bytes after it are keys of their own.
TEST_F(VtConsoleTest, ALoneEscIsEscOnceTheWaitIsOver) {
    const milliseconds wait = KeyDecoder::kEscapeWait;
    {
        VtConsole& console = startAnswered();
        link_.send("\x1b");
        EXPECT_EQ(console.pollKey(), "");
        console.pause(wait - milliseconds{1});
        EXPECT_EQ(console.pollKey(), "") << "not before the wait is over";
        EXPECT_EQ(console.waitKey(), key(keys::kEsc));
        EXPECT_EQ(link_.elapsed(), wait);
        end();
    }
    {
        // Read by a poll after the run was busy for a while: the wait runs
        // from the read.
        VtConsole& console = startAnswered();
        EXPECT_EQ(console.pollKey(), "");
        link_.send("\x1b", milliseconds{90});
        link_.send("[A", milliseconds{101});
        link_.advance(milliseconds{100});
        EXPECT_EQ(console.pollKey(), "");
        EXPECT_EQ(console.waitKey(), keys::extended(keys::kUp));
        end();
    }
    const struct {
        const char* what;
        milliseconds gap;
        Keys keys;
    } cases[] = {
        {"the rest within the wait", wait - milliseconds{1}, {keys::extended(keys::kUp)}},
        {"the rest after it", wait + milliseconds{1}, {key(keys::kEsc), "[", "A"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startAnswered();
        send({{"\x1b", milliseconds{100}}, {"[A", c.gap}});  // the wait starts at the Esc
        EXPECT_EQ(waitKeys(c.keys.size()), c.keys);
        EXPECT_EQ(console_->pollKey(), "");
        end();
    }
}

// A run that only polls tells the decoder of every fraction of a
// millisecond that passes: the Esc wait ends on time however short each
// look is (the answers read).
TEST_F(VtConsoleTest, PollingAloneEndsTheEscWaitOnTime) {
    link_.readTime = std::chrono::microseconds{300};
    VtConsole& console = startAnswered();
    link_.send("\x1b");
    const milliseconds sent = link_.elapsed();
    std::string got;
    for (int polls = 0; polls < 1000 && got.empty(); ++polls) got = console.pollKey();
    EXPECT_EQ(got, key(keys::kEsc));
    EXPECT_GE(link_.elapsed() - sent, KeyDecoder::kEscapeWait);
    EXPECT_LE(link_.elapsed() - sent, KeyDecoder::kEscapeWait + milliseconds{2});
}

TEST_F(VtConsoleTest, SequencesSplitAcrossReadsAreOneKey) {
    const Keys expected{keys::extended(keys::kCtrlLeft), keys::extended(keys::kF1), key(static_cast<char>(130))};
    const std::string typed = "\x1b[1;5D\x1bOP\xc3\xa9";
    for (std::size_t readSize : {typed.size(), std::size_t{1}, std::size_t{2}, std::size_t{5}}) {
        SCOPED_TRACE(readSize);
        link_.readSize = readSize;
        startShown();
        link_.send(typed);
        const milliseconds sent = link_.elapsed();
        EXPECT_EQ(waitKeys(expected.size()), expected);
        EXPECT_EQ(link_.elapsed(), sent) << "no wait for a complete sequence";
        end();
    }
    startShown();
    send({{"\x1b[1;"}, {"5D", milliseconds{10}}, {"\xc3", milliseconds{10}}, {"\xa9", milliseconds{10}}});
    EXPECT_EQ(waitKeys(2), (Keys{expected[0], expected[2]}));
}

TEST_F(VtConsoleTest, TheTypeAheadIsEmptiedOnlyByDiscard) {
    VtConsole& console = startShown();
    EXPECT_EQ(console.pollKey(), "") << "nothing typed: at once, empty";
    link_.send("xyz");
    console.pause(milliseconds{20});
    EXPECT_EQ(link_.elapsed(), milliseconds{20});
    EXPECT_EQ(console.pollKey(), "x") << "a pause takes no key";
    link_.send("q");
    console.discardTypeAhead();
    EXPECT_EQ(console.pollKey(), "") << "what had come is read and dropped too";
    link_.send("d");
    EXPECT_EQ(console.waitKey(), "d");
}

// Beyond the type-ahead's limit typed input stays where it waits: nothing
// more is read, not even by a wait, and every key still comes, in order.
TEST_F(VtConsoleTest, NoMoreIsReadThanTheTypeAheadHolds) {
    std::string typed;
    for (int i = 0; i < 20000; ++i) typed += static_cast<char>('a' + i % 26);
    link_.send(typed);
    VtConsole& console = start();
    EXPECT_EQ(console.pollKey(), "a");
    EXPECT_GE(link_.unread(), typed.size() - TypeAhead::kLimit - link_.readSize)
        << "read at most what one read brings past the limit";
    const std::size_t unread = link_.unread();
    console.pause(milliseconds{50});
    EXPECT_EQ(link_.unread(), unread);
    std::string got = "a";
    for (std::size_t i = 1; i < typed.size(); ++i) got += console.waitKey();
    EXPECT_EQ(got, typed);
}

TEST_F(VtConsoleTest, AFullTypeAheadStillHearsTheHost) {
    link_.send(std::string(TypeAhead::kLimit + 10, 'k'));
    link_.raise({HostEvent::Kind::End, 143}, milliseconds{30});
    VtConsole& console = start();
    try {
        console.pause(milliseconds{100});
        ADD_FAILURE() << "the end was not heard";
    } catch (const HostEnded& ended) {
        EXPECT_EQ(ended.status, 143);
        EXPECT_EQ(link_.elapsed(), milliseconds{30});
    }
}

TEST_F(VtConsoleTest, KeysTypedBeforeTheStartAreKept) {
    for (const bool enterIsLf : {true, false}) {
        SCOPED_TRACE(enterIsLf);
        link_.enterIsLf = enterIsLf;
        link_.send("ab\n");
        VtConsole& console = start();
        EXPECT_EQ(console.pollKey(), "a");
        EXPECT_EQ(console.pollKey(), "b");
        EXPECT_EQ(console.pollKey(), key(enterIsLf ? keys::kEnter : keys::kCtrlEnter));
        link_.send("\n");
        EXPECT_EQ(console.waitKey(), key(keys::kCtrlEnter)) << "only what came before the start";
        end();
    }
}

// While the terminal is smaller than 80 x 25 the notice is shown, keys wait
// (Ctrl+C alone ends the run) and the way out puts the cursor below the
// notice; back at 80 x 25 the screen is repainted in full and keys flow.
TEST_F(VtConsoleTest, ASmallTerminalHoldsKeysBackAndAResizeRepaints) {
    const CursorView cursor{3, 4, CursorShape::Block};
    VtConsole& console = startShown(cursor);
    link_.resize(TerminalSize{20, 70});
    link_.send("k");
    EXPECT_EQ(console.pollKey(), "") << "keys wait while the notice is up";
    EXPECT_NE(link_.output().find(kSizeNotice), std::string::npos);
    EXPECT_THROW(console.waitKey(), FakeLink::WaitsForever) << "and a wait waits";
    const int below = sizeNoticeLayout(20, 70).rowBelow;
    EXPECT_EQ(link_.preparedGiveBack(), Renderer::restoreSequence(CursorView{below, 1, CursorShape::Default}));
    link_.resize(TerminalSize{25, 80});
    EXPECT_EQ(console.pollKey(), "k");
    EXPECT_EQ(link_.output(), fullFrame(cells_, cursor)) << "repainted in full";
    EXPECT_EQ(link_.preparedGiveBack(), Renderer::restoreSequence(cursor));

    link_.resize(TerminalSize{24, 80});
    link_.send(key(keys::kCtrlC));
    try {
        console.pollKey();
        ADD_FAILURE() << "Ctrl+C at the notice must end the run";
    } catch (const HostEnded& ended) {
        EXPECT_EQ(ended.status, kExitBreak);
    }
    link_.output();
    link_.resize(std::nullopt);
    link_.send("m");
    EXPECT_EQ(console.pollKey(), "m") << "a size not reported counts as 80 x 25";
    EXPECT_EQ(link_.output(), fullFrame(cells_, cursor));
}

// Every way out gives the terminal back through the link: what was pushed
// popped, attributes reset, the cursor shown in the terminal's own shape
// where the model has it (left alone before anything was shown).
TEST_F(VtConsoleTest, WhatIsGivenBackOnTheWayOut) {
    const CursorView cursor{23, 1, CursorShape::Hidden};
    start();
    EXPECT_EQ(end(), Renderer::restoreSequence());
    EXPECT_FALSE(link_.taken());

    link_.take();
    startShown(cursor);
    EXPECT_EQ(end(), Renderer::restoreSequence(cursor));
    EXPECT_FALSE(link_.taken());

    link_.take();
    VtConsole& console = startShown(cursor);
    link_.send("\x1b[?1u\x1b[?62;c");
    console.pollKey();
    EXPECT_EQ(link_.preparedGiveBack(), std::string(KeyboardModes::kKittyPop) + Renderer::restoreSequence(cursor))
        << "kept ready for an abnormal end";
    link_.output();
    EXPECT_EQ(end(), link_.preparedGiveBack());
    EXPECT_FALSE(link_.taken());
}

// Answers still due when the terminal is given back would reach the shell
// as typed text: the way out reads them first, up to DA1 (keys among them
// and answers in pieces alike), or for the bounded wait at most. What comes
// after DA1 stays where it waits.
TEST_F(VtConsoleTest, TheWayOutReadsTheAnswersStillDue) {
    const milliseconds due = VtConsole::kAnswersDue;
    const std::string kitty = std::string(KeyboardModes::kKittyPush) + std::string(KeyboardModes::kKittyPop);
    const struct {
        const char* what;
        std::vector<Sent> sent;  // from the first frame on
        milliseconds waited;
        std::size_t unread;
        std::string pushedAndPopped;
    } cases[] = {
        {"kitty's answers late", {{"\x1b[?0u\x1b[>1;4000;29c\x1b[?62;c", milliseconds{300}}}, milliseconds{300}, 0, kitty},
        {"in pieces, keys among them",
         {{"\x1b[?0u", milliseconds{100}}, {"k\x1b[?6", milliseconds{200}}, {"2;c", milliseconds{100}}},
         milliseconds{400},
         0,
         kitty},
        {"what follows DA1 is left", {{"\x1b[?1;2c", milliseconds{50}}, {"zz", milliseconds{10}}}, milliseconds{50}, 2, ""},
        {"no answer: the bounded wait", {}, due, 0, ""},
        {"DA1 after the wait", {{"\x1b[?1;2c", due + milliseconds{1}}}, due, 7, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeLink link;
        std::optional<VtConsole> console(std::in_place, link);
        console->present(cells_, CursorView{});
        link.output();
        milliseconds at{0};
        for (const Sent& chunk : c.sent) link.send(chunk.bytes, at += chunk.after);
        console.reset();
        EXPECT_EQ(link.output(), c.pushedAndPopped + Renderer::restoreSequence(CursorView{}));
        EXPECT_EQ(link.elapsed(), c.waited);
        EXPECT_EQ(link.unread(), c.unread);
    }
}

// A terminal that never answers DA1 is not waited for for ever: once the
// answers have been awaited kAnswersAwaited, its Esc is Esc after the
// plain wait, the way out waits for nothing, and an answer that comes
// after all pushes nothing. The way out of a run that ends sooner waits
// no longer than up to that moment.
TEST_F(VtConsoleTest, AnAnswerNeverGivenIsAwaitedOnlyForAWhile) {
    const milliseconds awaited = VtConsole::kAnswersAwaited;
    VtConsole& console = startShown();
    console.pause(awaited);
    link_.send("\x1b");
    const milliseconds typed = link_.elapsed();
    EXPECT_EQ(console.waitKey(), key(keys::kEsc));
    EXPECT_EQ(link_.elapsed() - typed, KeyDecoder::kEscapeWait) << "the plain Esc wait";
    link_.send("\x1b[>41;379;0c\x1b[?64;1;2c");
    EXPECT_EQ(console.pollKey(), "");
    EXPECT_EQ(link_.output(), "") << "a late answer pushes nothing";
    const milliseconds before = link_.elapsed();
    EXPECT_EQ(end(), Renderer::restoreSequence(CursorView{}));
    EXPECT_EQ(link_.elapsed(), before) << "the way out waits for nothing";

    startShown();
    console_->pause(awaited - milliseconds{300});
    const milliseconds ending = link_.elapsed();
    end();
    EXPECT_EQ(link_.elapsed() - ending, milliseconds{300}) << "the way out waits only up to the end of the while";
}

// Nothing is waited for where no answer is due: the answers already read,
// a terminal that was never asked, one that is gone.
TEST_F(VtConsoleTest, TheWayOutWaitsForNoAnswerThatIsNotDue) {
    const struct {
        const char* what;
        bool fromTerminal;
        bool answered;
        bool hungUp;
    } cases[] = {
        {"answered", true, true, false},
        {"never asked", false, false, false},
        {"gone", true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeLink link;
        link.fromTerminal = c.fromTerminal;
        std::optional<VtConsole> console(std::in_place, link);
        console->present(cells_, CursorView{});
        if (c.answered) link.send("\x1b[?1;2c");
        console->pollKey();
        if (c.hungUp) {
            link.hangUp(129);
            EXPECT_THROW(console->waitKey(), HostEnded);
        }
        link.send("\x1b[?1;2c", milliseconds{10});
        const milliseconds before = link.elapsed();
        console.reset();
        EXPECT_EQ(link.elapsed(), before);
        EXPECT_EQ(link.unread(), 7u);
    }
}

// A suspend while the answers are due reads them before the terminal goes
// back: what they push is popped with it and pushed again on the resume, a
// key among them is kept, and an end asked for meanwhile ends the run at
// that wait.
TEST_F(VtConsoleTest, ASuspendReadsTheAnswersStillDueFirst) {
    for (const bool endAsked : {false, true}) {
        SCOPED_TRACE(endAsked);
        FakeLink link;
        std::optional<VtConsole> console(std::in_place, link);
        console->present(cells_, CursorView{});
        link.output();
        link.raise({HostEvent::Kind::Suspend}, milliseconds{10});
        link.send("\x1b[?0uk", milliseconds{100});
        if (endAsked) link.raise({HostEvent::Kind::End, 143}, milliseconds{150});
        link.send("\x1b[?62;c", milliseconds{200});
        if (endAsked) {
            try {
                console->pause(milliseconds{20});
                ADD_FAILURE() << "the end asked for while the answers were read was lost";
            } catch (const HostEnded& ended) {
                EXPECT_EQ(ended.status, 143);
            }
        } else {
            console->pause(milliseconds{20});
            EXPECT_EQ(console->pollKey(), "k") << "the key among the answers is kept";
        }
        EXPECT_EQ(link.stops(), 1);
        EXPECT_EQ(link.elapsed(), milliseconds{200}) << "the suspend waited for DA1";
        EXPECT_EQ(link.output(), std::string(KeyboardModes::kKittyPush) + std::string(KeyboardModes::kKittyPop) +
                                     Renderer::restoreSequence(CursorView{}) + std::string(KeyboardModes::kKittyPush) +
                                     fullFrame(cells_, CursorView{}));
    }
}

// An end the host asks for ends the next wait, not a frame being shown; the
// first status asked for is the one.
TEST_F(VtConsoleTest, AnEndFromTheHostEndsTheNextWait) {
    for (const ConsoleCall& w : kInputCalls) {
        if (!w.hearsTheHost) continue;
        SCOPED_TRACE(w.what);
        VtConsole& console = startShown();
        link_.raise({HostEvent::Kind::End, 143});
        link_.raise({HostEvent::Kind::End, 129});
        EXPECT_NO_THROW(console.present(sampleCells(2), CursorView{}));
        try {
            w.call(console);
            ADD_FAILURE() << "no end";
        } catch (const HostEnded& ended) {
            EXPECT_EQ(ended.status, 143);
        }
        end();
    }
}

// A suspend gives the terminal back before the host stops; afterwards, and
// after a stop the console did not ask for, the terminal is taken again,
// what was pushed is pushed again and the screen repainted in full.
TEST_F(VtConsoleTest, SuspendGivesTheTerminalBackAndResumeRepaints) {
    const CursorView cursor{10, 20, CursorShape::Underline};
    VtConsole& console = startShown(cursor);
    link_.send("\x1b[?0u\x1b[>1;4000;29c\x1b[?62;c");
    console.pollKey();
    link_.output();
    const std::string repaint = std::string(KeyboardModes::kKittyPush) + fullFrame(cells_, cursor);

    link_.raise({HostEvent::Kind::Suspend});
    EXPECT_EQ(console.pollKey(), "");
    EXPECT_EQ(link_.stops(), 1);
    EXPECT_TRUE(link_.givenBackAtEachStop());
    EXPECT_TRUE(link_.taken());
    EXPECT_EQ(link_.output(), std::string(KeyboardModes::kKittyPop) + Renderer::restoreSequence(cursor) + repaint);

    link_.raise({HostEvent::Kind::Resumed});
    console.pause(milliseconds{5});
    EXPECT_EQ(link_.stops(), 1) << "no stop of its own";
    EXPECT_EQ(link_.output(), repaint);

    link_.raise({HostEvent::Kind::Resized});
    console.present(cells_, cursor);
    EXPECT_EQ(link_.output(), fullFrame(cells_, cursor)) << "a frame after a resize is drawn whole";
}

// A hang-up brings a resume of its own, before or after the end it asks
// for. A terminal that cannot be taken again is not drawn on (no push, no
// repaint), a frame shown meanwhile is no end, and the next wait ends the
// run with the status the link gives, unless an end was asked for first.
// While the run was stopped, the give-back before the stop is all it writes.
TEST_F(VtConsoleTest, AResumeThatFindsTheTerminalGoneEndsTheRun) {
    using Kind = HostEvent::Kind;
    const std::string givenBack = std::string(KeyboardModes::kKittyPop) + Renderer::restoreSequence(CursorView{});
    const struct {
        const char* what;
        std::vector<HostEvent> events;
        bool stopped;
        int status;
    } cases[] = {
        {"a resume alone", {{Kind::Resumed}}, false, 129},
        {"the end, then the resume", {{Kind::End, 129}, {Kind::Resumed}}, false, 129},
        {"the resume, then the end", {{Kind::Resumed}, {Kind::End, 129}}, false, 129},
        {"an end asked for before", {{Kind::End, 143}, {Kind::Resumed}}, false, 143},
        {"gone while stopped", {{Kind::Suspend}}, true, 129},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeLink link;
        std::optional<VtConsole> console(std::in_place, link);
        console->present(cells_, CursorView{});
        link.send("\x1b[?0u\x1b[?62;c");
        console->pollKey();  // the kitty flags pushed: a resume would push them again
        link.output();
        link.hangUp(129);
        for (const HostEvent& event : c.events) link.raise(event);
        EXPECT_NO_THROW(console->present(cells_, CursorView{}));
        try {
            console->waitKey();
            ADD_FAILURE() << "no end";
        } catch (const HostEnded& ended) {
            EXPECT_EQ(ended.status, c.status);
        }
        EXPECT_EQ(link.output(), c.stopped ? givenBack : "");
        EXPECT_EQ(link.stops(), c.stopped ? 1 : 0);
        console.reset();
        EXPECT_EQ(link.output(), givenBack) << "given back as far as it goes";
    }
}

TEST_F(VtConsoleTest, ATerminalThatIsGoneEndsTheRun) {
    for (const ConsoleCall& c : kInputCalls) {
        SCOPED_TRACE(c.what);
        link_.hangUp(129);
        VtConsole& console = start();  // not at the start: found by the first wait
        try {
            c.call(console);
            ADD_FAILURE() << "no end";
        } catch (const HostEnded& ended) {
            EXPECT_EQ(ended.status, 129);
        }
        end();
    }
}

TEST_F(VtConsoleTest, StandardInputAndOutputAreTheConsoleAsTheLinkSays) {
    for (const bool stdio : {false, true}) {
        link_.stdioConsole = stdio;
        EXPECT_EQ(start().stdioIsConsole(), stdio);
        end();
    }
}

}  // namespace
}  // namespace meridox
