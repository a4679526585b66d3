/*
 * Walks a program's terminal output from start to end and stops at the first item outside the
 * permitted set. Checker picks a handler by the first byte of each item; the handler either moves
 * at_ past the whole item or records a fault, and both of these keep the loop in run moving
 * towards its end. Control sequences are split into parts first and then judged by
 * repertoireFault, whose empty answer means accepted. describeFault turns a recorded offset back
 * into readable context.
 */
#include "support/TerminalOutputCheck.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "console/Cp437.h"

namespace meridox::test {
namespace {

constexpr unsigned char kEsc = 0x1b;
constexpr int kRowsShown = 25;
constexpr int kColsShown = 80;

std::string hex(unsigned value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02X", value);
    return buf;
}

// A control sequence split into its parts.
struct ControlSequence {
    std::string_view params;
    std::string_view intermediates;
    char final = 0;
};

// Numbers of a parameter string of digits and semicolons; an empty
// parameter is -1 (its default). False when another parameter byte is used.
bool numbers(std::string_view params, std::vector<int>& out) {
    // The list starts with one omitted parameter and each semicolon adds another, so it is never
    // empty: \"\" gives -1, and \";5\" gives -1 and 5.
    out.assign(1, -1);
    for (char c : params) {
        if (c == ';') {
            out.push_back(-1);
        } else if (c >= '0' && c <= '9') {
            int& n = out.back();
            // The max turns the -1 of an omitted parameter into 0 before its first digit: for
            // \"12\" the value goes from -1 to 1 to 12. The cap keeps a long run of digits from
            // overflowing int and is still far above every accepted range.
            n = std::min(100000, std::max(n, 0) * 10 + (c - '0'));
        } else {
            return false;
        }
    }
    return true;
}

// An omitted parameter is judged by the value the terminal would take in its place. A written 0 is
// not replaced, so it fails a range that starts at 1.
bool within(int n, int low, int high, int byDefault) {
    const int value = n < 0 ? byDefault : n;
    return value >= low && value <= high;
}

// An omitted SGR parameter counts as 0, the reset, so a bare ESC [ m passes.
bool sgrParameter(int n) {
    const int v = n < 0 ? 0 : n;
    return v == 0 || v == 5 || v == 25 || (v >= 30 && v <= 37) || (v >= 40 && v <= 47) || (v >= 90 && v <= 97);
}

// Empty when the sequence is one the renderer sends; otherwise why not.
std::string repertoireFault(const ControlSequence& seq) {
    // Sequences with a private marker such as ? or > are compared as whole strings before
    // numbers() runs, because numbers() refuses those characters.
    if (seq.params == "?25" && seq.intermediates.empty() && (seq.final == 'h' || seq.final == 'l')) return {};
    // Cursor keys in normal mode and the mouse reports off, with the first frame.
    if (seq.params == "?1;9;1000;1002;1003;1006" && seq.intermediates.empty() && seq.final == 'l') return {};
    // The keyboard query of the first frame, and what is pushed for the keys
    // and popped again (modifyOtherKeys back at the level the terminal
    // answered, or reset).
    const auto keyboard = [](const ControlSequence& s) {
        if (!s.intermediates.empty()) return false;
        if (s.final == 'u') return s.params == "?" || s.params == ">1" || s.params == "<";
        if (s.final == 'c') return s.params == ">" || s.params.empty();
        // At least one digit must follow the second parameter's semicolon: \">4;1\" passes,
        // \">4;\" does not.
        const auto level = [](std::string_view p) {
            return p.size() > 3 && p.substr(0, 3) == ">4;" &&
                   std::all_of(p.begin() + 3, p.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
        };
        if (s.final == 'm') return s.params == "?4" || s.params == ">4" || level(s.params);
        return false;
    };
    if (keyboard(seq)) return {};
    std::vector<int> n;
    if (!numbers(seq.params, n)) return "parameters the renderer never sends";
    if (seq.intermediates == " " && seq.final == 'q') {
        // The test n[0] <= 1 also lets through -1, the omitted parameter, which stands for shape
        // 0.
        return n.size() == 1 && (n[0] <= 1 || n[0] == 3) ? "" : "cursor shape other than 0, 1 or 3";
    }
    if (!seq.intermediates.empty()) return "intermediate bytes the renderer never sends";
    switch (seq.final) {
        case 'H':
            // A bare ESC [ H gives one omitted parameter; row and column both fall back to 1, the
            // home position.
            return n.size() <= 2 && within(n[0], 1, kRowsShown, 1) && within(n.size() > 1 ? n[1] : -1, 1, kColsShown, 1)
                       ? ""
                       : "cursor position outside 25 x 80";
        case 'd': return n.size() == 1 && within(n[0], 1, kRowsShown, 1) ? "" : "row outside 1-25";
        case 'G': return n.size() == 1 && within(n[0], 1, kColsShown, 1) ? "" : "column outside 1-80";
        case 'A':
        // All four directions share the limit of 80, so a vertical move is not held to the 25 rows
        // here. A move by 0 is refused and an omitted count is 1.
        case 'B':
        case 'C':
        case 'D': return n.size() == 1 && within(n[0], 1, kColsShown, 1) ? "" : "relative move out of range";
        // An omitted parameter arrives as -1 and is refused here, since ED without one erases only
        // from the cursor to the end.
        case 'J': return n.size() == 1 && n[0] == 2 ? "" : "erase other than the whole screen";
        // Every parameter of a combined sequence must pass: 0;5;31 is accepted, 0;1;31 is refused
        // because of the 1.
        case 'm': return std::all_of(n.begin(), n.end(), sgrParameter) ? "" : "SGR parameter the renderer never sends";
        default: return "control sequence the renderer never sends";
    }
}

// Holds the position and the first fault of one pass over the bytes. The view does not own them,
// so the caller's buffer must outlive the check.
class Checker {
public:
    explicit Checker(std::string_view bytes) : s_(bytes) {}

    std::optional<OutputFault> run() {
        while (at_ < s_.size() && !fault_) {
            const auto b = static_cast<unsigned char>(s_[at_]);
            if (b == kEsc) {
                escape();
            } else if (b < 0x20 || b == 0x7f) {
                control(b);
            } else if (b < 0x80) {
                // Printable ASCII needs no glyph lookup; only multi-byte characters are looked up
                // in the code page.
                ++at_;
            } else {
                utf8();
            }
        }
        return fault_;
    }

private:
    void fail(std::size_t offset, std::string what) { fault_ = OutputFault{offset, std::move(what)}; }

    void control(unsigned char b) {
        if (b == 0x07 || b == 0x08 || b == 0x0a || b == 0x0d) {
            ++at_;
        } else {
            fail(at_, "raw control byte 0x" + hex(b));
        }
    }

    void escape() {
        const std::size_t start = at_;
        if (start + 1 >= s_.size()) return fail(start, "escape unfinished at the end of the output");
        const char next = s_[start + 1];
        if (next == 'M') {
            at_ += 2;
        } else if (next == '[') {
            csi(start);
        } else {
            fail(start, "escape sequence ESC 0x" + hex(static_cast<unsigned char>(next)) + " the renderer never sends");
        }
    }

    // ECMA-48: parameter bytes, then intermediate bytes, then one final byte.
    void csi(std::size_t start) {
        // Skips ESC and the bracket; start itself stays on ESC, so every fault in the sequence is
        // reported at its first byte.
        std::size_t i = start + 2;
        const std::size_t paramsFrom = i;
        while (i < s_.size() && s_[i] >= 0x30 && s_[i] <= 0x3f) ++i;
        const std::size_t interFrom = i;
        while (i < s_.size() && s_[i] >= 0x20 && s_[i] <= 0x2f) ++i;
        if (i >= s_.size()) return fail(start, "control sequence unfinished at the end of the output");
        // A parameter byte after an intermediate one ends up here as well and is refused as a
        // wrong final byte.
        const auto f = static_cast<unsigned char>(s_[i]);
        if (f < 0x40 || f > 0x7e) {
            return fail(start, "malformed control sequence: byte 0x" + hex(f) + " where its final byte belongs");
        }
        const ControlSequence seq{s_.substr(paramsFrom, interFrom - paramsFrom), s_.substr(interFrom, i - interFrom),
                                  static_cast<char>(f)};
        if (std::string why = repertoireFault(seq); !why.empty()) return fail(start, why);
        // i stands on the final byte, so the next item begins one further on.
        at_ = i + 1;
    }

    void utf8() {
        const std::size_t start = at_;
        const auto lead = static_cast<unsigned char>(s_[start]);
        // C0 and C1 could begin only overlong forms, and F5 and above only values past U+10FFFF.
        // They get 0, as does a continuation byte with no lead before it.
        const std::size_t need = lead >= 0xc2 && lead <= 0xdf   ? 2
                                 : lead >= 0xe0 && lead <= 0xef ? 3
                                 : lead >= 0xf0 && lead <= 0xf4 ? 4
                                                                : 0;
        if (need == 0) return fail(start, "byte 0x" + hex(lead) + " that begins no UTF-8 character");
        if (start + need > s_.size()) return fail(start, "UTF-8 character unfinished at the end of the output");
        // The mask keeps the lead's payload bits and each continuation byte adds six more: E2 94
        // 80 gives 2, then 0x94, then 0x2500.
        char32_t ch = lead & (need == 2 ? 0x1f : need == 3 ? 0x0f : 0x07);
        for (std::size_t k = 1; k < need; ++k) {
            const auto c = static_cast<unsigned char>(s_[start + k]);
            if ((c & 0xc0) != 0x80) return fail(start, "malformed UTF-8 character");
            ch = (ch << 6) | (c & 0x3f);
        }
        // Two-byte characters need no such test, as the leads that could make them overlong were
        // already refused.
        const bool overlong = (need == 3 && ch < 0x800) || (need == 4 && ch < 0x10000);
        if (overlong || (ch >= 0xd800 && ch <= 0xdfff) || ch > 0x10ffff) {
            return fail(start, "overlong, surrogate or out-of-range UTF-8 character");
        }
        // Well-formed UTF-8 is not enough: the character must also have a code in code page 437.
        if (!cp437::codeOfGlyph(ch)) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(ch));
            return fail(start, std::string(buf) + " is no code page 437 glyph");
        }
        at_ = start + need;
    }

    std::string_view s_;
    std::size_t at_ = 0;
    std::optional<OutputFault> fault_;
};

}  // namespace

std::optional<OutputFault> checkTerminalOutput(std::string_view bytes) { return Checker(bytes).run(); }

std::string describeFault(const OutputFault& fault, std::string_view bytes) {
    // The context is up to 24 bytes before the fault and 24 from it on; an offset below 24 starts
    // at 0 instead of wrapping around.
    const std::size_t from = fault.offset > 24 ? fault.offset - 24 : 0;
    const std::size_t to = std::min(bytes.size(), fault.offset + 24);
    std::string context;
    for (std::size_t i = from; i < to; ++i) {
        if (i == fault.offset) context += " >>> ";
        const auto b = static_cast<unsigned char>(bytes[i]);
        // The backslash is escaped as well, so a \\x in the message always comes from the escaping
        // and never from the output itself.
        context += (b >= 0x20 && b < 0x7f && b != '\\') ? std::string(1, static_cast<char>(b)) : "\\x" + hex(b);
    }
    return fault.what + " at byte " + std::to_string(fault.offset) + " of " + std::to_string(bytes.size()) + ": " +
           context;
}

}  // namespace meridox::test
