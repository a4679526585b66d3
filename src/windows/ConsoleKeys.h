#pragma once
// The Windows console's key events as the program's key codes: one byte for
// a character (its code in the code page of the answers), or 0 followed by
// the PC scan code of an
// extended key. The console reports each key with its virtual-key code,
// the character it types (UTF-16) and the state of the modifier keys, so
// the PC codes follow from those directly.
#include <cstdint>
#include <optional>
#include <string>

#include "console/CodePage.h"

namespace meridox::winkeys {

// The fields of a KEY_EVENT_RECORD that decide the key.
struct KeyEvent {
    bool down = true;
    std::uint16_t virtualKey = 0;
    char16_t character = 0;
    std::uint32_t controlState = 0;  // the console's control key state bits
};

// The key code of a key event; nullopt for an event that is no key of the
// program's (a key let go, a modifier alone, a key the PC keyboard set does
// not report). A character the code page lacks is keys::untypable.
std::optional<std::string> keyOf(const KeyEvent& event, const CodePage& codePage = CodePage());

}  // namespace meridox::winkeys
