// Keys read from a script: line ends, sequences cut anywhere, a slow pipe,
// the end of the script, and the terminal's Ctrl+C while it plays.
#include "host/ScriptedConsole.h"

#include <gtest/gtest.h>

#include <deque>

#include "console/ExitStatus.h"
#include "console/KeyCodes.h"
#include "support/ScriptedHost.h"

namespace meridox {
namespace {

using Keys = std::vector<std::string>;

// The script's bytes in the pieces given, one piece a read; an empty piece
// is a read that times out (the pipe is slow).
struct Pieces : ScriptInput {
    std::deque<std::string> pieces;
    int timeouts = 0;
    std::string read(std::optional<std::chrono::milliseconds>) override {
        if (pieces.empty()) return {};
        std::string piece = std::move(pieces.front());
        pieces.pop_front();
        if (piece.empty()) ++timeouts;
        return piece;
    }
    bool ended() const override { return pieces.empty(); }
};

// Every key the script gives until it ends.
Keys keysOf(std::deque<std::string> pieces, ConsoleHost* display = nullptr) {
    Pieces input;
    input.pieces = std::move(pieces);
    ScriptedConsole console(input, display, Charset::Utf8);
    Keys keys;
    try {
        for (;;) keys.push_back(console.waitKey());
    } catch (const InputEnded&) {
    }
    return keys;
}

const std::string kEnter(1, keys::kEnter);

TEST(ScriptedConsole, EachLineEndIsOneEnter) {
    EXPECT_EQ(keysOf({"a\nb\r\nc\rd"}), (Keys{"a", kEnter, "b", kEnter, "c", kEnter, "d", kEnter}))
        << "the last line ends with the script, line end or none";
    EXPECT_EQ(keysOf({"a\r", "\nb"}), (Keys{"a", kEnter, "b", kEnter})) << "CR LF cut between two reads";
    EXPECT_EQ(keysOf({"a\n"}), (Keys{"a", kEnter})) << "a line end at the end is not doubled";
    EXPECT_EQ(keysOf({"a\r\n", ""}), (Keys{"a", kEnter})) << "nor after a read that timed out";
    EXPECT_EQ(keysOf({}), Keys{}) << "an empty script has no line";
    EXPECT_EQ(keysOf({"\n\n"}), (Keys{kEnter, kEnter})) << "blank lines for any-key prompts";
    EXPECT_EQ(keysOf({"\r\r\n"}), (Keys{kEnter, kEnter}));
    const std::string esc(1, keys::kEsc);
    EXPECT_EQ(keysOf({"ab\x1b\ncd\x1b", "\r\n"}), (Keys{"a", "b", esc, kEnter, "c", "d", esc, kEnter}))
        << "an Esc at a line's end is Esc, and the line still ends";
}

// A slow pipe gives the same keys as a file, sequences cut at any byte
// included; an Esc that ends the script is Esc.
TEST(ScriptedConsole, ASlowPipeGivesWhatAFileGives) {
    const std::string script = "ab\x1b[D\x1b[1;5Cq\x01\x1b[27u\xc3\xa9\n\x1b";
    const Keys whole = keysOf({script});
    EXPECT_EQ(whole, (Keys{"a", "b", keys::extended(keys::kLeft), keys::extended(keys::kCtrlRight), "q", "\x01",
                           std::string(1, keys::kEsc), std::string(1, static_cast<char>(130)), kEnter,
                           std::string(1, keys::kEsc), kEnter}));
    std::deque<std::string> slow;
    for (const char byte : script) {
        slow.emplace_back(1, byte);
        slow.emplace_back();  // nothing for a while
    }
    EXPECT_EQ(keysOf(slow), whole);
}

TEST(ScriptedConsole, NothingIsTypedAheadAndTheEndIsTheEnd) {
    Pieces input;
    input.pieces = {"xy"};
    ScriptedConsole console(input, nullptr, Charset::Utf8);
    EXPECT_EQ(console.pollKey(), "") << "a stream, not a keyboard";
    EXPECT_EQ(console.waitKey(), "x");
    console.discardTypeAhead();
    EXPECT_EQ(console.waitKey(), "y") << "the script is no type-ahead";
    EXPECT_EQ(console.waitKey(), kEnter) << "the last line's end";
    EXPECT_THROW(console.waitKey(), InputEnded);
    EXPECT_THROW(console.waitKey(), InputEnded) << "and stays ended";
    EXPECT_FALSE(console.stdioIsConsole());
    EXPECT_EQ(keysOf({std::string(1, '\0')}), (Keys{keys::extended(keys::kCtrl2), kEnter})) << "a NUL is Ctrl+2";
}

// On the terminal the screens are drawn; a Ctrl+C typed there stops the
// run, any other key typed there is not the script's.
TEST(ScriptedConsole, TheTerminalShowsAndItsCtrlCStops) {
    test::ScriptedHost terminal;
    terminal.type("zz");
    Pieces input;
    input.pieces = {"a"};
    ScriptedConsole console(input, &terminal, Charset::Utf8);
    ScreenCells cells;
    cells.at(1, 1) = Cell{'M', 7};
    console.present(cells, CursorView{});
    EXPECT_EQ(terminal.row(1)[0], 'M');
    console.bell();
    EXPECT_EQ(terminal.bells(), 1);
    EXPECT_EQ(console.waitKey(), "a");
    terminal.type("\x03");
    try {
        console.waitKey();
        ADD_FAILURE() << "Ctrl+C at the terminal";
    } catch (const HostEnded& ended) {
        EXPECT_EQ(ended.status, kExitBreak);
    }
}

// Each line read to its Enter, as a question would read it.
std::string readLineOf(ScriptedConsole& console) {
    std::string line;
    for (std::string key = console.waitKey(); key != kEnter; key = console.waitKey()) line += key;
    return line;
}

// The same question asked again after an answer: that answer's line was
// refused. Another question, or the same one asked for the first time, is
// no refusal.
TEST(ScriptedConsole, ARefusedAnswerIsRecordedWithItsLineAndQuestion) {
    Pieces input;
    input.pieces = {"\n2\nx\r\n", "\x01z\ny\n"};
    ScriptedConsole console(input, nullptr, Charset::Utf8);
    EXPECT_EQ(console.waitKey(), kEnter);  // an any-key prompt
    console.asking("Enter Your Choice:");
    EXPECT_EQ(readLineOf(console), "2");
    console.asking("Multi-Node (Y/N)?");
    EXPECT_EQ(readLineOf(console), "x");
    console.asking("Multi-Node (Y/N)?");
    EXPECT_EQ(readLineOf(console), "\x01z");
    console.asking("Multi-Node (Y/N)?");
    EXPECT_EQ(readLineOf(console), "y");
    console.asking("Number of nodes:");
    const auto& refused = console.record().refused;
    ASSERT_EQ(refused.size(), 2u);
    EXPECT_EQ(refused[0].line, 3);
    EXPECT_EQ(refused[0].text, "x");
    EXPECT_EQ(refused[0].question, "Multi-Node (Y/N)?");
    EXPECT_EQ(refused[1].line, 4);
    EXPECT_EQ(scriptNotes(console.record()),
              (std::vector<std::string>{
                  "meridox: warning: line 3 of the keys, \"x\", was refused at the question \"Multi-Node (Y/N)?\", "
                  "which was asked again\n",
                  "meridox: warning: line 4 of the keys, \"^Az\", was refused at the question \"Multi-Node (Y/N)?\", "
                  "which was asked again\n"}));
}

// A character code page 437 has no form for: the bell, the record (its
// line, the question), and the keys end there, also for the lines after it.
TEST(ScriptedConsole, ACharacterWithoutACodePage437FormStopsTheKeys) {
    for (const bool slow : {false, true}) {
        test::ScriptedHost terminal;
        Pieces input;
        const std::string script = "\n\ncom\xc2\xb9\nmore\n";
        if (slow) {
            for (const char byte : script) input.pieces.emplace_back(1, byte);
        } else {
            input.pieces = {script};
        }
        ScriptedConsole console(input, &terminal, Charset::Utf8);
        EXPECT_EQ(console.waitKey(), kEnter);
        EXPECT_EQ(console.waitKey(), kEnter);
        console.asking("BAT File name:");
        for (const char* key : {"c", "o", "m"}) EXPECT_EQ(console.waitKey(), key);
        EXPECT_THROW(console.waitKey(), InputEnded);
        EXPECT_THROW(console.waitKey(), InputEnded) << "the lines after it are not read";
        EXPECT_EQ(terminal.bells(), 1);
        ASSERT_TRUE(console.record().stopped.has_value()) << slow;
        const ScriptStop& stop = *console.record().stopped;
        EXPECT_EQ(stop.line, 3);
        EXPECT_EQ(stop.character, "\xc2\xb9");
        EXPECT_EQ(stop.question, "BAT File name:");
        EXPECT_EQ(scriptNotes(console.record()),
                  std::vector<std::string>{"meridox: line 3 of the keys, \"com\xc2\xb9\", has \"\xc2\xb9\", which code "
                                           "page 437 has no form for: it was refused with the bell and the keys stop "
                                           "there, at the question \"BAT File name:\"\n"})
            << slow;
    }
}

// Characters typed at a terminal that the code page has no form for: each
// named once, in the order first typed, in one note.
TEST(ScriptedConsole, CharactersTypedAndRefusedAreNamedOnceEach) {
    const struct {
        std::vector<std::string> typed;
        const char* note;
    } cases[] = {
        {{"\u00b9"}, "meridox: note: \"\u00b9\", typed, has no code page 850 form: refused with the bell\n"},
        {{"\u00b9", "\u00b9"}, "meridox: note: \"\u00b9\", typed, has no code page 850 form: refused with the bell\n"},
        {{"\u00b9", "\u00b2", "\u00b9"},
         "meridox: note: \"\u00b9\" and \"\u00b2\", typed, have no code page 850 form: refused with the bell\n"},
        {{"\u00b3", "\u00b9", "\u00b2"},
         "meridox: note: \"\u00b3\", \"\u00b9\" and \"\u00b2\", typed, have no code page 850 form: refused with the "
         "bell\n"},
    };
    for (const auto& c : cases) {
        ScriptRecord record;
        record.typedRefused = c.typed;
        EXPECT_EQ(scriptNotes(record, 850), std::vector<std::string>{c.note}) << c.typed.size();
    }
    EXPECT_EQ(scriptNotes(ScriptRecord{}), std::vector<std::string>{}) << "nothing refused, nothing said";
}

}  // namespace
}  // namespace meridox
