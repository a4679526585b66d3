// The key decoder: terminal input bytes to key codes, one table row per
// sequence, each also split at every byte boundary; the Esc wait with time
// given as a parameter; unknown sequences dropped whole; UTF-8 typing.
#include "keys/KeyDecoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "console/KeyCodes.h"

namespace meridox {
namespace {

using std::chrono::milliseconds;
using Keys = std::vector<std::string>;

std::string ch(char c) { return std::string(1, c); }
std::string ext(std::uint8_t scan) { return keys::extended(scan); }

struct Case {
    const char* name;
    std::string bytes;
    Keys keys;
};

// Sequences that are complete in themselves: no wait is needed.
const std::vector<Case>& completeCases() {
    static const std::vector<Case> cases{
        // Characters and control keys, one byte each.
        {"letter", "a", {"a"}},
        {"Enter", "\r", {ch(13)}},
        {"Ctrl+Enter (LF)", "\n", {ch(10)}},
        {"Tab", "\t", {ch(9)}},
        {"Backspace (DEL)", "\x7f", {ch(8)}},
        {"Ctrl+H", "\x08", {ch(8)}},
        {"Ctrl+C", "\x03", {ch(3)}},
        {"Ctrl+S", "\x13", {ch(19)}},
        {"Ctrl+Q", "\x11", {ch(17)}},
        {"Ctrl+Z", "\x1a", {ch(26)}},
        {"Ctrl+V", "\x16", {ch(22)}},
        {"Ctrl+O", "\x0f", {ch(15)}},
        {"Ctrl+backslash", "\x1c", {ch(28)}},
        {"Ctrl+]", "\x1d", {ch(29)}},
        {"Ctrl+2 (NUL)", std::string(1, '\0'), {ext(keys::kCtrl2)}},
        // Cursor keys, normal and application mode, xterm, vt220, rxvt, Linux.
        {"Up CSI", "\x1b[A", {ext(keys::kUp)}},
        {"Up SS3", "\x1bOA", {ext(keys::kUp)}},
        {"Down CSI", "\x1b[B", {ext(keys::kDown)}},
        {"Down SS3", "\x1bOB", {ext(keys::kDown)}},
        {"Right CSI", "\x1b[C", {ext(keys::kRight)}},
        {"Ctrl+Right PuTTY (SS3)", "\x1bOC", {ext(keys::kCtrlRight)}},
        {"Left CSI", "\x1b[D", {ext(keys::kLeft)}},
        {"Ctrl+Left PuTTY (SS3)", "\x1bOD", {ext(keys::kCtrlLeft)}},
        {"Home CSI H", "\x1b[H", {ext(keys::kHome)}},
        {"Home SS3 H", "\x1bOH", {ext(keys::kHome)}},
        {"Home vt220/Linux", "\x1b[1~", {ext(keys::kHome)}},
        {"Home rxvt", "\x1b[7~", {ext(keys::kHome)}},
        {"End CSI F", "\x1b[F", {ext(keys::kEnd)}},
        {"End SS3 F", "\x1bOF", {ext(keys::kEnd)}},
        {"End vt220/Linux", "\x1b[4~", {ext(keys::kEnd)}},
        {"End rxvt", "\x1b[8~", {ext(keys::kEnd)}},
        {"Ins", "\x1b[2~", {ext(keys::kIns)}},
        {"Del", "\x1b[3~", {ext(keys::kDel)}},
        {"PgUp", "\x1b[5~", {ext(keys::kPgUp)}},
        {"PgDn", "\x1b[6~", {ext(keys::kPgDn)}},
        {"Shift+Up is Up", "\x1b[1;2A", {ext(keys::kUp)}},
        {"rxvt Shift+Left is Left", "\x1b[d", {ext(keys::kLeft)}},
        {"rxvt Shift+Home is Home", "\x1b[7$", {ext(keys::kHome)}},
        // Ctrl with cursor keys.
        {"Ctrl+Left xterm", "\x1b[1;5D", {ext(keys::kCtrlLeft)}},
        {"Ctrl+Right xterm", "\x1b[1;5C", {ext(keys::kCtrlRight)}},
        {"Ctrl+Left rxvt", "\x1bOd", {ext(keys::kCtrlLeft)}},
        {"Ctrl+Right rxvt", "\x1bOc", {ext(keys::kCtrlRight)}},
        {"Ctrl+Shift+Left is Ctrl+Left", "\x1b[1;6D", {ext(keys::kCtrlLeft)}},
        {"Ctrl+Home xterm", "\x1b[1;5H", {ext(keys::kCtrlHome)}},
        {"Ctrl+Home rxvt", "\x1b[7^", {ext(keys::kCtrlHome)}},
        {"Ctrl+End xterm", "\x1b[1;5F", {ext(keys::kCtrlEnd)}},
        {"Ctrl+End rxvt", "\x1b[8^", {ext(keys::kCtrlEnd)}},
        {"Ctrl+PgUp xterm", "\x1b[5;5~", {ext(keys::kCtrlPgUp)}},
        {"Ctrl+PgUp rxvt", "\x1b[5^", {ext(keys::kCtrlPgUp)}},
        {"Ctrl+PgDn xterm", "\x1b[6;5~", {ext(keys::kCtrlPgDn)}},
        {"Ctrl+PgDn rxvt", "\x1b[6^", {ext(keys::kCtrlPgDn)}},
        {"Shift+Tab", "\x1b[Z", {ext(keys::kShiftTab)}},
        // Function keys in their other forms.
        {"F1 SS3", "\x1bOP", {ext(keys::kF1)}},
        {"F4 SS3", "\x1bOS", {ext(keys::kF1 + 3)}},
        {"F1 vt220/rxvt", "\x1b[11~", {ext(keys::kF1)}},
        {"F4 vt220/rxvt", "\x1b[14~", {ext(keys::kF1 + 3)}},
        {"F1 Linux console", "\x1b[[A", {ext(keys::kF1)}},
        {"F3 Linux console", "\x1b[[C", {ext(keys::kF1 + 2)}},
        {"F5 Linux console", "\x1b[[E", {ext(keys::kF1 + 4)}},
        {"Shift+F1 old xterm", "\x1bO2P", {ext(keys::kShiftF1)}},
        {"Ctrl+F3 is not a cursor report", "\x1b[1;5R", {ext(keys::kCtrlF1 + 2)}},
        {"Shift+F3 rxvt/Linux", "\x1b[25~", {ext(keys::kShiftF1 + 2)}},
        {"Shift+F10 rxvt/Linux", "\x1b[34~", {ext(keys::kShiftF1 + 9)}},
        {"Ctrl+F1 rxvt", "\x1b[11^", {ext(keys::kCtrlF1)}},
        {"Ctrl+F12 rxvt", "\x1b[24^", {ext(keys::kCtrlF12)}},
        {"Shift+F5 rxvt", "\x1b[15$", {ext(keys::kShiftF1 + 4)}},
        {"Alt+F1 rxvt (Esc prefix)", "\x1b\x1b[11~", {ext(keys::kAltF1)}},
        {"Alt+F2 Esc prefix SS3", "\x1b\x1bOQ", {ext(keys::kAltF1 + 1)}},
        // Alt with letters, digits, minus and equals.
        {"Alt+a", "\x1b" "a", {ext(30)}},
        {"Alt+A", "\x1b" "A", {ext(30)}},
        {"Alt+q", "\x1bq", {ext(16)}},
        {"Alt+z", "\x1bz", {ext(44)}},
        {"Alt+1", "\x1b" "1", {ext(keys::kAlt1)}},
        {"Alt+9", "\x1b" "9", {ext(keys::kAlt1 + 8)}},
        {"Alt+0", "\x1b" "0", {ext(keys::kAlt1 + 9)}},
        {"Alt+-", "\x1b-", {ext(keys::kAltMinus)}},
        {"Alt+=", "\x1b=", {ext(keys::kAltEquals)}},
        // The application keypad.
        {"keypad Enter", "\x1bOM", {ch(13)}},
        {"keypad 0", "\x1bOp", {"0"}},
        {"keypad 9", "\x1bOy", {"9"}},
        {"keypad *", "\x1bOj", {"*"}},
        // kitty's keyboard protocol (CSI code;mods u) and xterm's
        // modifyOtherKeys (CSI 27;mods;code ~), as measured in kitty 0.26.5
        // and xterm 379, Caps Lock (64) and Num Lock (128) left out of the
        // modifiers, sub-parameters after colons.
        {"kitty Esc", "\x1b[27u", {ch(27)}},
        {"kitty Esc, Num Lock on", "\x1b[27;129u", {ch(27)}},
        {"kitty Enter, Num Lock on", "\x1b[13;129u", {ch(13)}},
        {"kitty Backspace, Num Lock on", "\x1b[127;129u", {ch(8)}},
        {"kitty Tab", "\x1b[9u", {ch(9)}},
        {"kitty Ctrl+Enter", "\x1b[13;5u", {ch(10)}},
        {"xterm Ctrl+Enter", "\x1b[27;5;13~", {ch(10)}},
        {"kitty Ctrl+Backspace", "\x1b[127;5u", {ch(127)}},
        {"kitty Ctrl+C", "\x1b[99;5u", {ch(3)}},
        {"kitty Ctrl+C, Caps Lock on", "\x1b[99;69u", {ch(3)}},
        {"kitty Ctrl+C, a press event", "\x1b[99;5:1u", {ch(3)}},
        {"kitty Ctrl+C, a repeat event", "\x1b[99;5:2u", {ch(3)}},
        {"kitty Ctrl+U", "\x1b[117;5u", {ch(21)}},
        {"xterm level 2 Ctrl+U", "\x1b[27;5;117~", {ch(21)}},
        {"xterm level 2 Ctrl+H", "\x1b[27;5;104~", {ch(8)}},
        {"xterm level 2 Ctrl+C", "\x1b[27;5;99~", {ch(3)}},
        {"kitty Ctrl+[ is Esc", "\x1b[91;5u", {ch(27)}},
        {"kitty Ctrl+backslash", "\x1b[92;5u", {ch(28)}},
        {"kitty Ctrl+2", "\x1b[50;5u", {ext(keys::kCtrl2)}},
        {"kitty Ctrl+Space", "\x1b[32;5u", {ext(keys::kCtrl2)}},
        {"kitty Ctrl+Break (Ctrl+Pause)", "\x1b[57362;5u", {keys::ctrlBreak()}},
        {"kitty Ctrl+PrtSc", "\x1b[57361;5u", {ext(keys::kCtrlPrtSc)}},
        {"kitty F1", "\x1b[P", {ext(keys::kF1)}},
        {"kitty F3", "\x1b[R", {ext(keys::kF1 + 2)}},
        {"kitty F4", "\x1b[S", {ext(keys::kF1 + 3)}},
        {"newer kitty F3", "\x1b[13~", {ext(keys::kF1 + 2)}},
        {"kitty Ctrl+F3", "\x1b[13;5~", {ext(keys::kCtrlF1 + 2)}},
        {"kitty Shift+Tab", "\x1b[9;2u", {ext(keys::kShiftTab)}},
        {"kitty Alt+a", "\x1b[97;3u", {ext(30)}},
        {"kitty Alt+1", "\x1b[49;3u", {ext(keys::kAlt1)}},
        {"kitty Alt+-", "\x1b[45;3u", {ext(keys::kAltMinus)}},
        {"kitty letter", "\x1b[97u", {"a"}},
        {"kitty Shift+letter", "\x1b[97;2u", {"A"}},
        {"kitty Shift+letter with its alternate", "\x1b[97:65;2u", {"A"}},
        {"kitty e acute", "\x1b[233u", {ch(static_cast<char>(130))}},
        // Shift on a symbol: xterm's level 2 gives the shifted character as
        // the code, kitty its shifted alternate or the text typed; with Caps
        // Lock on, xterm's level 2 gives Ctrl with the capital's code.
        {"xterm level 2 Shift+` is ~", "\x1b[27;2;126~", {"~"}},
        {"xterm level 2 Shift+- is _", "\x1b[27;2;95~", {"_"}},
        {"xterm level 2 Shift+; is :", "\x1b[27;2;58~", {":"}},
        {"xterm level 2 Shift+letter", "\x1b[27;2;65~", {"A"}},
        {"xterm level 2 Shift+small letter", "\x1b[27;2;97~", {"A"}},
        {"xterm level 2 Shift+e acute", "\x1b[27;2;201~", {ch(static_cast<char>(144))}},
        {"xterm level 2 Ctrl+C, Caps Lock on", "\x1b[27;5;67~", {ch(3)}},
        {"xterm level 2 Ctrl+U, Caps Lock on", "\x1b[27;5;85~", {ch(21)}},
        {"xterm level 2 Ctrl+Shift+C", "\x1b[27;6;67~", {ch(3)}},
        {"xterm level 2 Alt+Shift+A", "\x1b[27;4;65~", {ext(30)}},
        {"kitty Shift+; alternate is :", "\x1b[59:58;2u", {":"}},
        {"kitty Shift+` alternate is ~", "\x1b[96:126;2u", {"~"}},
        {"kitty Shift+1 alternate, base layout too", "\x1b[49:33:49;2u", {"!"}},
        {"kitty Ctrl+Shift+C is Ctrl+C", "\x1b[99:67;6u", {ch(3)}},
        {"kitty Ctrl+C, Caps and Shift", "\x1b[99:67;70u", {ch(3)}},
        {"kitty report-all text, colon", "\x1b[59:58;2;58u", {":"}},
        {"kitty report-all text, no mods", "\x1b[92;;92u", {"\\"}},
        {"kitty report-all text, Caps Lock letter", "\x1b[99;65;67u", {"C"}},
        {"kitty report-all text, e acute", "\x1b[233;;233u", {ch(static_cast<char>(130))}},
        {"kitty report-all C:\\D typed", "\x1b[99:67;2;67u\x1b[59:58;2;58u\x1b[92;;92u\x1b[100:68;2;68u",
         {"C", ":", "\\", "D"}},
        {"kitty Ctrl+C with text is Ctrl+C", "\x1b[99;5;99u", {ch(3)}},
        {"kitty keypad Enter", "\x1b[57414u", {ch(13)}},
        {"kitty keypad 5", "\x1b[57404u", {"5"}},
        {"kitty keypad +", "\x1b[57413u", {"+"}},
        {"kitty keypad Left", "\x1b[57417u", {ext(keys::kLeft)}},
        {"kitty keypad Del", "\x1b[57426u", {ext(keys::kDel)}},
        {"Ctrl+Left, Num Lock on", "\x1b[1;133D", {ext(keys::kCtrlLeft)}},
        // Several keys in one read.
        {"paste", "ab\x1b[Ac", {"a", "b", ext(keys::kUp), "c"}},
        {"Esc Esc x is Esc then Alt+x", "\x1b\x1bx", {ch(27), ext(45)}},
        // UTF-8 typing.
        {"e acute", "\xc3\xa9", {ch(static_cast<char>(130))}},
        {"E acute", "\xc3\x89", {ch(static_cast<char>(144))}},
        {"u umlaut", "\xc3\xbc", {ch(static_cast<char>(129))}},
        {"one half", "\xc2\xbd", {ch(static_cast<char>(171))}},
        {"light shade", "\xe2\x96\x91", {ch(static_cast<char>(176))}},
        {"full block", "\xe2\x96\x88", {ch(static_cast<char>(219))}},
        {"house", "\xe2\x8c\x82", {ch(static_cast<char>(127))}},
        {"no-break space", "\xc2\xa0", {ch(static_cast<char>(255))}},
        // A character code page 437 lacks is refused, with the bell, by the
        // line editor.
        {"euro sign", "\xe2\x82\xac", {ext(keys::kUntypable)}},
        {"smiley picture (the glyph of a control code)", "\xe2\x98\xba", {ext(keys::kUntypable)}},
        {"emoji", "\xf0\x9f\x98\x80", {ext(keys::kUntypable)}},
        {"kitty text a character code page 437 lacks", "\x1b[8364;;8364u", {ext(keys::kUntypable)}},
    };
    return cases;
}

// Keys the program does not report, and sequences nobody asked for: each
// is dropped whole, so the "x" after it is the only key.
const std::vector<Case>& droppedCases() {
    static const std::vector<Case> cases{
        {"Ctrl+Up", "\x1b[1;5A", {}},
        {"Ctrl+Down", "\x1b[1;5B", {}},
        {"Alt+Up", "\x1b[1;3A", {}},
        {"Alt+Left", "\x1b[1;3D", {}},
        {"Alt+Up Esc prefix", "\x1b\x1b[A", {}},
        {"Ctrl+Del", "\x1b[3;5~", {}},
        {"Ctrl+Ins", "\x1b[2;5~", {}},
        {"keypad centre CSI E", "\x1b[E", {}},
        {"keypad centre SS3 E", "\x1bOE", {}},
        {"keypad centre Linux", "\x1b[G", {}},
        {"Alt+Backspace", "\x1b\x7f", {}},
        {"Alt+Tab", "\x1b\t", {}},
        {"Alt+Enter", "\x1b\r", {}},
        {"Alt+.", "\x1b.", {}},
        {"Alt+[ then a key", "\x1b[[x", {}},
        {"Alt+e acute", "\x1b\xc3\xa9", {}},
        {"unknown tilde key", "\x1b[99~", {}},
        {"bracketed paste start", "\x1b[200~", {}},
        {"device attributes reply", "\x1b[?1;2c", {}},
        {"mouse report", "\x1b[<0;10;5M", {}},
        {"cursor position report", "\x1b[12;40R", {}},
        {"too many parameters", "\x1b[1;2;3;4A", {}},
        {"intermediate byte", "\x1b[1 q", {}},
        {"modifyOtherKeys Ctrl+Tab", "\x1b[27;5;9~", {}},
        {"kitty Ctrl+Tab", "\x1b[9;5u", {}},
        {"kitty Alt+Esc", "\x1b[27;3u", {}},
        {"kitty Alt+Enter", "\x1b[13;3u", {}},
        {"kitty Pause alone", "\x1b[57362u", {}},
        {"kitty PrtSc alone", "\x1b[57361u", {}},
        {"kitty Ctrl+1", "\x1b[49;5u", {}},
        {"kitty Shift+1 (the layout decides)", "\x1b[49;2u", {}},
        {"kitty Shift+; (the layout decides)", "\x1b[59;2u", {}},
        {"xterm level 2 Shift+Space", "\x1b[27;2;32~", {}},
        {"xterm level 2 Shift with a control code", "\x1b[27;2;1~", {}},
        {"kitty text a control code", "\x1b[97;;1u", {}},
        {"kitty Caps Lock key", "\x1b[57358u", {}},
        {"kitty left Shift key", "\x1b[57441;2u", {}},
        {"kitty key released", "\x1b[99;5:3u", {}},
        {"kitty Ctrl+Up released", "\x1b[1;5:3A", {}},
        {"kitty flags answer", "\x1b[?1u", {}},
        {"kitty keypad centre", "\x1b[57427u", {}},
        {"a control code by its code", "\x1b[1u", {}},
        {"too many fields", "\x1b[97;1;97;1u", {}},
        {"row 1 cursor report", "\x1b[1R", {}},
        {"unknown SS3", "\x1bOz", {}},
        {"huge parameter", "\x1b[99999999999999999999~", {}},
        {"stray continuation byte", "\xa9", {}},
        {"invalid byte", "\xff", {}},
        {"overlong encoding", "\xe0\x81\x81", {}},
        {"a UTF-16 half in UTF-8", "\xed\xa0\x80", {}},
        {"past the last code point", "\xf4\x90\x80\x80", {}},
        // Longer than the decoder holds while it waits for the final byte:
        // however the reads cut it, its tail never comes out as typed keys.
        {"sequence of 83 bytes", "\x1b[" + [] {
             std::string params;
             for (int i = 0; i < 40; ++i) params += "1;";
             return params;
         }() + "A", {}},
        {"Up padded with 70 zeros", "\x1b[" + std::string(70, '0') + "A", {}},
    };
    return cases;
}

Keys decodeWhole(const std::string& bytes) { return KeyDecoder().feed(bytes); }

Keys decodeSplit(const std::string& bytes, std::size_t at, bool& heldAtSplit) {
    KeyDecoder decoder;
    Keys keys = decoder.feed(bytes.substr(0, at));
    heldAtSplit = decoder.holding();
    for (auto& k : decoder.feed(bytes.substr(at))) keys.push_back(k);
    return keys;
}

// A split inside one key's bytes leaves the decoder holding them, so that
// the terminal waits for the rest (and ends the wait in time).
TEST(KeyDecoder, CompleteSequencesWholeAndSplitAtEveryByte) {
    for (const Case& c : completeCases()) {
        EXPECT_EQ(decodeWhole(c.bytes), c.keys) << c.name;
        for (std::size_t at = 1; at < c.bytes.size(); ++at) {
            bool held = false;
            EXPECT_EQ(decodeSplit(c.bytes, at, held), c.keys) << c.name << " split at " << at;
            if (c.keys.size() == 1) {
                EXPECT_TRUE(held) << c.name << " split at " << at;
            }
        }
    }
}

// A character code page 437 has no form for is not lost: it is the
// untypable key, which the editor refuses with the bell, and the decoder
// keeps its bytes for the notes. Split anywhere, it is held until it is
// whole.
TEST(KeyDecoder, ACharacterWithoutACodePage437FormIsTheUntypableKey) {
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"euro sign", "\xe2\x82\xac"},
        {"superscript one", "\xc2\xb9"},
        {"smiley picture (a control code's glyph)", "\xe2\x98\xba"},
        {"emoji", "\xf0\x9f\x98\x80"},
    };
    const Keys expected{keys::untypable(), "x"};
    for (const auto& c : cases) {
        KeyDecoder whole;
        EXPECT_EQ(whole.feed(c.bytes + "x"), expected) << c.name;
        EXPECT_EQ(whole.takeUnmapped(), std::vector<std::string>{c.bytes}) << c.name;
        EXPECT_TRUE(whole.takeUnmapped().empty()) << c.name << ": taken once";
        for (std::size_t at = 1; at < c.bytes.size(); ++at) {
            bool held = false;
            EXPECT_EQ(decodeSplit(c.bytes + "x", at, held), expected) << c.name << " split at " << at;
            EXPECT_TRUE(held) << c.name << " split at " << at;
        }
    }
    KeyDecoder cp437(Charset::Cp437);
    EXPECT_EQ(cp437.feed("\xe2\x82\xac"), (Keys{"\xe2", "\x82", "\xac"})) << "code page 437 bytes are all characters";
}

