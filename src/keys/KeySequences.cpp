#include "keys/KeySequences.h"

#include <array>
#include <cstdint>
#include <vector>

#include "console/KeyCodes.h"
#include "console/Cp437.h"

namespace meridox::keyseq {
namespace {

constexpr char kEsc = 0x1b;
constexpr unsigned char kDel = 0x7f;  // what most terminals send for Backspace
constexpr std::uint8_t kNotReported = 0;

// The extended keys that sequences name, and their scan code alone, with
// Shift, with Ctrl and with Alt (kNotReported: the PC keyboard has no code
// for that combination). The rows of kKeyForms follow the order of Base.
enum class Base { Up, Down, Right, Left, Home, End, PgUp, PgDn, Ins, Del, ShiftTab, F1 };

struct Forms {
    std::uint8_t plain, shift, ctrl, alt;
};

constexpr std::uint8_t kNone = kNotReported;
constexpr std::array<Forms, 11> kKeyForms{{
    {keys::kUp, keys::kUp, kNone, kNone},                    // Up
    {keys::kDown, keys::kDown, kNone, kNone},                // Down
    {keys::kRight, keys::kRight, keys::kCtrlRight, kNone},   // Right
    {keys::kLeft, keys::kLeft, keys::kCtrlLeft, kNone},      // Left
    {keys::kHome, keys::kHome, keys::kCtrlHome, kNone},      // Home
    {keys::kEnd, keys::kEnd, keys::kCtrlEnd, kNone},         // End
    {keys::kPgUp, keys::kPgUp, keys::kCtrlPgUp, kNone},      // PgUp
    {keys::kPgDn, keys::kPgDn, keys::kCtrlPgDn, kNone},      // PgDn
    {keys::kIns, keys::kIns, kNone, kNone},                  // Ins
    {keys::kDel, keys::kDel, kNone, kNone},                  // Del
    {keys::kShiftTab, keys::kShiftTab, kNone, kNone},        // Shift+Tab
}};

Forms functionKeyForms(int n) {  // n = 1..12
    if (n <= 10) {
        const auto i = static_cast<std::uint8_t>(n - 1);
        return {static_cast<std::uint8_t>(keys::kF1 + i), static_cast<std::uint8_t>(keys::kShiftF1 + i),
                static_cast<std::uint8_t>(keys::kCtrlF1 + i), static_cast<std::uint8_t>(keys::kAltF1 + i)};
    }
    return n == 11 ? Forms{keys::kF11, keys::kShiftF11, keys::kCtrlF11, keys::kAltF11}
                   : Forms{keys::kF12, keys::kShiftF12, keys::kCtrlF12, keys::kAltF12};
}

struct Mods {
    bool shift = false, alt = false, ctrl = false;
};

// The modifier parameter: 1 + (1 Shift | 2 Alt | 4 Ctrl | 8 Meta in xterm,
// Super in kitty | 32 Meta), with kitty's Caps Lock (64) and Num Lock (128)
// left out: a lock changes no key.
constexpr int kLockBits = 64 | 128;
Mods modsFromParam(int param) {
    const int bits = param >= 2 && param <= 256 ? (param - 1) & ~kLockBits : 0;
    return Mods{(bits & 1) != 0, (bits & (2 | 8 | 32)) != 0, (bits & 4) != 0};
}

// A key with its modifiers: Alt wins over Ctrl, Ctrl over Shift, as on a PC
// keyboard; combinations it does not report are dropped.
std::optional<std::string> keyOf(Base base, int fn, Mods mods) {
    const Forms f = base == Base::F1 ? functionKeyForms(fn) : kKeyForms[static_cast<std::size_t>(base)];
    const std::uint8_t scan = mods.alt ? f.alt : mods.ctrl ? f.ctrl : mods.shift ? f.shift : f.plain;
    if (scan == kNotReported) return std::nullopt;
    return keys::extended(scan);
}

Match complete(std::size_t length, std::optional<std::string> key) { return Match{false, length, std::move(key), std::nullopt}; }
Match dropped(std::size_t length) { return Match{false, length, std::nullopt, std::nullopt}; }
Match partial() { return Match{true, 0, std::nullopt, std::nullopt}; }

// ---- Single bytes and UTF-8 -------------------------------------------------

std::optional<std::string> plainByte(unsigned char b) {
    if (b == 0) return keys::extended(keys::kCtrl2);            // Ctrl+2, Ctrl+Space
    if (b == kDel) return std::string(1, keys::kBackspace);     // Backspace
    return std::string(1, static_cast<char>(b));
}

// A UTF-8 character: its code page 437 code, or dropped when it has none or
// is malformed.
Match utf8Char(std::string_view s) {
    const auto lead = static_cast<unsigned char>(s[0]);
    const std::size_t need = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
    if (need == 0 || lead > 0xF4) return dropped(1);
    char32_t ch = lead & (need == 2 ? 0x1F : need == 3 ? 0x0F : 0x07);
    for (std::size_t i = 1; i < need; ++i) {
        if (i >= s.size()) return partial();
        const auto b = static_cast<unsigned char>(s[i]);
        if ((b & 0xC0) != 0x80) return dropped(i);
        ch = (ch << 6) | (b & 0x3F);
    }
    const bool overlong = (need == 3 && ch < 0x800) || (need == 4 && ch < 0x10000);
    auto code = overlong ? std::nullopt : cp437::fromUnicode(ch);
    if (!code) return dropped(need);
    return complete(need, std::string(1, static_cast<char>(*code)));
}

// ---- Esc followed by one character: Alt ------------------------------------

std::optional<std::string> altKey(unsigned char c) {
    if (c >= 'a' && c <= 'z') return keys::extended(keys::altLetterScan(static_cast<char>(c - 'a' + 'A')));
    if (c >= 'A' && c <= 'Z') return keys::extended(keys::altLetterScan(static_cast<char>(c)));
    if (c >= '1' && c <= '9') return keys::extended(static_cast<std::uint8_t>(keys::kAlt1 + (c - '1')));
    if (c == '0') return keys::extended(keys::kAlt0);
    if (c == '-') return keys::extended(keys::kAltMinus);
    if (c == '=') return keys::extended(keys::kAltEquals);
    return std::nullopt;  // Alt with punctuation, Esc, Backspace, Tab, Enter
}

// ---- Control sequences ------------------------------------------------------

struct Sequence {
    std::vector<int> params;  // the first value of each field; missing ones are 0
    // The values after a colon in each field (kitty's "code:alternate",
    // "modifiers:event").
    std::vector<std::vector<int>> subs;
    bool privateMarker = false;
    char marker = 0;  // the first private marker: '?', '>', '<' or '='

