#pragma once
// What the bytes at the front of the terminal's input mean: a complete key
// (or a complete sequence of a key the program does not report, which is
// dropped whole), or the start of something that needs more bytes.
// xterm and VT forms (CSI and SS3, both cursor-key modes, modifier
// parameters), the rxvt forms and the Linux console's F1-F5 are known.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace meridox::keyseq {

struct Match {
    bool partial = false;          // needs more bytes to decide
    std::size_t length = 0;        // bytes taken when not partial
    std::optional<std::string> key;  // the key code; nullopt: dropped
};

// bytes is not empty.
Match match(std::string_view bytes);

// The reading of an incomplete start once no more bytes come: a lone Esc is
// Esc, Esc O is Alt+O; anything else incomplete is dropped. Takes at least
// one byte.
Match expire(std::string_view bytes);

}  // namespace meridox::keyseq