// The character the notes name for the untypable key: as it came when it
// came as text, in UTF-8 when it came inside a key's sequence, whose escape
// and numbers are no text to show.
TEST(KeyDecoder, TheRefusedCharacterIsKeptAsTextForTheNotes) {
    const struct {
        const char* name;
        int codePage;
        Charset charset;
        std::string bytes;
        std::string kept;
    } cases[] = {
        {"437: UTF-8 De", 437, Charset::Utf8, "\xd0\x94", "\xd0\x94"},
        {"437: De as kitty's text", 437, Charset::Utf8, "\x1b[1076:1044;2;1044u", "\xd0\x94"},
        {"437: de by modifyOtherKeys", 437, Charset::Utf8, "\x1b[27;1;1076~", "\xd0\xb4"},
        {"850: a code page 437 terminal's alpha, its byte", 850, Charset::Cp437, "\xe0", "\xe0"},
        {"866: e acute in UTF-8", 866, Charset::Utf8, "\xc3\xa9", "\xc3\xa9"},
    };
    for (const auto& c : cases) {
        KeyDecoder decoder(c.charset, KeyDecoder::kEscapeWait, *CodePage::numbered(c.codePage));
        EXPECT_EQ(decoder.feed(c.bytes), Keys{keys::untypable()}) << c.name;
        EXPECT_EQ(decoder.takeUnmapped(), std::vector<std::string>{c.kept}) << c.name;
    }
}

