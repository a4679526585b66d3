#pragma once
// The control sequences the renderer sends, all of them understood alike by
// xterm, VTE terminals, tmux, the Linux console and libvterm: cursor
// positioning and relative moves, SGR colours and blink, erase, cursor
// visibility (DECTCEM) and shape (DECSCUSR), and the reset of the
// cursor-key and mouse modes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace meridox::seq {

inline constexpr std::string_view kHideCursor = "\x1b[?25l";
inline constexpr std::string_view kShowCursor = "\x1b[?25h";
inline constexpr std::string_view kCursorUnderline = "\x1b[3 q";  // blinking underline
inline constexpr std::string_view kCursorBlock = "\x1b[1 q";      // blinking block
inline constexpr std::string_view kCursorDefault = "\x1b[0 q";    // the terminal's own shape
inline constexpr std::string_view kResetAttributes = "\x1b[0m";
inline constexpr std::string_view kClearScreen = "\x1b[2J";
inline constexpr std::string_view kBell = "\x07";
// The keys and the mouse as a full-screen program wants them, whatever the
// program before left set (DECRST, several modes in one): cursor keys in
// normal mode (1, DECCKM: plain Left is CSI D, never SS3 D), and no mouse
// reports, X10 (9), normal (1000), button-event (1002), any-event (1003)
// tracking and the SGR form (1006). Sent with the first frame and left so.
inline constexpr std::string_view kNormalKeysNoMouse = "\x1b[?1;9;1000;1002;1003;1006l";

struct CursorPos {
    int row;  // 1-based
    int col;  // 1-based
    friend bool operator==(const CursorPos&, const CursorPos&) = default;
};

// Absolute cursor position (CUP), with the parameters a default allows left out.
std::string cursorTo(CursorPos to);

// The fewest bytes that take the cursor from one cell to another: nothing,
// CR, BS, LF, reverse index, a relative move, a column or row move, or a
// full position, whichever is shortest. Never a move that could scroll: LF
// is only used to go down to a row that exists.
std::string cheapestMove(CursorPos from, CursorPos to);

// PC colour numbers to SGR parameters: foreground 0-7 as 30 + a(n), 8-15 as
// 90 + a(n - 8), background as 40 + a(n), with a = [0,4,2,6,1,5,3,7].
int sgrForeground(int pcColour);
int sgrBackground(int pcColour);

// The SGR sequence that turns the terminal's attributes from `from` (nullopt:
// not known) into the PC attribute byte `to`; empty when nothing changes.
std::string attributeChange(std::optional<std::uint8_t> from, std::uint8_t to);

}  // namespace meridox::seq
