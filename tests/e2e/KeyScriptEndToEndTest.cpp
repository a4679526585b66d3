// Scripted runs of the real program: the keys from a redirected standard
// input, drawn on a terminal or with none at all. The file written and the
// exit status are those of the same keys typed at a terminal.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/PtySession.h"
#include "support/RunDirectory.h"
#include "support/ScriptedProgram.h"
#include "support/WorkedExamples.h"

namespace meridox {
namespace {

using test::PtySession;

// One line per prompt: a blank line for each any-key prompt, the menu's
// choice, each answer, the confirmation's Y. The closing screens' keys are
// left out: at the end of the script their prompts pass on their own.
const std::string kTypical = "\n\n2\ndoorx\nd:\\wc30\\doors\\qx\nd:\\wc30\ny\n4\nqx\nqx\ny\n";
const std::string kExampleOne = "\n\n1\nqxdoor\nc:\\wc\\doors\\qx\nc:\\wc\ny\n1\nqx\nqx\ny\n";

std::string withCrLf(const std::string& script) {
    std::string out;
    for (const char ch : script) out += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    return out;
}

using test::Ended;
using test::Feed;

Ended runWithoutATerminal(const test::RunDirectory& dir, const std::string& script, const Feed& feed = {}) {
    return test::runWithoutATerminal(MERIDOX_BINARY, dir.path(), script, feed);
}

TEST(KeyScriptEndToEnd, WithoutATerminalTheScriptsWriteTheWorkedExamples) {
    const struct {
        const char* what;
        std::string script;
        const char* file;
        std::string_view bytes;
    } cases[] = {
        {"typical, LF", kTypical, "DOORX.BAT", test::kExampleTwoFile},
        {"typical, CR LF", withCrLf(kTypical), "DOORX.BAT", test::kExampleTwoFile},
        {"worked example 1", kExampleOne, "QXDOOR.BAT", test::kExampleOneFile},
        // A refused answer: the bell and the question again, then the next
        // line answers it.
        {"multi-node X refused", "\n\n2\ndoorx\nd:\\wc30\\doors\\qx\nd:\\wc30\nx\ny\n4\nqx\nqx\ny\n", "DOORX.BAT",
         test::kExampleTwoFile},
    };
    for (const auto& c : cases) {
        const test::RunDirectory dir("script");
        const Ended ended = runWithoutATerminal(dir, c.script);
        EXPECT_EQ(ended.status, 0) << c.what << ": " << ended.said;
        EXPECT_EQ(dir.read(c.file), c.bytes) << c.what;
        EXPECT_NE(ended.said.find(std::string("meridox: wrote ")), std::string::npos) << c.what << ": " << ended.said;
    }
}

// The door path's o stroke and e acute are written in the code page of the
// answers; where it lacks the o stroke, the key is refused, and the keys
// stop there (a script cannot hear the bell): status 1, no file, and a note
// naming the character and the code page.
TEST(KeyScriptEndToEnd, TheAnswersAreWrittenInTheirCodePage) {
    const std::string script = "\n\n2\ndoorx\nd:\\wc30\\\xc3\xb8l\xc3\xa9\nd:\\wc30\ny\n4\nqx\nqx\ny\n";
    const auto file = [](std::string_view door) {
        return "@ECHO OFF\r\nD:\r\nCD\\WC30\\" + std::string(door) +
               "\r\nQX QX%WCNODEID%.CFG\r\nD:\r\nCD\\WC30\r\n\r\n";
    };
    const std::string stopped = "line 5 of the keys, \"d:\\wc30\\\xc3\xb8l\xc3\xa9\", has \"\xc3\xb8\", which code page ";
    const struct {
        std::vector<std::string> args;
        std::string bytes;  // empty: the keys stop at the o stroke
        std::string lacking;
    } cases[] = {
        {{}, "", "437"},
        {{"--codepage", "437"}, "", "437"},
        {{"--codepage", "850"}, file("\x9bL\x82"), ""},
        {{"--codepage=865"}, file("\x9bL\x82"), ""},
        {{"--codepage", "866"}, "", "866"},
    };
    for (const auto& c : cases) {
        const test::RunDirectory dir("script");
        const Ended ended = runWithoutATerminal(dir, script, Feed{false, c.args});
        const std::string named = c.args.empty() ? "default" : c.args.back();
        EXPECT_EQ(ended.status, c.bytes.empty() ? 1 : 0) << named << ": " << ended.said;
        EXPECT_EQ(dir.read("DOORX.BAT"), c.bytes) << named;
        if (!c.lacking.empty()) {
            EXPECT_NE(ended.said.find(stopped + c.lacking + " has no form for"), std::string::npos) << named << ": " << ended.said;
        }
    }
}

TEST(KeyScriptEndToEnd, ASlowPipeGivesWhatAFileGives) {
    const test::RunDirectory dir("script");
    const Ended ended = runWithoutATerminal(dir, withCrLf(kTypical), {.slowly = true, .args = {}});
    EXPECT_EQ(ended.status, 0) << ended.said;
    EXPECT_EQ(dir.read("DOORX.BAT"), test::kExampleTwoFile);
}

// The typical run's script, and the file it writes, with these characters
// after the Q of the door's directory and of its program's name.
std::string typicalScriptWith(std::string_view door, std::string_view exe) {
    return "\n\n2\ndoorx\nd:\\wc30\\doors\\q" + std::string(door) + "\nd:\\wc30\ny\n4\nq" + std::string(exe) +
           "x\nqx\ny\n";
}
std::string typicalFileWith(std::string_view door, std::string_view exe) {
    return "@ECHO OFF\r\nD:\r\nCD\\WC30\\DOORS\\Q" + std::string(door) + "\r\nQ" + std::string(exe) +
           "X QX%WCNODEID%.CFG\r\nD:\r\nCD\\WC30\r\n\r\n";
}

// Å É ¢ ¥ (the ones that are C1 controls in Unicode), and Ç ß and the
// no-break space, as code page 437 bytes.
const std::string kDoor437 = "\x8F\x90\x9B\x9D";
const std::string kExe437 = "\x80\xE1\xFF";

// Under --charset cp437 a script's bytes 128-255 are code page 437
// characters, a key each: they reach the file as those codes, C1 controls
// or not, just as the same characters written in UTF-8 do under the default
// character set. Read as UTF-8, the same bytes are no characters and
// nothing of them is typed.
TEST(KeyScriptEndToEnd, UnderCodePage437TheScriptsHighBytesAreItsCharacters) {
    const struct {
        const char* what;
        std::string script;
        std::vector<std::string> args;
        std::string bytes;
    } cases[] = {
        {"code page 437 bytes, --charset cp437", typicalScriptWith(kDoor437, kExe437), {"--charset", "cp437"},
         typicalFileWith(kDoor437, kExe437)},
        {"the same in UTF-8, the default",
         typicalScriptWith("\xC3\x85\xC3\x89\xC2\xA2\xC2\xA5", "\xC3\x87\xC3\x9F\xC2\xA0"), {},
         typicalFileWith(kDoor437, kExe437)},
        {"code page 437 bytes read as UTF-8", typicalScriptWith(kDoor437, kExe437), {}, typicalFileWith("", "")},
    };
    for (const auto& c : cases) {
        const test::RunDirectory dir("script");
        const Ended ended = runWithoutATerminal(dir, c.script, {.slowly = false, .args = c.args});
        EXPECT_EQ(ended.status, 0) << c.what << ": " << ended.said;
        EXPECT_EQ(dir.read("DOORX.BAT"), c.bytes) << c.what;
    }
}

// On a code page 437 terminal the scripted run's screens carry the
// script's characters as their code page bytes, never as UTF-8.
TEST(KeyScriptEndToEnd, OnACodePage437TerminalTheScriptsCharactersAreDrawnAsTheirBytes) {
    const test::RunDirectory dir("script");
    std::ofstream(dir.beside("cp437.keys"), std::ios::binary) << typicalScriptWith(kDoor437, "");
    test::PtyOptions o;
    o.workdir = dir.path();
    o.stdinPath = dir.beside("cp437.keys");
    o.stderrPath = dir.beside("stderr");
    o.args = {"--charset", "cp437"};
    PtySession session(MERIDOX_BINARY, o);
    ASSERT_EQ(session.waitExit(), 0) << session.screen().dump();
    session.settle(std::chrono::milliseconds{50});
    const std::string& out = session.output();
    EXPECT_NE(out.find("q" + kDoor437), std::string::npos) << "the answer as it is typed";
    for (const char* utf8 : {"\xC3\x85", "\xC3\x89", "\xC2\xA2", "\xC2\xA5"}) {
        EXPECT_EQ(out.find(utf8), std::string::npos) << "a character of the answer in UTF-8";
    }
    EXPECT_EQ(dir.read("DOORX.BAT"), typicalFileWith(kDoor437, ""));
}

// A script that runs out at a question ends the run with 1, says which
// question and nothing else, and writes nothing; the break in a script
// (Ctrl+C as byte 3) ends it with 130, says nothing and writes nothing
// either.
// What the keys did is on record: a refused answer with its line and the
// question asked again; a character code page 437 has no form for stops the
// keys there (nothing is written, status 1), where COM¹ once wrote COM.BAT.
TEST(KeyScriptEndToEnd, RefusedAnswersAndCharactersAreNamed) {
    {
        const test::RunDirectory dir("script");
        const Ended ended = runWithoutATerminal(dir, "\n\n2\ndoorx\nd:\\wc30\\doors\\qx\nd:\\wc30\nx\ny\n4\nqx\nqx\ny\n");
        EXPECT_EQ(ended.status, 0) << ended.said;
        EXPECT_NE(ended.said.find("meridox: warning: line 7 of the keys, \"x\", was refused at the question "
                                  "\"Is this BBS Multi-Node:\", which was asked again\n"),
                  std::string::npos)
            << ended.said;
        EXPECT_EQ(dir.read("DOORX.BAT"), test::kExampleTwoFile);
    }
    {
        const test::RunDirectory dir("script");
        const Ended ended = runWithoutATerminal(dir, "\n\n2\ncom\xc2\xb9\nd:\\wc30\\doors\\qx\nd:\\wc30\ny\n4\nqx\nqx\ny\n");
        EXPECT_EQ(ended.status, 1) << ended.said;
        EXPECT_EQ(ended.said, "meridox: line 4 of the keys, \"com\xc2\xb9\", has \"\xc2\xb9\", which code page 437 has no "
                              "form for: it was refused with the bell and the keys stop there, at the question \"BAT "
                              "File name:\"\n");
        EXPECT_EQ(dir.names(), std::vector<std::string>{}) << "no COM.BAT";
    }
}

// The last line of a script needs no line end: it answers as it stands.
TEST(KeyScriptEndToEnd, TheLastLineWithoutALineEndStillAnswers) {
    const test::RunDirectory dir("script");
    const std::string script = kTypical.substr(0, kTypical.size() - 1);  // "...qx\ny", no line end
    const Ended ended = runWithoutATerminal(dir, script);
    EXPECT_EQ(ended.status, 0) << ended.said;
    EXPECT_EQ(dir.read("DOORX.BAT"), test::kExampleTwoFile);
}

TEST(KeyScriptEndToEnd, AScriptThatRunsOutOrBreaksWritesNothing) {
    const struct {
        const char* what;
        std::string script;
        int status;
        const char* question;  // the one named on standard error; nullptr: nothing is said
    } cases[] = {
        {"out inside the form", "\n\n2\ndoorx\nd:\\wc30\\doors\\qx\n", 1, "Enter path to BBS program:"},
        {"out at the menu", "\n\n", 1, "Enter Your Choice:"},
        {"out at the confirmation", "\n\n2\ndoorx\nd:\\wc30\\doors\\qx\nd:\\wc30\ny\n4\nqx\nqx\n", 1,
         "Is this information correct (Y/N)?"},
        {"empty", "", 1, "Enter Your Choice:"},
        {"a break in the form", "\n\n2\ndoo\x03rx\n", 130, nullptr},
        // Esc erases "doorx" and the script's end ends the line: the empty
        // name is the answer, and the keys run out at the next question.
        {"a lone Esc at the end", "\n\n2\ndoorx\x1b", 1, "Enter path to game .EXE file:"},
    };
    for (const auto& c : cases) {
        const test::RunDirectory dir("script");
        const Ended ended = runWithoutATerminal(dir, c.script);
        EXPECT_EQ(ended.status, c.status) << c.what << ": " << ended.said;
        const std::string said =
            c.question == nullptr
                ? std::string()
                : "meridox: the keys ended before the question \"" + std::string(c.question) + "\" was answered\n";
        EXPECT_EQ(ended.said, said) << c.what;
        EXPECT_EQ(dir.names(), std::vector<std::string>{}) << c.what;
    }
}

// An endless line is typed as far as the 255 characters of an answer go,
// the rest refused key by key; the name is then no DOS name. A binary file
// given by mistake ends too (its bytes are keys like any others), without a
// hang or a crash.
TEST(KeyScriptEndToEnd, AnEndlessLineAndABinaryFileComeToAClearEnd) {
    {
        const test::RunDirectory dir("script");
        const std::string endless = "\n\n2\n" + std::string(5000, 'a') + "\nd:\\wc30\\doors\\qx\nd:\\wc30\ny\n4\nqx\nqx\ny\n";
        const Ended ended = runWithoutATerminal(dir, endless);
        EXPECT_EQ(ended.status, 1) << ended.said;
        EXPECT_NE(ended.said.find("could not write " + std::string(255, 'A') + ".BAT"), std::string::npos) << ended.said;
        EXPECT_NE(ended.said.find("Bad file name"), std::string::npos) << ended.said;
        EXPECT_EQ(dir.names(), std::vector<std::string>{});
    }
    std::string binary;
    std::uint32_t x = 12345;
    for (int i = 0; i < 65536; ++i) {
        x = x * 1664525u + 1013904223u;
        binary += static_cast<char>(x >> 24);
    }
    const test::RunDirectory dir("script");
    const Ended ended = runWithoutATerminal(dir, binary);
    EXPECT_TRUE(ended.status == 0 || ended.status == 1 || ended.status == 130) << ended.status << ": " << ended.said;
}

// A run on a terminal in the run directory, its keys the typical script
// from typical.keys beside it, its notes into "stderr".
test::PtyOptions withTheTypicalScript(const test::RunDirectory& dir) {
    std::ofstream(dir.beside("typical.keys"), std::ios::binary) << kTypical;
    test::PtyOptions o;
    o.workdir = dir.path();
    o.stdinPath = dir.beside("typical.keys");
    o.stderrPath = dir.beside("stderr");
    return o;
}

// With a terminal the screens are drawn on it as the script plays, and it
// is handed back as it was.
TEST(KeyScriptEndToEnd, WithATerminalTheScreensAreDrawnAsTheScriptPlays) {
    const test::RunDirectory dir("script");
    PtySession session(MERIDOX_BINARY, withTheTypicalScript(dir));
    ASSERT_EQ(session.waitExit(), 0) << session.screen().dump();
    session.settle(std::chrono::milliseconds{50});
    EXPECT_EQ(dir.read("DOORX.BAT"), test::kExampleTwoFile);
    EXPECT_NE(session.output().find("BAT FILE INFO"), std::string::npos) << "the table was drawn";
    std::string why;
    EXPECT_TRUE(session.modesRestored(&why)) << why;
    EXPECT_TRUE(session.screen().cursorVisible());
}

// In a terminal smaller than 80x25 the script plays on under the size
// notice, and once the run has ended no notice is left on the screen.
TEST(KeyScriptEndToEnd, ASmallTerminalIsLeftWithoutTheSizeNotice) {
    const test::RunDirectory dir("script");
    test::PtyOptions o = withTheTypicalScript(dir);
    o.rows = 20;
    o.cols = 60;
    PtySession session(MERIDOX_BINARY, o);
    ASSERT_EQ(session.waitExit(), 0) << session.screen().dump();
    session.settle(std::chrono::milliseconds{50});
    EXPECT_EQ(dir.read("DOORX.BAT"), test::kExampleTwoFile);
    EXPECT_NE(session.output().find("Please enlarge"), std::string::npos) << "the notice was shown";
    EXPECT_EQ(session.screen().dump().find("enlarge"), std::string::npos) << session.screen().dump();
    EXPECT_EQ(session.screen().dump().find("80x25"), std::string::npos) << session.screen().dump();
    std::string why;
    EXPECT_TRUE(session.modesRestored(&why)) << why;
}

// Ctrl+C typed at the terminal stops a script that waits for more keys.
TEST(KeyScriptEndToEnd, CtrlCAtTheTerminalStopsTheScript) {
    const test::RunDirectory dir("script");
    const std::string fifo = dir.beside("keys");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    test::PtyOptions o;
    o.workdir = dir.path();
    o.stdinPath = fifo;
    o.stderrPath = dir.beside("stderr");
    std::thread feeder([&] {
        const int fd = open(fifo.c_str(), O_WRONLY);
        if (fd < 0) return;
        const std::string start = "\n\n2\n";
        if (write(fd, start.data(), start.size()) < 0) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        close(fd);
    });
    PtySession session(MERIDOX_BINARY, o);
    EXPECT_TRUE(session.waitForText("BAT File name:")) << session.screen().dump();
    session.type("\x03");
    EXPECT_EQ(session.waitExit(), 130);
    feeder.join();
    EXPECT_EQ(dir.names(), std::vector<std::string>{});
    std::string why;
    EXPECT_TRUE(session.modesRestored(&why)) << why;
}

}  // namespace
}  // namespace meridox
