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
#include <vector>

#include "console/CodePage.h"
#include "console/Cp437.h"

namespace meridox::keyseq {

// A terminal's answer to a query the program sent: kitty's keyboard flags
// (CSI ? flags u), xterm's key modifier options (CSI > resource ; value m),
// Primary Device Attributes (CSI ? ... c) and Secondary Device Attributes
// (CSI > ... c). It is no key.
struct TerminalReply {
    enum class Kind { KeyboardFlags, KeyModifierOptions, PrimaryAttributes, SecondaryAttributes };
    Kind kind;
    std::vector<int> params;
};

struct Match {
    bool partial = false;          // needs more bytes to decide
    std::size_t length = 0;        // bytes taken when not partial
    std::optional<std::string> key;  // the key code; nullopt: dropped
    std::optional<TerminalReply> reply;
    // For the untypable key: the character it was typed as.
    char32_t refused = 0;
    // An unfinished sequence dropped for its length: the rest of it, up to
    // its final byte, is still to come and is dropped too.
    bool overlong = false;
};

// Skipping the rest of an overlong sequence: whether byte b belongs to it,
// and whether it ends it (its final byte, or the ESC \ that ends a device
// control string). The same bytes end a sequence here as when it is read
// whole.
struct SequenceTail {
    bool intermediate = false;
    bool controlString = false;  // ESC P ...: every byte up to ESC \ is in it
    bool escape = false;         // in a control string, the last byte was Esc
    // The tail of the sequence whose first bytes these are.
    static SequenceTail after(std::string_view start) {
        SequenceTail tail;
        tail.controlString = start.size() >= 2 && start[0] == '\x1b' && start[1] == 'P';
        tail.escape = tail.controlString && start.back() == '\x1b';
        for (char ch : start) tail.intermediate = tail.intermediate || (ch >= 0x20 && ch <= 0x2f);
        return tail;
    }
    bool takes(unsigned char b) const { return controlString || (b >= 0x20 && b <= 0x7e); }
    bool ends(unsigned char b) {
        if (controlString) {
            const bool end = escape && b == '\\';
            escape = b == 0x1b;
            return end;
        }
        if (b == '$' && !intermediate) return true;  // rxvt's Shift form
        if (b >= 0x20 && b <= 0x2f) intermediate = true;
        return b >= 0x40;
    }
};

// bytes is not empty. While an answer is awaited, ESC P begins a device
// control string (an answer some terminals give) that is read to its end
// and dropped, rather than being Alt+P and text; one too long to be held
// until its end is dropped as an overlong sequence.
// A typed character is given its code in `codePage`; one it lacks is the
// untypable key (keys::untypable), which the line editor refuses.
Match match(std::string_view bytes, Charset charset = Charset::Utf8, bool replyAwaited = false,
            const CodePage& codePage = CodePage());

// Whether held bytes (an incomplete start) can be the beginning of an
// answer: Esc, Esc [, a CSI with the private marker ? or > and parameters
// alone after it, or a device control string (while answers are awaited).
// No key begins with a private marker.
bool replyStart(std::string_view held);

// The reading of an incomplete start once no more bytes come: a lone Esc is
// Esc, Esc O is Alt+O; anything else incomplete is dropped. Takes at least
// one byte.
Match expire(std::string_view bytes);

}  // namespace meridox::keyseq
