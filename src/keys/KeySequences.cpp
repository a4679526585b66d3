#include "keys/KeySequences.h"

#include <algorithm>
#include <vector>

#include "console/CodePage.h"
#include "console/Cp437.h"
#include "console/KeyCodes.h"
#include "console/PcKeyboard.h"
#include "keys/KeyForms.h"

namespace meridox::keyseq {
namespace {

constexpr char kEsc = 0x1b;
constexpr unsigned char kDel = 0x7f;  // what most terminals send for Backspace

using keys::Modifiers;
using keys::PcKey;

// The modifier parameter, 1 + the modifier bits; the locks change no key.
Modifiers modsFromParam(int param) {
    const int bits = param >= 2 && param <= kMaxModParam ? (param - 1) & ~kModLocks : 0;
    return Modifiers{.shift = (bits & kModShift) != 0,
                     .ctrl = (bits & kModCtrl) != 0,
                     .alt = (bits & (kModAlt | kModMeta | kModKittyMeta)) != 0};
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

// A typed character beyond ASCII, carried as its code point until `match`
// gives it its code in the code page of the answers: 0, a mark no scan code
// has, and the four bytes of the code point.
constexpr char kTypedMark = '\xFE';
constexpr std::size_t kTypedKeyLength = 6;

std::string typedKey(char32_t ch) {
    std::string key{'\0', kTypedMark};
    for (int shift = 0; shift < 32; shift += 8) key += static_cast<char>((ch >> shift) & 0xFF);
    return key;
}

// The character a typed key carries; 0 for any other key.
char32_t typedCharacter(const std::optional<std::string>& key) {
    if (!key || key->size() != kTypedKeyLength || (*key)[0] != '\0' || (*key)[1] != kTypedMark) return 0;
    char32_t ch = 0;
    for (int i = 3; i >= 0; --i) ch = (ch << 8) | static_cast<unsigned char>((*key)[2 + static_cast<std::size_t>(i)]);
    return ch;
}

// A key as the code page of the answers has it: a typed character its code,
// or the untypable key when the code page lacks it; any other key itself.
std::optional<std::string> inCodePage(std::optional<std::string> key, const CodePage& codePage) {
    const char32_t ch = typedCharacter(key);
    if (ch == 0) return key;
    const std::optional<std::uint8_t> code = codePage.codeOf(ch);
    return code ? std::string(1, static_cast<char>(*code)) : keys::untypable();
}

// A UTF-8 character, or dropped when it is malformed or encodes no
// character.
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
    const bool noCharacter = (ch >= 0xD800 && ch <= 0xDFFF) || ch > 0x10FFFF;  // a UTF-16 half, past Unicode
    if (overlong || noCharacter) return dropped(need);
    return complete(need, typedKey(ch));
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

// The largest parameter kept: every Unicode code point fits.
constexpr int kMaxParam = 0x10FFFF;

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

std::string byteKey(int code) { return std::string(1, static_cast<char>(code)); }

// The keypad's keys by kitty's codes, 57399-57427: the character each types,
// or the extended key it is when it types none.
std::optional<std::string> kittyKeypadKey(int code, Modifiers mods);

// The character a code types; none for a control code, for a code that is
// no character (half of a UTF-16 pair), and for kitty's codes of keys that
// type nothing (Caps Lock, media keys...), which it puts in the private use
// area.
std::optional<std::string> typedChar(int code) {
    if (code < 0x20 || code == 0x7f) return std::nullopt;
    if (code < 0x7f) return byteKey(code);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    const bool kittyKey = code >= kKittyFirstKey && code <= kKittyLastKey;
    if (surrogate || kittyKey) return std::nullopt;
    return typedKey(static_cast<char32_t>(code));
}

// A key named by its code (Unicode, or a key of its own such as Esc or
// Enter) with its modifiers, read as the PC keyboard gives it: the same
// codes the console host reads from a PC's scan codes. What the PC does not
// report is dropped. `shifted`: the character the key types with Shift,
// where the form tells it (0 where it does not).
std::optional<std::string> codedKey(int code, Modifiers mods, int shifted = 0) {
    switch (code) {
        case keys::kEsc: return keys::pcKey(PcKey::Esc, mods);
        case keys::kEnter:
        case kKittyKeypadEnter: return keys::pcKey(PcKey::Enter, mods);
        case keys::kTab: return keys::pcKey(PcKey::Tab, mods);
        case kDel:
        case keys::kBackspace: return keys::pcKey(PcKey::Backspace, mods);
        case kKittyPause: return mods.ctrl ? std::optional(keys::ctrlBreak()) : std::nullopt;
        case kKittyPrintScreen: return mods.ctrl ? std::optional(keys::extended(keys::kCtrlPrtSc)) : std::nullopt;
        default: break;
    }
    if (code >= kKittyKeypad0 && code <= kKittyKeypadCentre) return kittyKeypadKey(code, mods);
    if (mods.alt) return code < 0x80 ? keys::altKey(static_cast<char>(code)) : std::nullopt;
    if (mods.ctrl) return code < 0x80 ? keys::ctrlKey(static_cast<char>(code)) : std::nullopt;
    if (!mods.shift) return typedChar(code);
    // A shifted letter comes as its own capital; other shifted keys depend
    // on the keyboard's layout, which the code alone does not say.
    if (code >= 'a' && code <= 'z') return byteKey(code - 'a' + 'A');
    if (code >= 'A' && code <= 'Z') return byteKey(code);
    return shifted != 0 ? typedChar(shifted) : std::nullopt;
}

std::optional<std::string> kittyKeypadKey(int code, Modifiers mods) {
    if (code < kKittyKeypadSigns) {
        return mods.alt || mods.ctrl ? std::nullopt : std::optional(byteKey('0' + (code - kKittyKeypad0)));
    }
    if (code < kKittyKeypadMoves) {
        if (code == kKittyKeypadEnter) return keys::pcKey(PcKey::Enter, mods);
        const auto sign = kKittyKeypadSignChars[static_cast<std::size_t>(code - kKittyKeypadSigns)];
        return mods.alt || mods.ctrl ? std::nullopt : std::optional(byteKey(sign));
    }
    if (code >= kKittyKeypadCentre) return std::nullopt;
    return keys::pcKey(kKittyKeypadMoveKeys[static_cast<std::size_t>(code - kKittyKeypadMoves)], mods);
}

std::optional<std::string> tildeKey(const Sequence& seq, Modifiers mods) {
    for (const TildeKey& k : kTildeKeys) {
        if (k.code != seq.param(0)) continue;
        mods.shift = mods.shift || k.shift;
        return keys::pcKey(k.key, mods);
    }
    return std::nullopt;
}

std::optional<std::string> finalKey(char final, Modifiers mods) {
    for (const FinalKey& k : kFinalKeys) {
        if (k.final == final) return keys::pcKey(k.key, mods);
    }
    return std::nullopt;
}

std::optional<std::string> rxvtArrow(char final, Modifiers mods) {
    return keys::pcKey(kRxvtArrows[kRxvtArrowFinals.find(final)], mods);
}

// kitty: CSI code[:shifted[:base]] [; mods[:event] [; text]] u. The code
// is the key's own, unshifted; the shifted alternate, where sent, is what
// Shift makes of it. The text, where sent (report-all-keys with the text
// asked for), is what the key typed, one code point of it, and with no Ctrl
// or Alt it is the key.
std::optional<std::string> kittyKey(const Sequence& seq, Modifiers mods) {
    if (seq.params.size() > 3) return std::nullopt;
    const bool oneCodePoint = seq.params.size() == 3 && seq.param(2) != 0 && seq.subs[2].empty();
    if (oneCodePoint && !mods.ctrl && !mods.alt) return typedChar(seq.param(2));
    return codedKey(seq.param(0), mods, seq.sub(0, 0));
}

// xterm's modifyOtherKeys: CSI 27 ; mods ; code ~. The code is the character
// the key types, Shift's work included (Shift+` is 126, ~), so a printable
// code with Shift alone is that character.
std::optional<std::string> otherKey(int code, Modifiers mods) {
    const bool printable = code > 0x20 && code != 0x7f;
    return codedKey(code, mods, printable ? code : 0);
}

std::optional<std::string> csiKey(const Sequence& seq, bool alt) {
    if (seq.privateMarker || seq.intermediate) return std::nullopt;
    if (seq.sub(1, 0) == kKeyRelease) return std::nullopt;  // a key let go
    Modifiers mods = modsFromParam(seq.param(1));
    mods.alt = mods.alt || alt;
    switch (seq.final) {
        case 'u': return kittyKey(seq, mods);
        case '~':
            if (seq.param(0) == kModifyOtherKeys && seq.params.size() == 3) return otherKey(seq.param(2), mods);
            if (seq.params.size() > 2) return std::nullopt;
            return tildeKey(seq, mods);
        case '^': mods.ctrl = true; return tildeKey(seq, mods);
        case '$': mods.shift = true; return tildeKey(seq, mods);
        case '@': mods.ctrl = mods.shift = true; return tildeKey(seq, mods);
        case 'Z': mods.shift = true; return keys::pcKey(PcKey::Tab, mods);  // Shift+Tab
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

// The application keypad's keys as the characters they carry.
std::optional<std::string> keypadKey(char final) {
    const auto i = kKeypadFinals.find(final);
    if (i == std::string_view::npos) return std::nullopt;
    return std::string(1, kKeypadChars[i]);
}

std::optional<std::string> ss3Key(const Sequence& seq, bool alt) {
    if (seq.privateMarker || seq.intermediate || seq.params.size() > 1) return std::nullopt;
    Modifiers mods = modsFromParam(seq.param(0));  // old form: SS3 5 P
    mods.alt = mods.alt || alt;
    if (seq.final >= 'a' && seq.final <= 'd') {
        mods.ctrl = true;
        return rxvtArrow(seq.final, mods);
    }
    if (auto key = keypadKey(seq.final)) return alt ? std::nullopt : key;
    // PuTTY sends Ctrl+Left and Ctrl+Right as SS3 D and SS3 C, as the
    // program puts the cursor keys in normal mode with its first frame (in
    // application mode the plain arrows take that form).
    if (seq.final == 'C' || seq.final == 'D') mods.ctrl = true;
    return finalKey(seq.final, mods);
}

std::optional<TerminalReply> replyOf(const Sequence& seq) {
    if (seq.intermediate) return std::nullopt;
    if (seq.marker == '?' && seq.final == 'u') return TerminalReply{TerminalReply::Kind::KeyboardFlags, seq.params};
    if (seq.marker == '?' && seq.final == 'c') return TerminalReply{TerminalReply::Kind::PrimaryAttributes, seq.params};
    if (seq.marker == '>' && seq.final == 'c') return TerminalReply{TerminalReply::Kind::SecondaryAttributes, seq.params};
    if (seq.marker == '>' && seq.final == 'm') return TerminalReply{TerminalReply::Kind::KeyModifierOptions, seq.params};
    return std::nullopt;
}

// Esc [ or Esc O at s[at - 2]; a leading Esc Esc (Alt in rxvt) sets alt.
Match escapeSequence(std::string_view s, std::size_t at, bool csi, bool alt) {
    if (at >= s.size()) return partial();
    if (csi && s[at] == '[') {  // Linux console F1-F5: Esc [ [ A-E
        if (at + 1 >= s.size()) return partial();
        const char f = s[at + 1];
        const auto fn = kLinuxFunctionFinals.find(f);
        if (fn != std::string_view::npos) {
            return complete(at + 2, keys::pcKey(keys::functionKey(static_cast<int>(fn) + 1), Modifiers{.alt = alt}));
        }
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
// dropped whole; one too long to be an answer is dropped as far as it goes,
// and the rest of it as it comes.
Match controlString(std::string_view s) {
    const std::size_t end = s.find("\x1b\\", 2);
    if (end != std::string_view::npos) return dropped(end + 2);
    if (s.size() <= kMaxControlString) return partial();
    Match m = dropped(s.size());
    m.overlong = true;
    return m;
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
    return complete(2, keys::altKey(static_cast<char>(c)));
}

}  // namespace

Match match(std::string_view s, Charset charset, bool replyAwaited, const CodePage& codePage) {
    const auto b = static_cast<unsigned char>(s[0]);
    Match m;
    if (b == kEsc) {
        // Alt with a character of code page 437: dropped, as in UTF-8.
        if (charset == Charset::Cp437 && s.size() >= 2 && static_cast<unsigned char>(s[1]) >= 0x80) return dropped(2);
        m = escape(s, replyAwaited);
    } else if (b >= 0x80 && charset == Charset::Cp437) {
        const std::optional<std::uint8_t> code = codePage.codeOfCp437(b);
        m = complete(1, code ? std::string(1, static_cast<char>(*code)) : keys::untypable());
        if (!code) m.refused = CodePage().charOf(b);  // the character as code page 437 has it
        return m;
    } else {
        m = b >= 0x80 ? utf8Char(s) : complete(1, plainByte(b));
    }
    m.refused = typedCharacter(m.key);
    m.key = inCodePage(std::move(m.key), codePage);
    if (m.key != keys::untypable()) m.refused = 0;
    return m;
}

bool replyStart(std::string_view s) {
    if (s.empty() || s[0] != kEsc) return false;
    if (s.size() == 1 || s[1] == 'P') return true;
    if (s[1] != '[') return false;
    if (s.size() == 2) return true;
    if (s[2] != '?' && s[2] != '>') return false;
    return std::all_of(s.begin() + 3, s.end(), [](char ch) { return (ch >= '0' && ch <= '9') || ch == ';' || ch == ':'; });
}

Match expire(std::string_view s) {
    // A UTF-8 lead byte whose continuation never came (a Latin-1 or 8-bit
    // Alt terminal's byte) is no key at all.
    if (s[0] != kEsc) return dropped(1);
    if (s.size() == 1 || s[1] == kEsc) return complete(1, std::string(1, keys::kEsc));
    if (s.size() == 2 && s[1] == 'O') return complete(2, keys::altKey('O'));
    return dropped(s.size());
}

}  // namespace meridox::keyseq