// Until its last byte has come, a dropped sequence is held too (or, past
// what the decoder keeps, the rest of it is still being dropped).
TEST(KeyDecoder, UnknownSequencesAreDroppedWholeEvenWhenSplit) {
    for (const Case& c : droppedCases()) {
        const std::string bytes = c.bytes + "x";
        EXPECT_EQ(decodeWhole(bytes), Keys{"x"}) << c.name;
        for (std::size_t at = 1; at < c.bytes.size(); ++at) {
            bool held = false;
            EXPECT_EQ(decodeSplit(bytes, at, held), Keys{"x"}) << c.name << " split at " << at;
            EXPECT_TRUE(held) << c.name << " split at " << at;
        }
    }
}

// xterm's modifier parameter on every function key: 2 Shift, 3 Alt, 5 Ctrl;
// F1-F4 as CSI 1;m P-S, F5-F12 as CSI n;m ~.
TEST(KeyDecoder, FunctionKeysWithEveryModifier) {
    const std::vector<std::string> plain{"\x1bOP", "\x1bOQ", "\x1bOR", "\x1bOS", "\x1b[15~", "\x1b[17~",
                                         "\x1b[18~", "\x1b[19~", "\x1b[20~", "\x1b[21~", "\x1b[23~", "\x1b[24~"};
    const std::vector<std::string> withMod{"\x1b[1;%dP", "\x1b[1;%dQ", "\x1b[1;%dR", "\x1b[1;%dS",
                                           "\x1b[15;%d~", "\x1b[17;%d~", "\x1b[18;%d~", "\x1b[19;%d~",
                                           "\x1b[20;%d~", "\x1b[21;%d~", "\x1b[23;%d~", "\x1b[24;%d~"};
    struct Mod {
        int param;
        std::uint8_t first, eleventh;
    };
    const Mod mods[] = {{2, keys::kShiftF1, keys::kShiftF11},
                        {3, keys::kAltF1, keys::kAltF11},
                        {5, keys::kCtrlF1, keys::kCtrlF11}};
    for (int n = 0; n < 12; ++n) {
        const auto plainScan = static_cast<std::uint8_t>(n < 10 ? keys::kF1 + n : keys::kF11 + (n - 10));
        EXPECT_EQ(decodeWhole(plain[n]), Keys{ext(plainScan)}) << "F" << n + 1;
        for (const Mod& m : mods) {
            char buf[32];
            std::snprintf(buf, sizeof buf, withMod[n].c_str(), m.param);
            const auto scan = static_cast<std::uint8_t>(n < 10 ? m.first + n : m.eleventh + (n - 10));
            EXPECT_EQ(decodeWhole(buf), Keys{ext(scan)}) << "F" << n + 1 << " modifier " << m.param;
        }
    }
}

