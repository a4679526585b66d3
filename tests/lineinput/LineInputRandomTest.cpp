// Random editing sessions: after every key the screen must show exactly the
// edit line from its start cell, blanks where a longer line used to reach,
// and the cursor on the edit position's cell in the mode's shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "console/KeyCodes.h"
#include "lineinput/LineAnswer.h"
#include "lineinput/LineEditor.h"
#include "lineinput/LineInput.h"
#include "support/KeyNames.h"
#include "support/ScriptedHost.h"

namespace meridox {
namespace {

using test::ScriptedHost;

constexpr std::size_t kPrintables = 15;  // the first keys of the pool

// Enter and Ctrl+C are left out because either one would end readLine before the session's last
// key.
std::vector<std::string> keyPool() {
    std::vector<std::string> pool;
    for (char ch : std::string("abcXYZ019 ,\"-.")) pool.emplace_back(1, ch);
    for (char code : {keys::kBackspace, keys::kTab, keys::kCtrlEnter}) pool.emplace_back(1, code);
    for (char key : std::string_view("ABEFKRT\\]")) pool.push_back(test::ctrl(key));
    // Left and Right stand twice, so a draw from the whole pool picks each of them twice as often
    // as Home or End, and more of the editing happens inside the line.
    for (std::uint8_t scan : {keys::kDel, keys::kLeft, keys::kLeft, keys::kRight, keys::kRight, keys::kHome,
                              keys::kEnd, keys::kCtrlLeft, keys::kCtrlRight, keys::kCtrlEnd, keys::kIns,
                              keys::kUp, keys::kF1}) {
        pool.push_back(keys::extended(scan));
    }
    return pool;
}

// The expected state after a number of keys. Each step copies the last state and changes the copy,
// so the whole history can be compared once readLine has returned.
struct Model {
    LineEditor editor;
    std::size_t widest = 0;  // the longest the line has been
};

void expectShows(const test::Frame& frame, const Model& model, int startRow, int startCol, int step) {
    const std::string& line = model.editor.line();
    const std::size_t off = static_cast<std::size_t>(startCol - 1);
    // Runs to widest and not to the line's length, so cells that a deletion emptied are checked
    // for blanks. With startCol 79, off is 78 and byte 2 falls at 80: next row, column 1.
    for (std::size_t k = 0; k < model.widest; ++k) {
        const int r = startRow + static_cast<int>((off + k) / kCols);
        const int c = static_cast<int>((off + k) % kCols) + 1;
        const char want = k < line.size() ? line[k] : ' ';
        // A fatal assertion leaves only this helper, so the caller has to check for failures
        // itself.
        ASSERT_EQ(static_cast<char>(frame.cells.at(r, c).glyph), want) << "step " << step << " byte " << k;
    }
    const std::size_t at = off + model.editor.position();
    EXPECT_EQ(frame.cursor.row, startRow + static_cast<int>(at / kCols)) << "step " << step;
    EXPECT_EQ(frame.cursor.col, static_cast<int>(at % kCols) + 1) << "step " << step;
    EXPECT_EQ(frame.cursor.shape, model.editor.insertMode() ? CursorShape::Block : CursorShape::Underline)
        << "step " << step;
}

TEST(LineInputRandom, ScreenFollowsTheEditLineAfterEveryKey) {
    const std::vector<std::string> pool = keyPool();
    std::mt19937 random(20260401);
    for (int session = 0; session < 150; ++session) {
        // The last start is row 19, column 80: 79 + 255 = 334 puts the end position 4 rows down,
        // on row 23.
        const int startRow = 1 + static_cast<int>(random() % 19);  // no scrolling: at most 5 rows
        const int startCol = 1 + static_cast<int>(random() % 80);
        ScriptedHost host;
        TextConsole console(host);
        console.moveCursor(startRow, startCol);
        // Some sessions mostly type, so that lines reach five rows and the
        // 255-byte limit; others mostly edit.
        const unsigned typingPercent = 30 + random() % 66;
        // states[i] is the line after i keys; the first entry is the empty line seen at the first
        // wait, before a key arrives.
        std::vector<Model> states(1);
        for (int step = 0; step < 400; ++step) {
            const bool typing = random() % 100 < typingPercent;
            const std::string& key = pool[random() % (typing ? kPrintables : pool.size())];
            host.key(key).later();
            Model next = states.back();
            const EditKey action = classifyKey(key);
            if (action == EditKey::Type) {
                next.editor.typeBytes(key);
            } else {
                next.editor.apply(action);
            }
            next.widest = std::max(next.widest, next.editor.line().size());
            states.push_back(next);
        }
        // The z answers the second request that follows when the random line is not a single item;
        // otherwise it is not needed.
        host.enter().later().type("z").enter();
        const std::string answer = LineInput(console).readLine("");
        const auto& frames = host.waitFrames();
        // A redo adds waits after the session's own, so there may be more frames than states.
        ASSERT_GE(frames.size(), states.size()) << "session " << session;
        for (std::size_t i = 0; i < states.size(); ++i) {
            expectShows(frames[i], states[i], startRow, startCol, static_cast<int>(i));
            if (::testing::Test::HasFailure()) FAIL() << "session " << session << " at " << startRow << "," << startCol;
        }
        const LineAnswer derived = deriveAnswer(states.back().editor.line());
        EXPECT_EQ(answer, derived.singleItem ? derived.text : "z") << "session " << session;
    }
}

}  // namespace
}  // namespace meridox
