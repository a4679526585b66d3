// The keyboard query's answers: found among typed keys by the decoder, and
// what each terminal is then asked for and given back.
#include "terminal/KeyboardModes.h"

#include <gtest/gtest.h>

#include "console/KeyCodes.h"
#include "keys/KeyDecoder.h"

namespace meridox {
namespace {

using Keys = std::vector<std::string>;

// The bytes the modes push once every answer in `answers` has been read.
std::string pushedFor(const std::string& answers) {
    KeyDecoder decoder;
    // Set before feeding, so that the decoder sets the answers aside as replies instead of reading
    // them as keys.
    decoder.awaitReplies(true);
    const Keys keys = decoder.feed(answers);
    EXPECT_EQ(keys, Keys{}) << "answers are no keys";
    KeyboardModes modes;
    modes.asked();
    std::string pushed;
    for (const auto& reply : decoder.takeReplies()) pushed += modes.take(reply);
    // The wait ends with the DA1 answer (CSI ? ... c), so this helper suits only input that
    // contains one.
    EXPECT_FALSE(modes.awaiting());
    // What take() handed out reply by reply must add up to what the modes report as pushed; a push
    // sent twice or left out shows here.
    EXPECT_EQ(modes.pushBytes(), pushed);
    return pushed;
}

TEST(KeyboardModes, WhatEachTerminalIsAskedFor) {
    // The answers stand in the order they arrive, with DA1 closing the wait. Where a terminal
    // reports its modifyOtherKeys level (CSI > 4 ; n m), the pop sets that same level again: an
    // answer of level 2 pops "\x1b[>4;2m". Where it reports none, as in the tmux row, the pop is
    // the plain reset.
    const struct {
        const char* what;
        std::string answers;
        std::string_view push;
        std::string_view pop;
    } cases[] = {
        {"kitty", "\x1b[?0u\x1b[>1;4000;29c\x1b[?62;c", KeyboardModes::kKittyPush, KeyboardModes::kKittyPop},
        {"kitty left with flags pushed", "\x1b[?1u\x1b[>1;4000;29c\x1b[?62;c", KeyboardModes::kKittyPush,
         KeyboardModes::kKittyPop},
        {"xterm", "\x1b[>41;379;0c\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c", KeyboardModes::kModifyOtherKeys,
         KeyboardModes::kModifyOtherKeysReset},
        {"tmux", "\x1b[>84;0;0c\x1b[?1;2c", KeyboardModes::kModifyOtherKeys, KeyboardModes::kModifyOtherKeysReset},
        {"mintty: its level answered", "\x1b[>4;0m\x1b[>77;30600;0c\x1b[?1;2;6;22c", KeyboardModes::kModifyOtherKeys,
         "\x1b[>4;0m"},
        {"WezTerm: its level answered", "\x1b[>4;0m\x1b[>1;277;0c\x1b[?65;4;6;18;22c", KeyboardModes::kModifyOtherKeys,
         "\x1b[>4;0m"},
        {"xterm left at level 1: given back at 1", "\x1b[>4;1m\x1b[>41;379;0c\x1b[?64;1;2c",
         KeyboardModes::kModifyOtherKeys, "\x1b[>4;1m"},
        {"xterm at level 2: set to 1, given back at 2", "\x1b[>4;2m\x1b[>41;379;0c\x1b[?64;1;2c",
         KeyboardModes::kModifyOtherKeys, "\x1b[>4;2m"},
        {"a level left out is 0", "\x1b[>4m\x1b[>0;10;1c\x1b[?1;2c", KeyboardModes::kModifyOtherKeys, "\x1b[>4;0m"},
        {"another option's answer: nothing", "\x1b[>1;2m\x1b[>0;10;1c\x1b[?1;2c", "", ""},
        {"kitty answering the level too: kitty's protocol", "\x1b[?0u\x1b[>4;0m\x1b[>1;4000;29c\x1b[?62;c",
         KeyboardModes::kKittyPush, KeyboardModes::kKittyPop},
        {"a level answer after DA1 is too late", "\x1b[?1;2c\x1b[>4;0m", "", ""},
        {"VTE (DA2 65)", "\x1b[>65;6800;1c\x1b[?65;1;9c", "", ""},
        {"DA1 only", "\x1b[?1;2c", "", ""},
        {"a flags answer after DA1 is too late", "\x1b[?1;2c\x1b[?0u", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pushedFor(c.answers), c.push) << c.what;
        // pushedFor() keeps its modes to itself, so the answers are played once more to ask for
        // the pop.
        KeyDecoder decoder;
        KeyboardModes modes;
        modes.asked();
        decoder.feed(c.answers);
        for (const auto& reply : decoder.takeReplies()) modes.take(reply);
        EXPECT_EQ(modes.popBytes(), c.pop) << c.what;
    }
    // Asked but never answered: the wait stays open, and there is nothing to push and so nothing
    // to give back.
    KeyboardModes never;
    never.asked();
    EXPECT_TRUE(never.awaiting()) << "no DA1: still legacy, nothing pushed";
    EXPECT_EQ(never.pushBytes(), "");
    EXPECT_EQ(never.popBytes(), "");
}

// Keys typed before and between the answers keep their order; a device
// control string is an answer while one is awaited, and Alt+Shift+P after.
TEST(KeyboardModes, AnswersAmongKeysAndDeviceControlStrings) {
    KeyDecoder decoder;
    decoder.awaitReplies(true);
    EXPECT_EQ(decoder.feed("a\x1b[?0ub\x1bP>|kitty(0.26.5)\x1b\\c\x1b[?62;c"), (Keys{"a", "b", "c"}));
    // The flags answer and DA1 are the two replies. The device control string is swallowed without
    // becoming a reply or keys.
    EXPECT_EQ(decoder.takeReplies().size(), 2u);
    // The string is cut in mid-answer. Its first half must not leak out as keys, and holding()
    // tells that more is needed.
    EXPECT_EQ(decoder.feed("\x1bP1$r"), Keys{}) << "held until its end";
    EXPECT_TRUE(decoder.holding());
    EXPECT_EQ(decoder.feed("0m\x1b\\x"), Keys{"x"});
    decoder.awaitReplies(false);
    // With no answer awaited, ESC P is complete as it stands and comes out at once instead of
    // being held as the start of a string.
    EXPECT_EQ(decoder.feed("\x1bP"), Keys{keys::extended(keys::altLetterScan('P'))});
}

}  // namespace
}  // namespace meridox
