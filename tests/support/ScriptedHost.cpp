/*
 * Stands in for the console with a queue of keys and marks, and keeps a copy of the last screen
 * presented. The scripting methods append to the back of the queue, while pollKey, waitKey and
 * discardTypeAhead take from its front. A mark at the front hides the keys behind it from pollKey
 * and discardTypeAhead; waitKey alone removes it.
 */
#include "support/ScriptedHost.h"

#include "console/KeyCodes.h"

namespace meridox::test {

ScriptedHost& ScriptedHost::type(std::string_view keys) {
    for (char ch : keys) script_.push_back(Item{std::string(1, ch)});
    return *this;
}

ScriptedHost& ScriptedHost::key(const std::string& code) {
    script_.push_back(Item{code});
    return *this;
}

ScriptedHost& ScriptedHost::keys(std::initializer_list<std::string> codes) {
    for (const auto& code : codes) key(code);
    return *this;
}

ScriptedHost& ScriptedHost::later() {
    // A mark carries an empty key and is told apart by its flag, so it is not counted as a key by
    // keysLeft.
    script_.push_back(Item{std::string(), true});
    return *this;
}

ScriptedHost& ScriptedHost::enter() { return key(std::string(1, keys::kEnter)); }

ScriptedHost& ScriptedHost::line(std::string_view text) { return type(text).enter().later(); }

void ScriptedHost::present(const ScreenCells& cells, const CursorView& cursor) {
    cells_ = cells;
    cursor_ = cursor;
}

std::string ScriptedHost::pollKey() {
    // An empty string means no key is waiting. The mark is left in place, so polling again and
    // again never reaches the keys after it.
    if (script_.empty() || script_.front().later) return std::string();
    std::string key = std::move(script_.front().key);
    script_.pop_front();
    return key;
}

std::string ScriptedHost::waitKey() {
    // Recorded before the script is looked at, so the wait that throws is counted too and the
    // number in the message starts at 1.
    waitFrames_.push_back(Frame{cells_, cursor_});
    while (!script_.empty() && script_.front().later) script_.pop_front();
    if (script_.empty()) {
        throw ScriptExhausted("scripted host: the program waits for a key (wait " +
                              std::to_string(waitFrames_.size()) +
                              ") but the script has none left; screen:\n" + dump());
    }
    return pollKey();
}

void ScriptedHost::discardTypeAhead() {
    // With a, b, a mark and c queued, a and b are dropped and counted, and c stays for the next
    // waitKey.
    while (!script_.empty() && !script_.front().later) {
        script_.pop_front();
        ++discarded_;
    }
}

std::size_t ScriptedHost::keysLeft() const {
    std::size_t n = 0;
    for (const auto& item : script_) n += item.later ? 0 : 1;
    return n;
}

std::string ScriptedHost::row(int r) const { return rowText(cells_, r); }

std::string ScriptedHost::text(int r, int col, int length) const {
    // Columns count from 1, so column 1 is offset 0. A length past the row's end is cut short by
    // substr.
    return row(r).substr(static_cast<std::size_t>(col - 1), static_cast<std::size_t>(length));
}

std::string ScriptedHost::dump() const { return dumpScreen(cells_); }

std::string rowText(const ScreenCells& cells, int r) {
    std::string out;
    for (int c = 1; c <= kCols; ++c) out += static_cast<char>(cells.at(r, c).glyph);
    return out;
}

std::string dumpScreen(const ScreenCells& cells) {
    std::string out;
    for (int r = 1; r <= kRows; ++r) {
        std::string line = rowText(cells, r);
        for (char& ch : line) {
            const auto b = static_cast<unsigned char>(ch);
            // Each cell stays one character wide, so the columns of the dump line up with the
            // screen's.
            if (b < 32 || b > 126) ch = b == 0 ? ' ' : '#';
        }
        if (r < 10) out += ' ';
        out += std::to_string(r);
        out += '|';
        out += line;
        out += "|\n";
    }
    return out;
}

}  // namespace meridox::test
