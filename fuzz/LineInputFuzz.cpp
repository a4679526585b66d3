// Random key codes through LineInput::readLine. Input layout: a flags byte
// (bits 0-1: when keys arrive; bits 2-7: a seed for that), the start row and
// column, the prompt length, then the keys: any byte but 0 is a one-byte key,
// 0 and the byte after it an extended key (0 0 is Ctrl+Break).
//
// Checked: every call ends, with Enter or with BreakRequested right after a
// break key and with nothing else thrown; an answer has at most 255 bytes,
// all of them typed keys or blanks; the cursor stays on the screen and never
// waits past column 80.
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "FuzzCheck.h"
#include "console/ConsoleHost.h"
#include "console/KeyCodes.h"
#include "lineinput/LineInput.h"
#include "dos/RunError.h"
#include "console/TextConsole.h"

namespace {

using meridox::CursorShape;
using meridox::CursorView;

bool isBreakKey(const std::string& key) {
    return meridox::keys::isCtrlBreak(key) || key == std::string(1, meridox::keys::kCtrlC);
}

// A console host playing the keys. A key marked `later` is typed only once
// the editor waits; keys not marked are already in the type-ahead when the
// one before them is taken. Once the keys run out it answers waits with
// Enter, which must end any call within two presses (one for the line, one
// for the empty line after a "Redo from start").
class FuzzHost : public meridox::ConsoleHost {
public:
    struct Key {
        std::string code;
        bool later = false;
    };

    explicit FuzzHost(std::deque<Key> keys) : keys_(std::move(keys)) {}

    bool keysLeft() const { return !keys_.empty(); }

    void startCall() {
        typed_.reset();
        typed_.set(' ');
        breakTaken_ = false;
        enterTaken_ = false;
        extraEnters_ = 0;
    }
    bool breakTaken() const { return breakTaken_; }
    bool lastWasEnter() const { return enterTaken_; }
    bool wasTyped(unsigned char byte) const { return typed_.test(byte); }

    void present(const meridox::ScreenCells&, const CursorView& cursor) override {
        FUZZ_CHECK(cursor.row >= 1 && cursor.row <= meridox::kRows, "cursor row within 1-25");
        FUZZ_CHECK(cursor.col >= 1 && cursor.col <= meridox::kCols + 1, "cursor column within 1-81");
        if (cursor.shape != CursorShape::Hidden) {
            FUZZ_CHECK(cursor.col <= meridox::kCols, "the cursor never waits past column 80");
        }
    }

    std::string pollKey() override {
        if (keys_.empty() || keys_.front().later) return std::string();
        return take();
    }

    std::string waitKey() override {
        if (keys_.empty()) {
            FUZZ_CHECK(++extraEnters_ <= 2, "readLine ends within two Enter presses");
            keys_.push_back(Key{std::string(1, meridox::keys::kEnter)});
        }
        keys_.front().later = false;
        return take();
    }

    void bell() override {}
    void discardTypeAhead() override {
        while (!keys_.empty() && !keys_.front().later) keys_.pop_front();
    }
    void pause(std::chrono::milliseconds) override {}
    bool stdioIsConsole() const override { return true; }

private:
    std::string take() {
        FUZZ_CHECK(!breakTaken_, "no key is read after a break");
        std::string key = std::move(keys_.front().code);
        keys_.pop_front();
        if (key.size() == 1) typed_.set(static_cast<unsigned char>(key[0]));
        breakTaken_ = isBreakKey(key);
        enterTaken_ = key == std::string(1, meridox::keys::kEnter);
        return key;
    }

    std::deque<Key> keys_;
    std::bitset<256> typed_;
    bool breakTaken_ = false;
    bool enterTaken_ = false;
    int extraEnters_ = 0;
};

// Whether the key at index i arrives only once the editor waits.
bool arrivesLater(unsigned flags, std::size_t i, const std::string& previous) {
    const unsigned seed = flags >> 2;
    switch (flags & 3) {
        case 0: return false;                                   // all typed ahead
        case 1: return true;                                    // one at a time
        case 2: return previous == "\r" || previous == "\x03";  // one line at a time
        default: return (i * 7 + seed) % 5 == 0;                // in bursts
    }
}

std::deque<FuzzHost::Key> parseKeys(const std::uint8_t* data, std::size_t size, unsigned flags) {
    std::deque<FuzzHost::Key> keys;
    std::string previous;
    for (std::size_t i = 0; i < size; ++i) {
        std::string code(1, static_cast<char>(data[i]));
        if (data[i] == 0) {
            if (i + 1 == size) break;
            code += static_cast<char>(data[++i]);
        }
        keys.push_back(FuzzHost::Key{code, arrivesLater(flags, keys.size(), previous)});
        previous = code;
    }
    return keys;
}

void checkAnswer(const FuzzHost& host, const std::string& answer) {
    FUZZ_CHECK(host.lastWasEnter(), "readLine returns right after Enter");
    FUZZ_CHECK(answer.size() <= 255, "an answer has at most 255 bytes");
    for (char ch : answer) {
        FUZZ_CHECK(host.wasTyped(static_cast<unsigned char>(ch)), "an answer holds only typed bytes and blanks");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    const unsigned flags = data[0];
    const int row = 1 + data[1] % meridox::kRows;
    const int col = 1 + data[2] % meridox::kCols;
    const std::string prompt(data[3] % 100, '>');

    FuzzHost host(parseKeys(data + 4, size - 4, flags));
    meridox::TextConsole console(host);
    console.moveCursor(row, col);
    meridox::LineInput input(console);
    while (host.keysLeft()) {
        host.startCall();
        try {
            checkAnswer(host, input.readLine(prompt));
        } catch (const meridox::BreakRequested&) {
            FUZZ_CHECK(host.breakTaken(), "BreakRequested follows a break key");
        } catch (...) {
            FUZZ_CHECK(false, "readLine throws nothing but BreakRequested");
        }
        FUZZ_CHECK(console.cursorRow() >= 1 && console.cursorRow() <= meridox::kRows, "cursor row after a call");
        FUZZ_CHECK(console.cursorCol() >= 1 && console.cursorCol() <= meridox::kCols + 1, "cursor column after a call");
    }
    return 0;
}