    bool intermediate = false;
    char final = 0;
    int param(std::size_t i) const { return i < params.size() ? params[i] : 0; }
    int sub(std::size_t i, std::size_t j) const { return i < subs.size() && j < subs[i].size() ? subs[i][j] : 0; }
};

// An unfinished sequence longer than this is dropped, so that a stream of
// stray bytes cannot grow the input without end.
constexpr std::size_t kMaxSequence = 64;
// The largest parameter kept: every Unicode code point fits.
constexpr int kMaxParam = 0x10FFFF;

// kitty's event type, after the modifiers: 1 press, 2 repeat, 3 release.
constexpr int kKeyRelease = 3;

// Collects parameter, intermediate and final bytes from s[start]. Returns
// the length, 0 when more bytes are needed, or the negative index of a byte
// that cannot be part of a sequence.
long collect(std::string_view s, std::size_t start, Sequence& seq) {
    seq.params.assign(1, 0);
    seq.subs.assign(1, {});
    bool inSub = false;
    for (std::size_t i = start; i < s.size(); ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b >= '0' && b <= '9') {
            int& p = inSub ? seq.subs.back().back() : seq.params.back();
            p = std::min(kMaxParam, p * 10 + (b - '0'));
        } else if (b == ':') {
            inSub = true;
            seq.subs.back().push_back(0);
        } else if (b == ';') {
            inSub = false;
            seq.params.push_back(0);
            seq.subs.emplace_back();
        } else if (b >= 0x3c && b <= 0x3f) {
            if (!seq.privateMarker) seq.marker = static_cast<char>(b);
            seq.privateMarker = true;
        } else if (b == '$' && !seq.intermediate) {
            seq.final = '$';  // rxvt's Shift form ends in '$'
            return static_cast<long>(i + 1);
        } else if (b >= 0x20 && b <= 0x2f) {
            seq.intermediate = true;
        } else if (b >= 0x40 && b <= 0x7e) {
            seq.final = static_cast<char>(b);
            return static_cast<long>(i + 1);
        } else {
            return -static_cast<long>(i);
        }
    }
    return 0;
}

// ---- Keys by their code: kitty's CSI code;mods u, xterm's CSI 27;mods;code ~

// kitty's codes for keys that have no character.
constexpr int kKittyPrintScreen = 57361;
constexpr int kKittyPause = 57362;
constexpr int kKittyKeypad0 = 57399;       // to 57408, keypad 9
constexpr int kKittyKeypadEnter = 57414;

std::string byteKey(int code) { return std::string(1, static_cast<char>(code)); }

// The keypad's keys by kitty's codes, 57409-57427 after the digits: the
// character each types, or the extended key it is when it types none.
std::optional<std::string> kittyKeypadKey(int code, Mods mods);

// A key named by its code (Unicode, or a key of its own such as Esc or
// Enter) with its modifiers, read as the PC keyboard gives it: the same
// codes the console host reads from a PC's scan codes. What the PC does not
// report is dropped.
std::optional<std::string> codedKey(int code, Mods mods) {
    switch (code) {
        case keys::kEsc: return mods.alt ? std::nullopt : std::optional(byteKey(keys::kEsc));
        case keys::kEnter:
        case kKittyKeypadEnter:
            if (mods.alt) return std::nullopt;
            return byteKey(mods.ctrl ? keys::kCtrlEnter : keys::kEnter);
        case keys::kTab:
            if (mods.alt || mods.ctrl) return std::nullopt;  // Ctrl+Tab: the PC reports no such key here
            return mods.shift ? keys::extended(keys::kShiftTab) : byteKey(keys::kTab);
        case kDel:
        case keys::kBackspace:
            if (mods.alt) return std::nullopt;
            return byteKey(mods.ctrl ? 127 : keys::kBackspace);
        case kKittyPause: return mods.ctrl ? std::optional(keys::ctrlBreak()) : std::nullopt;
        case kKittyPrintScreen: return mods.ctrl ? std::optional(keys::extended(keys::kCtrlPrtSc)) : std::nullopt;
        default: break;
    }
    if (code >= kKittyKeypad0 && code <= kKittyKeypad0 + 28) return kittyKeypadKey(code, mods);
    const bool letter = code >= 'a' && code <= 'z';
    if (mods.alt) {
        if (letter) return keys::extended(keys::altLetterScan(static_cast<char>(code - 'a' + 'A')));
        if (code >= 'A' && code <= 'Z') return keys::extended(keys::altLetterScan(static_cast<char>(code)));
        return code < 0x80 ? altKey(static_cast<unsigned char>(code)) : std::nullopt;
    }
    if (mods.ctrl) {
        if (letter) return byteKey(code - 'a' + 1);
        switch (code) {
            case '2': case ' ': case '@': return keys::extended(keys::kCtrl2);
            case '[': return byteKey(27);
            case '\\': return byteKey(28);
            case ']': return byteKey(29);
            case '6': case '^': return byteKey(30);
            case '-': case '_': return byteKey(31);
            default: return std::nullopt;
        }
    }
    // A shifted letter comes as its own letter; other shifted keys depend on
    // the keyboard's layout, which the code does not say.
    if (mods.shift && letter) return byteKey(code - 'a' + 'A');
    if (mods.shift && code >= 'A' && code <= 'Z') return byteKey(code);
    if (mods.shift || code < 0x20) return std::nullopt;
    if (code < 0x7f) return byteKey(code);
    const auto cp = cp437::fromUnicode(static_cast<char32_t>(code));
    return cp ? std::optional(byteKey(*cp)) : std::nullopt;
}

std::optional<std::string> kittyKeypadKey(int code, Mods mods) {
    const int at = code - kKittyKeypad0;
    if (at <= 9) return mods.alt || mods.ctrl ? std::nullopt : std::optional(byteKey('0' + at));
    // 57409-57416: . / * - + (Enter) = ,
    constexpr std::string_view signs = "./*-+\r=,";
    if (at < 10 + static_cast<int>(signs.size())) {
        if (code == kKittyKeypadEnter) return codedKey(keys::kEnter, mods);
        return mods.alt || mods.ctrl ? std::nullopt : std::optional(byteKey(signs[static_cast<std::size_t>(at - 10)]));
    }
    // 57417-57426: Left Right Up Down PgUp PgDn Home End Ins Del; 57427 the
    // centre key, which reports nothing.
    constexpr std::array<Base, 10> moves{Base::Left, Base::Right, Base::Up,  Base::Down, Base::PgUp,
                                         Base::PgDn, Base::Home,  Base::End, Base::Ins,  Base::Del};
    const int move = at - 18;
    if (move < 0 || move >= static_cast<int>(moves.size())) return std::nullopt;
    return keyOf(moves[static_cast<std::size_t>(move)], 0, mods);
}

struct TildeKey {
    int code;
    Base base;
    int fn;
    bool shift;
};

// CSI n ~ (and rxvt's n ^, n $, n @): vt220, xterm, rxvt and Linux console.
constexpr std::array<TildeKey, 28> kTildeKeys{{
    {1, Base::Home, 0, false},   // Home (vt220: Find)
    {2, Base::Ins, 0, false},    // Ins
    {3, Base::Del, 0, false},    // Del
    {4, Base::End, 0, false},    // End (vt220: Select)
    {5, Base::PgUp, 0, false},   // PgUp
    {6, Base::PgDn, 0, false},   // PgDn
    {7, Base::Home, 0, false},   // Home (rxvt)
    {8, Base::End, 0, false},    // End (rxvt)
    {11, Base::F1, 1, false},    // F1
    {12, Base::F1, 2, false},    // F2
    {13, Base::F1, 3, false},    // F3
    {14, Base::F1, 4, false},    // F4
    {15, Base::F1, 5, false},    // F5
    {17, Base::F1, 6, false},    // F6
    {18, Base::F1, 7, false},    // F7
    {19, Base::F1, 8, false},    // F8
    {20, Base::F1, 9, false},    // F9
    {21, Base::F1, 10, false},   // F10
    {23, Base::F1, 11, false},   // F11
    {24, Base::F1, 12, false},   // F12
    {25, Base::F1, 3, true},     // Shift+F3 (rxvt, Linux console)
    {26, Base::F1, 4, true},     // Shift+F4
    {28, Base::F1, 5, true},     // Shift+F5
    {29, Base::F1, 6, true},     // Shift+F6
    {31, Base::F1, 7, true},     // Shift+F7
    {32, Base::F1, 8, true},     // Shift+F8
    {33, Base::F1, 9, true},     // Shift+F9
    {34, Base::F1, 10, true},    // Shift+F10
}};

std::optional<std::string> tildeKey(const Sequence& seq, Mods mods) {
    for (const auto& k : kTildeKeys) {
        if (k.code != seq.param(0)) continue;
        mods.shift = mods.shift || k.shift;
        return keyOf(k.base, k.fn, mods);
    }
    return std::nullopt;
}

struct FinalKey {
    char final;
    Base base;
    int fn;
};

// The final bytes that name a key by themselves, in CSI and SS3 alike.
constexpr std::array<FinalKey, 10> kFinalKeys{{
    {'A', Base::Up, 0}, {'B', Base::Down, 0}, {'C', Base::Right, 0}, {'D', Base::Left, 0},
    {'H', Base::Home, 0}, {'F', Base::End, 0}, {'P', Base::F1, 1}, {'Q', Base::F1, 2},
    {'R', Base::F1, 3}, {'S', Base::F1, 4},
}};

std::optional<std::string> finalKey(char final, Mods mods) {
    for (const auto& k : kFinalKeys) {
        if (k.final == final) return keyOf(k.base, k.fn, mods);
    }
    return std::nullopt;
}

// rxvt: CSI a-d are Shift+arrows, SS3 a-d Ctrl+arrows.
std::optional<std::string> rxvtArrow(char final, Mods mods) {
    constexpr std::array<Base, 4> arrows{Base::Up, Base::Down, Base::Right, Base::Left};
    return keyOf(arrows[static_cast<std::size_t>(final - 'a')], 0, mods);
}

std::optional<std::string> csiKey(const Sequence& seq, bool alt) {
    if (seq.privateMarker || seq.intermediate) return std::nullopt;
    if (seq.sub(1, 0) == kKeyRelease) return std::nullopt;  // a key let go
    Mods mods = modsFromParam(seq.param(1));
    mods.alt = mods.alt || alt;
    switch (seq.final) {
        case 'u':  // kitty: CSI code[:alternates] [; mods[:event] [; text]] u
            if (seq.params.size() > 3) return std::nullopt;
            return codedKey(seq.param(0), mods);
        case '~':
            // xterm's modifyOtherKeys: CSI 27 ; mods ; code ~
            if (seq.param(0) == 27 && seq.params.size() == 3) return codedKey(seq.param(2), mods);
            if (seq.params.size() > 2) return std::nullopt;
            return tildeKey(seq, mods);
        case '^': mods.ctrl = true; return tildeKey(seq, mods);
        case '$': mods.shift = true; return tildeKey(seq, mods);
        case '@': mods.ctrl = mods.shift = true; return tildeKey(seq, mods);
        case 'Z': return keyOf(Base::ShiftTab, 0, mods);
        case 'a': case 'b': case 'c': case 'd': mods.shift = true; return rxvtArrow(seq.final, mods);
        default:
            // CSI 1;m X with a modifier, or CSI X alone (kitty's F1-F4 are
            // CSI P-S). A cursor position report (CSI r;c R) is never asked
            // for, so CSI 1 R alone is none, and a row above 1 no F3.
            if (seq.param(0) > 1 || seq.params.size() > 2) return std::nullopt;
            if (seq.final == 'R' && seq.params.size() == 1 && seq.param(0) != 0) return std::nullopt;
            return finalKey(seq.final, mods);
    }
}

// The application keypad's keys, SS3 j-y, M and X, as the characters they
// carry.
std::optional<std::string> keypadKey(char final) {
    constexpr std::string_view finals = "jklmnopqrstuvwxyMX";
    constexpr std::string_view chars = "*+,-./0123456789\r=";
    const auto i = finals.find(final);
    if (i == std::string_view::npos) return std::nullopt;
    return std::string(1, chars[i]);
}

std::optional<std::string> ss3Key(const Sequence& seq, bool alt) {
    if (seq.privateMarker || seq.intermediate || seq.params.size() > 1) return std::nullopt;
    Mods mods = modsFromParam(seq.param(0));  // old form: SS3 5 P
    mods.alt = mods.alt || alt;
    if (seq.final >= 'a' && seq.final <= 'd') {
        mods.ctrl = true;
        return rxvtArrow(seq.final, mods);
    }
    if (auto key = keypadKey(seq.final)) return alt ? std::nullopt : key;
    // PuTTY sends Ctrl+Left and Ctrl+Right as SS3 D and SS3 C, as the
    // program never asks for application cursor keys, where the plain
    // arrows take that form.
    if (seq.final == 'C' || seq.final == 'D') mods.ctrl = true;
    return finalKey(seq.final, mods);
}

std::optional<TerminalReply> replyOf(const Sequence& seq) {
    if (seq.intermediate) return std::nullopt;
    if (seq.marker == '?' && seq.final == 'u') return TerminalReply{TerminalReply::Kind::KeyboardFlags, seq.params};
    if (seq.marker == '?' && seq.final == 'c') return TerminalReply{TerminalReply::Kind::PrimaryAttributes, seq.params};
    if (seq.marker == '>' && seq.final == 'c') return TerminalReply{TerminalReply::Kind::SecondaryAttributes, seq.params};
    return std::nullopt;
}

// Esc [ or Esc O at s[at - 2]; a leading Esc Esc (Alt in rxvt) sets alt.
Match escapeSequence(std::string_view s, std::size_t at, bool csi, bool alt) {
    if (at >= s.size()) return partial();
    if (csi && s[at] == '[') {  // Linux console F1-F5: Esc [ [ A-E
        if (at + 1 >= s.size()) return partial();
        const char f = s[at + 1];
        if (f >= 'A' && f <= 'E') return complete(at + 2, keyOf(Base::F1, f - 'A' + 1, Mods{false, alt, false}));
        return dropped(at + 2);
    }
    Sequence seq;
    const long end = collect(s, at, seq);
    if (end == 0) {
        if (s.size() <= kMaxSequence) return partial();
        Match m = dropped(s.size());
        m.overlong = true;
        return m;
    }
    if (end < 0) return dropped(static_cast<std::size_t>(-end));  // the stray byte is read again
    // A sequence so long that, had it come in pieces, its start would have
    // been given up on is dropped even when it comes whole.
    if (static_cast<std::size_t>(end) > kMaxSequence + 1) return dropped(static_cast<std::size_t>(end));
    if (csi && !alt) {
        if (std::optional<TerminalReply> reply = replyOf(seq)) {
            Match m = dropped(static_cast<std::size_t>(end));
            m.reply = std::move(reply);
            return m;
        }
    }
    return complete(static_cast<std::size_t>(end), csi ? csiKey(seq, alt) : ss3Key(seq, alt));
}

// A device control string, ESC P ... ESC \: held until its end, then
// dropped whole; one too long to be an answer is dropped as far as it goes.
constexpr std::size_t kMaxControlString = 512;
Match controlString(std::string_view s) {
    const std::size_t end = s.find("\x1b\\", 2);
    if (end != std::string_view::npos) return dropped(end + 2);
    return s.size() > kMaxControlString ? dropped(s.size()) : partial();
}

Match escape(std::string_view s, bool replyAwaited) {
    if (s.size() < 2) return partial();
    const auto c = static_cast<unsigned char>(s[1]);
    if (c == 'P' && replyAwaited) return controlString(s);
    if (c == '[') return escapeSequence(s, 2, true, false);
    if (c == 'O') return escapeSequence(s, 2, false, false);
    if (c == kEsc) {
        // Esc Esc [ ... and Esc Esc O ...: a sequence with Alt (rxvt).
        if (s.size() < 3) return partial();
        if (s[2] == '[') return escapeSequence(s, 3, true, true);
        if (s[2] == 'O') return escapeSequence(s, 3, false, true);
        return complete(1, std::string(1, keys::kEsc));  // Esc, then the rest anew
    }
    if (c >= 0x80) {  // Alt with a non-ASCII character: dropped whole
        const Match inner = utf8Char(s.substr(1));
        return inner.partial ? inner : dropped(1 + inner.length);
    }
    return complete(2, altKey(c));
}

}  // namespace

Match match(std::string_view s, Charset charset, bool replyAwaited) {
    const auto b = static_cast<unsigned char>(s[0]);
    if (b == kEsc) {
        // Alt with a character of code page 437: dropped, as in UTF-8.
        if (charset == Charset::Cp437 && s.size() >= 2 && static_cast<unsigned char>(s[1]) >= 0x80) return dropped(2);
        return escape(s, replyAwaited);
    }
    if (b >= 0x80) return charset == Charset::Cp437 ? complete(1, std::string(1, static_cast<char>(b))) : utf8Char(s);
    return complete(1, plainByte(b));
}

Match expire(std::string_view s) {
    // A UTF-8 lead byte whose continuation never came (a Latin-1 or 8-bit
    // Alt terminal's byte) is no key at all.
    if (s[0] != kEsc) return dropped(1);
    if (s.size() == 1 || s[1] == kEsc) return complete(1, std::string(1, keys::kEsc));
    if (s.size() == 2 && s[1] == 'O') return complete(2, altKey('O'));
    return dropped(s.size());
}

}  // namespace meridox::keyseq
