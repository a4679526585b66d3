#pragma once
// The edit line of line input: its bytes, the edit position and the
// overwrite/insert mode, and what each key does to them. Nothing here draws.
#include <cstddef>
#include <string>
#include <string_view>

namespace meridox {

// What a key does in the line editor.
enum class EditKey {
    Type,        // the key's byte is typed
    Enter,       // ends the editing
    Break,       // Ctrl+C, Ctrl+Break
    Backspace,
    Delete,
    Left,
    Right,
    Home,
    End,
    WordLeft,
    WordRight,
    EraseToEnd,
    EraseLine,
    Tab,
    ToggleMode,
    CtrlEnter,   // nothing, but back to overwrite
    Bell,        // refused with the bell
    None,        // nothing at all
};

EditKey classifyKey(const std::string& key);

// What an edit did: the first byte whose cell must be redrawn (npos when the
// line did not change) and whether it was refused with the bell.
struct EditResult {
    static constexpr std::size_t kUnchanged = std::string::npos;
    std::size_t changedFrom = kUnchanged;
    bool bell = false;
};

class LineEditor {
public:
    static constexpr std::size_t kMaxLength = 255;

    const std::string& line() const { return line_; }
    std::size_t position() const { return pos_; }
    bool insertMode() const { return insert_; }

    // Types the bytes at the edit position, all of them or, when the line
    // would pass 255 bytes, none (with the bell).
    EditResult typeBytes(std::string_view bytes);
    // Every key but Type, Enter and Break.
    EditResult apply(EditKey key);

private:
    EditResult backspace();
    EditResult erase(std::size_t from, std::size_t count);
    EditResult moveTo(std::size_t pos);
    EditResult right();
    std::size_t wordLeft() const;
    std::size_t wordRight() const;

    std::string line_;
    std::size_t pos_ = 0;
    bool insert_ = false;
};

}  // namespace meridox
