#pragma once
// Checks the byte stream a program wrote to its terminal: every byte must be
// part of a well-formed control sequence of the renderer's repertoire, one of
// the few control characters it uses, or a UTF-8 character that is a code
// page 437 glyph.
//
// Allowed, and nothing else:
// - glyphs: printable ASCII, and UTF-8 characters (shortest form, no
//   surrogates) whose character is the picture of a code page 437 code;
// - C0 controls: BEL (the bell), BS and CR (cursor moves), LF (a move down,
//   and the line end of a message on standard error); no HT, VT, FF, SO, SI,
//   NUL, DEL or any other;
// - ESC M (reverse index, a move up);
// - control sequences, ESC [ parameters (0x30-0x3F) intermediates
//   (0x20-0x2F) final (0x40-0x7E) as ECMA-48 has them, and of those only:
//   CUP (H) within 25 x 80, VPA (d) to rows 1-25, CHA (G) to columns 1-80,
//   CUU/CUD/CUF/CUB (A B C D) by 1-80, ED 2 J, SGR (m) with 0, 5, 25, 30-37,
//   40-47 and 90-97, DECTCEM ?25h / ?25l, DECSCUSR (SP q) 0, 1 and 3,
//   DECRST ?1;9;1000;1002;1003;1006l (normal cursor keys, no mouse reports);
//   and for the keys: the queries ?u, >c and c, kitty's push >1u and pop <u,
//   xterm's modifyOtherKeys >4;1m and its reset >4m.
// A sequence still unfinished at the end of the stream is a fault: the
// program has ended, so nothing completes it.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace meridox::test {

struct OutputFault {
    std::size_t offset = 0;  // of the first byte of the offending item
    std::string what;
};

std::optional<OutputFault> checkTerminalOutput(std::string_view bytes);

// The fault with the bytes around it, escaped, for a failure message.
std::string describeFault(const OutputFault& fault, std::string_view bytes);

}  // namespace meridox::test