TEST(KeyDecoder, LoneEscIsToldFromASequenceByTheWait) {
    KeyDecoder decoder;
    EXPECT_TRUE(decoder.feed("\x1b").empty());
    EXPECT_TRUE(decoder.holding());
    EXPECT_EQ(decoder.waitLeft(), KeyDecoder::kEscapeWait);
    EXPECT_TRUE(decoder.elapse(KeyDecoder::kEscapeWait - milliseconds{1}).empty());
    EXPECT_EQ(decoder.waitLeft(), milliseconds{1});
    EXPECT_EQ(decoder.elapse(milliseconds{1}), Keys{ch(27)});
    EXPECT_FALSE(decoder.holding());
    EXPECT_LE(KeyDecoder::kEscapeWait, milliseconds{50});
}

TEST(KeyDecoder, BytesArrivingWithinTheWaitCompleteTheSequence) {
    KeyDecoder decoder;
    EXPECT_TRUE(decoder.feed("\x1b").empty());
    EXPECT_TRUE(decoder.elapse(milliseconds{30}).empty());
    EXPECT_TRUE(decoder.feed("[").empty());
    EXPECT_TRUE(decoder.elapse(milliseconds{30}).empty()) << "a new byte restarts the wait";
    EXPECT_EQ(decoder.feed("A"), Keys{ext(keys::kUp)});
}

