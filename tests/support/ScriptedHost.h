#pragma once
// A console host for tests: it feeds a script of key codes, keeps the cells
// it was last shown, and counts bells. When the program waits for a key the
// script does not have, it throws ScriptExhausted so the test fails at once
// instead of hanging.
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/ConsoleHost.h"

namespace meridox::test {

struct ScriptExhausted : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What the host was showing at one moment.
struct Frame {
    ScreenCells cells;
    CursorView cursor;
};

class ScriptedHost : public ConsoleHost {
public:
    // Keys typed ahead: all of them are waiting at once.
    ScriptedHost& type(std::string_view keys);          // one key per byte
    ScriptedHost& key(const std::string& code);          // one key (e.g. keys::extended(..))
    ScriptedHost& keys(std::initializer_list<std::string> codes);
    // The keys after this mark are typed only once the program waits for a
    // key: they are not in the type-ahead before that.
    ScriptedHost& later();
    // Enter as a key.
    ScriptedHost& enter();
    // Types text and Enter, then marks the rest as typed later.
    ScriptedHost& line(std::string_view text);

    void present(const ScreenCells& cells, const CursorView& cursor) override;
    std::string pollKey() override;
    std::string waitKey() override;
    void bell() override { ++bells_; }
    void discardTypeAhead() override;
    void pause(std::chrono::milliseconds) override { ++pauses_; }
    bool stdioIsConsole() const override { return stdioIsConsole_; }

    void setStdioIsConsole(bool value) { stdioIsConsole_ = value; }

    int bells() const { return bells_; }
    int pauses() const { return pauses_; }
    int waits() const { return static_cast<int>(waitFrames_.size()); }
    std::size_t keysLeft() const;
    int keysDiscarded() const { return discarded_; }

    // The screen as last presented.
    const ScreenCells& cells() const { return cells_; }
    const CursorView& cursor() const { return cursor_; }
    // The screen as it was shown at each wait for a key, in order.
    const std::vector<Frame>& waitFrames() const { return waitFrames_; }

    // Glyph bytes of a row, or of part of it.
    std::string row(int row) const;
    std::string text(int row, int col, int length) const;
    std::uint8_t attr(int row, int col) const { return cells_.at(row, col).attr; }
    // A readable dump of the screen, for failure messages.
    std::string dump() const;

private:
    struct Item {
        std::string key;
        bool later = false;  // a mark: time passes here
    };
    std::deque<Item> script_;
    ScreenCells cells_;
    CursorView cursor_;
    std::vector<Frame> waitFrames_;
    int bells_ = 0;
    int pauses_ = 0;
    int discarded_ = 0;
    bool stdioIsConsole_ = true;
};

// Cell helpers usable on any ScreenCells.
std::string rowText(const ScreenCells& cells, int row);
std::string dumpScreen(const ScreenCells& cells);

}  // namespace meridox::test
