// Each real terminal as the VT console meets it: its recorded answers to
// the keyboard query set the mode it was recorded in (kitty's flags, xterm's
// modifyOtherKeys level 1, nothing for pterm and urxvt), and then every key
// recorded in that mode, sent as the terminal sent it, is the key the
// console gives; the way out gives the mode back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keys/RecordedKeys.h"
#include "terminal/FakeLink.h"
#include "terminal/KeyboardModes.h"
#include "terminal/Renderer.h"
#include "terminal/VtConsole.h"

namespace meridox {
namespace {

using std::chrono::milliseconds;
using test::recorded::Recording;
using test::recorded::Row;
using Keys = std::vector<std::string>;

struct Mode {
    std::string_view push;
    std::string_view pop;
};

// What the program sets in each terminal the recording was made in, and
// what gives it back (xterm answered level 0, and gets level 0 again).
Mode modeOf(const Recording& recording) {
    if (recording.terminal == test::recorded::kKittyFlags1.terminal) {
        return {KeyboardModes::kKittyPush, KeyboardModes::kKittyPop};
    }
    if (recording.terminal == test::recorded::kXtermLevel1.terminal) {
        return {KeyboardModes::kModifyOtherKeys, "\x1b[>4;0m"};
    }
    return {"", ""};
}

bool sameRecording(const Recording& a, const Recording& b) { return a.terminal == b.terminal && a.mode == b.mode; }

// The keys the console gives for what the terminal sent, once longer than
// the Esc wait has passed.
Keys keysFor(VtConsole& console, test::FakeLink& link, const std::string& bytes) {
    link.send(bytes);
    console.pause(milliseconds{100});
    Keys keys;
    for (std::string key = console.pollKey(); !key.empty(); key = console.pollKey()) keys.push_back(key);
    return keys;
}

TEST(RecordedKeysConsole, EachTerminalsAnswerSetsItsModeAndItsKeysAreRead) {
    ScreenCells cells;
    for (const test::recorded::Answer& answer : test::recorded::answers()) {
        SCOPED_TRACE(answer.terminal);
        const Mode mode = modeOf(answer.recording);
        test::FakeLink link;
        std::size_t replayed = 0;
        {
            VtConsole console(link, Charset::Utf8);
            console.present(cells, CursorView{});
            link.output();
            EXPECT_EQ(keysFor(console, link, answer.bytes), Keys{}) << "answers are no keys";
            EXPECT_EQ(link.output(), mode.push);
            for (const Row& row : test::recorded::rows()) {
                if (!sameRecording(row.in, answer.recording) || row.bytes.empty()) continue;
                SCOPED_TRACE(row.pressed);
                EXPECT_EQ(keysFor(console, link, row.bytes), row.keys);
                ++replayed;
            }
            EXPECT_EQ(link.unread(), 0u);
        }
        EXPECT_GT(replayed, 0u) << "the recording the answer names has rows";
        EXPECT_EQ(link.output(), std::string(mode.pop) + Renderer::restoreSequence(CursorView{}));
    }
}

}  // namespace
}  // namespace meridox