TEST(KeyDecoder, WhatTheWaitEndsIsReadTheShortestWay) {
    struct Expiry {
        const char* name;
        std::string bytes;
        Keys keys;
    } const cases[] = {
        {"Esc then a letter later", "\x1b", {ch(27)}},
        {"Esc O is Alt+O", "\x1bO", {ext(24)}},
        {"Esc Esc is two Esc", "\x1b\x1b", {ch(27), ch(27)}},
        {"Esc [ is dropped", "\x1b[", {}},
        {"unfinished CSI is dropped", "\x1b[1;5", {}},
        {"Esc Esc [ is Esc, then dropped", "\x1b\x1b[", {ch(27)}},
        {"unfinished UTF-8 is dropped", "\xe2\x96", {}},
        {"a lone Latin-1 byte is no Esc", "\xe9", {}},
        {"a lone lead byte of four is no Esc", "\xf0", {}},
        {"Esc and a lead byte are dropped", "\x1b\xc3", {}},
        {"overlong sequence cut off is over", "\x1b[" + std::string(70, '1'), {}},
    };
    for (const Expiry& c : cases) {
        KeyDecoder decoder;
        EXPECT_TRUE(decoder.feed(c.bytes).empty()) << c.name;
        EXPECT_EQ(decoder.elapse(KeyDecoder::kEscapeWait), c.keys) << c.name;
        EXPECT_FALSE(decoder.holding()) << c.name;
        EXPECT_EQ(decoder.feed("a"), Keys{"a"}) << c.name << ": the next key is read afresh";
    }
}

