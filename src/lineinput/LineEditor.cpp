/*
 * Translates key codes into edit actions and carries them out on one line held as bytes.
 * classifyKey comes first: an extended key goes by its scan code, a single byte by the control
 * table or as text. The caller then gives text to typeBytes and editing actions to apply, which
 * share the line, the edit position and the insert flag. The position stays between 0 and the
 * line's size, as the string calls here require. A mere move reports no changed byte, so the
 * caller reads the position separately.
 */
#include "lineinput/LineEditor.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "console/KeyCodes.h"

namespace meridox {
namespace {

// The effect of each control code 0-31 typed as a character.
constexpr std::array<EditKey, 32> kControlCodes{{
    EditKey::None,        // 0 (never a key on its own)
    EditKey::Type,        // Ctrl+A
    EditKey::WordLeft,    // Ctrl+B
    EditKey::Break,       // Ctrl+C
    EditKey::Type,        // Ctrl+D
    EditKey::EraseToEnd,  // Ctrl+E
    EditKey::WordRight,   // Ctrl+F
    EditKey::Bell,        // Ctrl+G
    EditKey::Backspace,   // Backspace, Ctrl+H
    EditKey::Tab,         // Tab, Ctrl+I
    EditKey::CtrlEnter,   // Ctrl+Enter, Ctrl+J
    EditKey::Home,        // Ctrl+K
    EditKey::Bell,        // Ctrl+L
    EditKey::Enter,       // Enter, Ctrl+M
    EditKey::Type,        // Ctrl+N
    EditKey::Type,        // Ctrl+O
    EditKey::Type,        // Ctrl+P
    EditKey::Type,        // Ctrl+Q
    EditKey::ToggleMode,  // Ctrl+R
    EditKey::Type,        // Ctrl+S
    EditKey::None,        // Ctrl+T: there is no function-key line to switch
    EditKey::EraseLine,   // Ctrl+U
    EditKey::Type,        // Ctrl+V
    EditKey::Type,        // Ctrl+W
    EditKey::Type,        // Ctrl+X
    EditKey::Type,        // Ctrl+Y
    EditKey::Type,        // Ctrl+Z
    EditKey::EraseLine,   // Esc
    EditKey::Right,       // Ctrl+backslash
    EditKey::Left,        // Ctrl+]
    EditKey::Bell,        // Ctrl+^
    EditKey::Bell,        // Ctrl+_
}};

bool inRange(std::uint8_t scan, std::uint8_t low, std::uint8_t high) { return scan >= low && scan <= high; }

// Alt plus a letter: a scan code within one of the keyboard's letter rows.
bool isAltLetter(std::uint8_t scan) {
    // Both ends count: a row of ten letters whose first code is 16 would cover 16 to 25.
    return std::any_of(std::begin(keys::kLetterRows), std::end(keys::kLetterRows), [scan](const keys::LetterRow& row) {
        return inRange(scan, row.firstScan, static_cast<std::uint8_t>(row.firstScan + row.letters.size() - 1));
    });
}

// The first range ends nine codes past kAltF1, so it takes in ten Alt codes and whatever lies
// between its ends.
bool isModifiedFunctionKey(std::uint8_t scan) {
    return inRange(scan, keys::kShiftF1, keys::kAltF1 + 9) || inRange(scan, keys::kShiftF11, keys::kAltF12);
}

bool isBellExtended(std::uint8_t scan) {
    switch (scan) {
        case keys::kUp: case keys::kDown: case keys::kCtrlHome: case keys::kCtrlPgUp:
        case keys::kCtrlPgDn: case keys::kPgUp: case keys::kPgDn: case keys::kShiftTab:
        case keys::kCtrlPrtSc: case keys::kCtrl2: case keys::kAltMinus: case keys::kAltEquals:
        case keys::kUntypable:
            return true;
        default:
            return isAltLetter(scan) || inRange(scan, keys::kAlt1, keys::kAlt0) ||
                   isModifiedFunctionKey(scan);
    }
}

EditKey classifyExtended(std::uint8_t scan) {
    switch (scan) {
        case 0: return EditKey::Break;
        case keys::kDel: return EditKey::Delete;
        case keys::kLeft: return EditKey::Left;
        case keys::kRight: return EditKey::Right;
        case keys::kHome: return EditKey::Home;
        case keys::kEnd: return EditKey::End;
        case keys::kCtrlLeft: return EditKey::WordLeft;
        case keys::kCtrlRight: return EditKey::WordRight;
        case keys::kCtrlEnd: return EditKey::EraseToEnd;
        case keys::kIns: return EditKey::ToggleMode;
        // A scan code named in neither function is ignored silently, without the bell.
        default: return isBellExtended(scan) ? EditKey::Bell : EditKey::None;
    }
}

bool isWordByte(char ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9');
}

}  // namespace

EditKey classifyKey(const std::string& key) {
    if (keys::isExtended(key)) return classifyExtended(keys::scanOf(key));
    if (key.size() != 1) return EditKey::None;
    const auto code = static_cast<std::uint8_t>(key[0]);
    return code < kControlCodes.size() ? kControlCodes[code] : EditKey::Type;
}

EditResult LineEditor::typeBytes(std::string_view bytes) {
    // The final size is worked out before anything changes, so a refusal leaves line and position
    // as they were. With 10 bytes and the position at 8, four typed bytes make 14 in insert mode
    // but 12 in overwrite mode.
    const std::size_t grown = insert_ ? line_.size() + bytes.size() : std::max(line_.size(), pos_ + bytes.size());
    if (grown > kMaxLength) return EditResult{EditResult::kUnchanged, true};
    if (insert_) {
        line_.insert(pos_, bytes);
    } else {
        // In that overwrite case only two bytes are left to replace; the other two lengthen the
        // line.
        line_.replace(pos_, std::min(bytes.size(), line_.size() - pos_), bytes);
    }
    const std::size_t from = pos_;
    pos_ += bytes.size();
    return EditResult{from, false};
}

EditResult LineEditor::apply(EditKey key) {
    switch (key) {
        case EditKey::Backspace: return backspace();
        case EditKey::Delete: return erase(pos_, 1);
        case EditKey::Left: return moveTo(pos_ > 0 ? pos_ - 1 : 0);
        case EditKey::Right: return right();
        case EditKey::Home: return moveTo(0);
        case EditKey::End: return moveTo(line_.size());
        case EditKey::WordLeft: return moveTo(wordLeft());
        case EditKey::WordRight: return moveTo(wordRight());
        case EditKey::EraseToEnd: insert_ = false; return erase(pos_, line_.size() - pos_);
        case EditKey::EraseLine: insert_ = false; pos_ = 0; return erase(0, line_.size());
        // Blanks reach the next multiple of 8: six from position 10, a full eight from 8. In
        // overwrite mode they cover the text there.
        case EditKey::Tab: return typeBytes(std::string(8 - pos_ % 8, ' '));
        case EditKey::ToggleMode: insert_ = !insert_; return {};
        case EditKey::CtrlEnter: insert_ = false; return {};
        case EditKey::Bell: return EditResult{EditResult::kUnchanged, true};
        default: return {};
    }
}

EditResult LineEditor::backspace() {
    // With nothing to the left, the first byte goes instead, as with Delete; an empty line stays
    // unchanged.
    if (pos_ == 0) return erase(0, 1);
    --pos_;
    return erase(pos_, 1);
}

EditResult LineEditor::erase(std::size_t from, std::size_t count) {
    if (from >= line_.size() || count == 0) return {};
    line_.erase(from, count);
    return EditResult{from, false};
}

EditResult LineEditor::moveTo(std::size_t pos) {
    insert_ = false;
    pos_ = pos;
    return {};
}

EditResult LineEditor::right() {
    // Cleared before the end is tested, so the blank typed there is an overwrite; at 255 bytes it
    // is refused with the bell.
    insert_ = false;
    if (pos_ < line_.size()) {
        ++pos_;
        return {};
    }
    return typeBytes(" ");
}

// Separators are passed first, then the word: in "AB, CD" position 6 goes to 4, and 4 goes to 0.
std::size_t LineEditor::wordLeft() const {
    std::size_t p = pos_;
    while (p > 0 && !isWordByte(line_[p - 1])) --p;
    while (p > 0 && isWordByte(line_[p - 1])) --p;
    return p;
}

// Here the word's rest comes first, then the separators: "AB, CD" goes from 0 to 4, then to 6, the
// end.
std::size_t LineEditor::wordRight() const {
    std::size_t p = pos_;
    while (p < line_.size() && isWordByte(line_[p])) ++p;
    while (p < line_.size() && !isWordByte(line_[p])) ++p;
    return p;
}

}  // namespace meridox
