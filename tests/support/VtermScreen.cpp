/*
 * Turns the bytes a program writes into a grid that tests can question. feed() passes them to
 * libvterm, which updates its own cells and calls VtermHooks back for cursor visibility and shape,
 * bells, scrolled lines and replies; the hooks store these in the VtermScreen given as their user
 * pointer. Reading goes through cell(), which translates one libvterm cell into a code page 437
 * code and PC colours, and text(), contains(), matches() and dump() build on it. Positions count
 * from 1 outside and from 0 inside libvterm.
 */
#include "support/VtermScreen.h"

#include <vterm.h>

#include <array>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "console/Cp437.h"

namespace meridox::test {

namespace {

// ANSI colour index to PC colour number (the mapping is its own inverse).
constexpr std::array<int, 8> kAnsiToPc{0, 4, 2, 6, 1, 5, 3, 7};

// Gives -1 for the terminal's own default and -2 for a colour outside the sixteen (RGB, or index
// 16 and up), so neither equals a PC colour number. Bright colours keep their order of eight:
// index 9 gives 8 + kAnsiToPc[1] = 12.
int pcColour(const VTermColor& colour, bool foreground) {
    if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) return -1;
    if (!VTERM_COLOR_IS_INDEXED(&colour)) return -2;
    const int idx = colour.indexed.idx;
    if (idx < 8) return kAnsiToPc[static_cast<std::size_t>(idx)];
    if (idx < 16) return 8 + kAnsiToPc[static_cast<std::size_t>(idx - 8)];
    return -2;
}

}  // namespace

struct VtermHooks {
    static int setTermProp(VTermProp prop, VTermValue* val, void* user) {
        auto* self = static_cast<VtermScreen*>(user);
        switch (prop) {
            case VTERM_PROP_CURSORVISIBLE: self->cursorVisible_ = val->boolean != 0; break;
            case VTERM_PROP_CURSORSHAPE: self->cursorShape_ = val->number; break;
            case VTERM_PROP_ALTSCREEN: self->altScreen_ = val->boolean != 0; break;
            default: break;
        }
        // Nonzero accepts the property. libvterm drops a refused value, so the properties not
        // recorded here are accepted as well.
        return 1;
    }
    static int bell(void* user) {
        ++static_cast<VtermScreen*>(user)->bells_;
        return 1;
    }
    static int pushLine(int, const VTermScreenCell*, void* user) {
        ++static_cast<VtermScreen*>(user)->scrolled_;
        return 1;
    }
    static void output(const char* bytes, size_t len, void* user) {
        static_cast<VtermScreen*>(user)->replies_.append(bytes, len);
    }
};

namespace {

// The entries go by position: property changes fourth, the bell fifth, lines pushed off the top
// seventh. Cursor moves need no hook, as cursorRow() and cursorCol() ask libvterm directly.
const VTermScreenCallbacks kCallbacks{
    nullptr, nullptr, nullptr, &VtermHooks::setTermProp, &VtermHooks::bell, nullptr, &VtermHooks::pushLine, nullptr,
};

}  // namespace

VtermScreen::VtermScreen(int rows, int cols) : rows_(rows), cols_(cols) {
    vt_ = vterm_new(rows, cols);
    if (vt_ == nullptr) throw std::runtime_error("vterm_new failed");
    vterm_set_utf8(vt_, 1);
    vterm_output_set_callback(vt_, &VtermHooks::output, this);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_set_callbacks(screen_, &kCallbacks, this);
    // Without this libvterm refuses a switch to the alternate screen and does not report it, so
    // altScreen() would stay false.
    vterm_screen_enable_altscreen(screen_, 1);
    // The reset comes after the callbacks are set, so the starting cursor properties reach
    // setTermProp too.
    vterm_screen_reset(screen_, 1);
}

// Frees the screen as well, which belongs to the VTerm.
VtermScreen::~VtermScreen() { vterm_free(vt_); }

namespace {

// How many bytes at the end of s are the start of a UTF-8 character whose
// remaining bytes have not come yet.
std::size_t incompleteUtf8Tail(std::string_view s) {
    // Three bytes back are enough, as a cut-off character has at most three of its four bytes. For
    // E2 98 the loop skips 98, finds E2 with length 3 at back = 2, and returns 2.
    for (std::size_t back = 1; back <= 3 && back <= s.size(); ++back) {
        const auto b = static_cast<unsigned char>(s[s.size() - back]);
        if ((b & 0xC0) == 0x80) continue;  // a continuation byte: look further back
        const std::size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        return length > back ? back : 0;
    }
    return 0;
}

}  // namespace