TEST(KeyDecoder, EscFollowedByALetterAfterTheWaitIsTwoKeys) {
    KeyDecoder decoder;
    decoder.feed("\x1b");
    EXPECT_EQ(decoder.elapse(milliseconds{100}), Keys{ch(27)});
    EXPECT_EQ(decoder.feed("a"), Keys{"a"});
    EXPECT_TRUE(decoder.elapse(milliseconds{100}).empty()) << "nothing held, nothing to expire";
}

// Random input never yields anything but one-byte keys and 0-prefixed
// two-byte keys, and once the wait is over nothing is held.
TEST(KeyDecoder, RandomInputGivesOnlyWellFormedKeys) {
    std::mt19937 random(12345);
    const std::string alphabet = std::string("\x1b\x1b\x1b[[O;0123456789~^$ABCDHFPQRSabcdz\x7f\xc3\xa9\xe2\x96") +
                                 std::string(1, '\0');
    KeyDecoder decoder;
    for (int round = 0; round < 2000; ++round) {
        std::string bytes;
        const int n = static_cast<int>(random() % 12);
        for (int i = 0; i < n; ++i) bytes += alphabet[random() % alphabet.size()];
        Keys keys = decoder.feed(bytes);
        if (random() % 3 == 0) {
            for (auto& k : decoder.elapse(KeyDecoder::kEscapeWait)) keys.push_back(k);
            ASSERT_FALSE(decoder.holding()) << "round " << round;
        }
        for (const auto& k : keys) {
            ASSERT_TRUE(k.size() == 1 || (k.size() == 2 && k[0] == '\0')) << "round " << round;
        }
    }
}

