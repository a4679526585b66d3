#include "terminal/KeySequences.h"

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

// xterm's modifier parameter: 1 + (1 Shift | 2 Alt | 4 Ctrl | 8 Meta).
Mods modsFromParam(int param) {
    const int bits = param >= 2 && param <= 16 ? param - 1 : 0;
    return Mods{(bits & 1) != 0, (bits & 10) != 0, (bits & 4) != 0};
}

// A key with its modifiers: Alt wins over Ctrl, Ctrl over Shift, as on a PC
// keyboard; combinations it does not report are dropped.
std::optional<std::string> keyOf(Base base, int fn, Mods mods) {
    const Forms f = base == Base::F1 ? functionKeyForms(fn) : kKeyForms[static_cast<std::size_t>(base)];
    const std::uint8_t scan = mods.alt ? f.alt : mods.ctrl ? f.ctrl : mods.shift ? f.shift : f.plain;
    if (scan == kNotReported) return std::nullopt;
    return keys::extended(scan);
}

Match complete(std::size_t length, std::optional<std::string> key) { return Match{false, length, std::move(key)}; }
Match dropped(std::size_t length) { return Match{false, length, std::nullopt}; }
Match partial() { return Match{true, 0, std::nullopt}; }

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
    std::vector<int> params;  // missing parameters are 0
    bool privateMarker = false;
    bool intermediate = false;
    char final = 0;
    int param(std::size_t i) const { return i < params.size() ? params[i] : 0; }
};

// An unfinished sequence longer than this is dropped, so that a stream of
// stray bytes cannot grow the input without end.
constexpr std::size_t kMaxSequence = 64;
constexpr int kMaxParam = 9999;

// Collects parameter, intermediate and final bytes from s[start]. Returns
// the length, 0 when more bytes are needed, or the negative index of a byte
// that cannot be part of a sequence.
long collect(std::string_view s, std::size_t start, Sequence& seq) {
    seq.params.assign(1, 0);
    for (std::size_t i = start; i < s.size(); ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b >= '0' && b <= '9') {
            int& p = seq.params.back();
            p = std::min(kMaxParam, p * 10 + (b - '0'));
        } else if (b == ';' || b == ':') {
            seq.params.push_back(0);
        } else if (b >= 0x3c && b <= 0x3f) {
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
    Mods mods = modsFromParam(seq.param(1));
    mods.alt = mods.alt || alt;
    switch (seq.final) {
        case '~': return tildeKey(seq, mods);
        case '^': mods.ctrl = true; return tildeKey(seq, mods);
        case '$': mods.shift = true; return tildeKey(seq, mods);
        case '@': mods.ctrl = mods.shift = true; return tildeKey(seq, mods);
        case 'Z': return keyOf(Base::ShiftTab, 0, mods);
        case 'a': case 'b': case 'c': case 'd': mods.shift = true; return rxvtArrow(seq.final, mods);
        default:
            // CSI 1;m X with a modifier, or CSI X alone. A cursor position
            // report (CSI r;c R) is never asked for, so it is no F3.
            if (seq.param(0) > 1 || seq.params.size() > 2) return std::nullopt;
            if (seq.final == 'R' && seq.params.size() != 2) return std::nullopt;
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
    return finalKey(seq.final, mods);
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
    return complete(static_cast<std::size_t>(end), csi ? csiKey(seq, alt) : ss3Key(seq, alt));
}

Match escape(std::string_view s) {
    if (s.size() < 2) return partial();
    const auto c = static_cast<unsigned char>(s[1]);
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

Match match(std::string_view s, Charset charset) {
    const auto b = static_cast<unsigned char>(s[0]);
    if (b == kEsc) {
        // Alt with a character of code page 437: dropped, as in UTF-8.
        if (charset == Charset::Cp437 && s.size() >= 2 && static_cast<unsigned char>(s[1]) >= 0x80) return dropped(2);
        return escape(s);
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