void VtermScreen::feed(std::string_view bytes) {
    // Bytes held from the last call go in front of the new ones. If the two together still form
    // only part of a character, nothing is written.
    std::string data = std::exchange(heldUtf8_, std::string());
    data.append(bytes);
    const std::size_t held = incompleteUtf8Tail(data);
    heldUtf8_ = data.substr(data.size() - held);
    data.resize(data.size() - held);
    if (!data.empty()) vterm_input_write(vt_, data.data(), data.size());
}

void VtermScreen::resize(int rows, int cols) {
    rows_ = rows;
    cols_ = cols;
    vterm_set_size(vt_, rows, cols);
}

std::string VtermScreen::takeReplies() { return std::exchange(replies_, std::string()); }

ShownCell VtermScreen::cell(int row, int col) const {
    ShownCell out;
    // A position outside the terminal reads as a blank in default colours, not as an error.
    if (row < 1 || row > rows_ || col < 1 || col > cols_) return out;
    VTermScreenCell c{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &c);
    out.ch = c.chars[0] == 0 ? U' ' : static_cast<char32_t>(c.chars[0]);
    auto code = cp437::codeOfGlyph(out.ch);
    out.glyph = code ? *code : -1;
    out.fg = pcColour(c.fg, true);
    out.bg = pcColour(c.bg, false);
    out.blink = c.attrs.blink != 0;
    out.bold = c.attrs.bold != 0;
    out.underline = c.attrs.underline != 0;
    out.reverse = c.attrs.reverse != 0;
    return out;
}

std::string VtermScreen::text(int row, int col, int length) const {
    std::string out;
    // Stops at the last column, so the result can be shorter than length.
    for (int c = col; c < col + length && c <= cols_; ++c) {
        const int g = glyph(row, c);
        out += g < 0 ? '?' : static_cast<char>(g);
    }
    return out;
}

bool VtermScreen::contains(std::string_view needle) const {
    for (int r = 1; r <= rows_; ++r) {
        if (row(r).find(needle) != std::string::npos) return true;
    }
    return false;
}

// Compares kRows x kCols whatever the terminal's size: cells a smaller terminal lacks read as
// colour -1 and fail, and those beyond a larger one's 80 x 25 go unchecked.
bool VtermScreen::matches(const ScreenCells& cells, std::string* why) const {
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kCols; ++c) {
            const Cell& want = cells.at(r, c);
            const int wantGlyph = (want.glyph == 0 || want.glyph == 255) ? 32 : want.glyph;
            const ShownCell got = cell(r, c);
            // A blank left in the terminal's default colours fails too, since -1 matches no model
            // colour. Bold, underline and reverse must be off because the model has no way to ask
            // for them.
            if (got.glyph == wantGlyph && got.fg == Attribute::foreground(want.attr) &&
                got.bg == Attribute::background(want.attr) && got.blink == Attribute::blink(want.attr) &&
                !got.bold && !got.underline && !got.reverse) {
                continue;
            }
            if (why != nullptr) {
                std::ostringstream s;
                s << "cell (" << r << "," << c << "): want glyph " << wantGlyph << " fg "
                  << Attribute::foreground(want.attr) << " bg " << Attribute::background(want.attr) << " blink "
                  << Attribute::blink(want.attr) << ", shown glyph " << got.glyph << " fg " << got.fg << " bg "
                  << got.bg << " blink " << got.blink << (got.bold || got.underline || got.reverse ? " +attrs" : "");
                *why = s.str();
            }
            return false;
        }
    }
    return true;
}

int VtermScreen::cursorRow() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos.row + 1;
}

int VtermScreen::cursorCol() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos.col + 1;
}

std::string VtermScreen::dump() const {
    std::ostringstream s;
    for (int r = 1; r <= rows_; ++r) {
        std::string line;
        for (int c = 1; c <= cols_; ++c) {
            const int g = glyph(r, c);
            // Glyphs outside printable ASCII show as '#', those without a code included.
            line += (g >= 32 && g < 127) ? static_cast<char>(g) : (g == 32 ? ' ' : '#');
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        s << (r < 10 ? " " : "") << r << "|" << line << "\n";
    }
    s << "cursor (" << cursorRow() << "," << cursorCol() << ")" << (cursorVisible_ ? " visible" : " hidden")
      << " shape " << cursorShape_ << "\n";
    return s.str();
}

}  // namespace meridox::test