// While the terminal's answers are awaited, a device control string is one
// of them and is dropped through its ESC \, even one too long to be held
// until its end: its rest, however the reads cut it, is no typed keys.
TEST(KeyDecoder, AnAnswersDeviceControlStringIsDroppedThroughItsEndHoweverCut) {
    const std::string answer = "\x1bP>|xterm(379)\x1b\\";
    const std::string overlong = "\x1bP" + std::string(600, 'z') + "\x1b\\";
    for (const std::string& dcs : {answer, overlong}) {
        const std::string bytes = dcs + "x";
        for (std::size_t at = 0; at < dcs.size(); ++at) {
            KeyDecoder decoder;
            decoder.awaitReplies(true);
            Keys keys = decoder.feed(bytes.substr(0, at));
            for (auto& k : decoder.feed(bytes.substr(at))) keys.push_back(k);
            EXPECT_EQ(keys, Keys{"x"}) << dcs.size() << " bytes split at " << at;
        }
    }
}

// While answers are awaited, a held start that can be one of them waits
// kAnswerWait (then it is read the shortest way, as any start); a key's
// start, and any start once no answer is awaited, waits the Esc wait.
TEST(KeyDecoder, WhatCanBeAnAnswerWaitsLongerWhileAnswersAreAwaited) {
    const milliseconds answerWait = KeyDecoder::kAnswerWait;
    const milliseconds escWait = KeyDecoder::kEscapeWait;
    const struct {
        const char* name;
        std::string held;
        bool awaited;
        milliseconds wait;
        Keys keys;  // once the wait is over
    } cases[] = {
        {"Esc", "\x1b", true, answerWait, {ch(27)}},
        {"Esc [", "\x1b[", true, answerWait, {}},
        {"DA1 cut", "\x1b[?6", true, answerWait, {}},
        {"DA2 cut", "\x1b[>41;37", true, answerWait, {}},
        {"kitty's flags cut", "\x1b[?", true, answerWait, {}},
        {"a device control string cut", "\x1bP>|kit", true, answerWait, {}},
        {"a key's start", "\x1b[1;5", true, escWait, {}},
        {"Esc O", "\x1bO", true, escWait, {ext(24)}},
        {"Esc Esc", "\x1b\x1b", true, escWait, {ch(27), ch(27)}},
        {"UTF-8 cut", "\xc3", true, escWait, {}},
        {"Esc, no answer awaited", "\x1b", false, escWait, {ch(27)}},
        {"DA1 cut, no answer awaited", "\x1b[?6", false, escWait, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KeyDecoder decoder;
        decoder.awaitReplies(c.awaited);
        EXPECT_TRUE(decoder.feed(c.held).empty());
        EXPECT_EQ(decoder.waitLeft(), c.wait);
        EXPECT_TRUE(decoder.elapse(c.wait - milliseconds{1}).empty());
        EXPECT_TRUE(decoder.holding()) << "not a millisecond before";
        EXPECT_EQ(decoder.elapse(milliseconds{1}), c.keys);
        EXPECT_FALSE(decoder.holding());
    }
    KeyDecoder decoder;
    decoder.awaitReplies(true);
    EXPECT_TRUE(decoder.feed("\x1b[?6").empty());
    EXPECT_TRUE(decoder.elapse(answerWait - milliseconds{1}).empty());
    EXPECT_TRUE(decoder.feed("2;c").empty()) << "the rest makes one answer, no keys";
    const auto replies = decoder.takeReplies();
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].kind, keyseq::TerminalReply::Kind::PrimaryAttributes);
}

// On a code page 437 terminal a byte 128-255 is that code at once: no wait
// for the rest of a UTF-8 character, and Alt with it is dropped.
TEST(KeyDecoder, CodePage437BytesAreTheirCodes) {
    KeyDecoder decoder(Charset::Cp437);
    EXPECT_EQ(decoder.feed("a\x82\xE9\xFFz"), (Keys{"a", "\x82", "\xE9", "\xFF", "z"}));
    EXPECT_FALSE(decoder.holding());
    EXPECT_EQ(decoder.feed("\x1b\x82x"), Keys{"x"});
    EXPECT_EQ(decoder.feed("\x1b[D"), Keys{ext(75)}) << "sequences as on any terminal";
    EXPECT_EQ(KeyDecoder().feed("\xC3\xA9"), Keys{"\x82"}) << "and UTF-8 as before";
}

// With the answers in another code page, a typed character is its code
// there, by whichever form it came, and one that code page lacks is the
// untypable key; what is no character stays as it was.
TEST(KeyDecoder, TypedCharactersTakeTheirCodesInTheCodePageOfTheAnswers) {
    const struct {
        const char* name;
        int codePage;
        Charset charset;
        std::string bytes;
        Keys keys;
    } cases[] = {
        {"850: e acute where 437 has it", 850, Charset::Utf8, "\xc3\xa9", {"\x82"}},
        {"850: O stroke, which 437 lacks", 850, Charset::Utf8, "\xc3\x98", {"\x9d"}},
        {"850: alpha, which it lacks", 850, Charset::Utf8, "\xce\xb1", {ext(keys::kUntypable)}},
        {"852: l stroke", 852, Charset::Utf8, "\xc5\x82", {"\x88"}},
        {"866: De, kitty's text", 866, Charset::Utf8, "\x1b[1076:1044;2;1044u", {"\x84"}},
        {"866: de, modifyOtherKeys", 866, Charset::Utf8, "\x1b[27;1;1076~", {"\xa4"}},
        {"866: e acute, which it lacks", 866, Charset::Utf8, "\xc3\xa9", {ext(keys::kUntypable)}},
        {"858: euro", 858, Charset::Utf8, "\xe2\x82\xac", {"\xd5"}},
        {"850: a code page 437 terminal's yen", 850, Charset::Cp437, "\x9d", {"\xbe"}},
        {"850: a code page 437 terminal's alpha", 850, Charset::Cp437, "\xe0", {ext(keys::kUntypable)}},
        {"866: ASCII and keys as ever", 866, Charset::Utf8, "a\x1b[D\r", {"a", ext(keys::kLeft), "\r"}},
        {"866: Alt with a character dropped", 866, Charset::Utf8, "\x1b\xd0\x94x", {"x"}},
    };
    for (const auto& c : cases) {
        const std::optional<CodePage> page = CodePage::numbered(c.codePage);
        ASSERT_TRUE(page) << c.codePage;
        KeyDecoder decoder(c.charset, KeyDecoder::kEscapeWait, *page);
        EXPECT_EQ(decoder.feed(c.bytes), c.keys) << c.name;
        EXPECT_FALSE(decoder.holding()) << c.name;
    }
}

}  // namespace
}  // namespace meridox
