/*
 * Builds escape sequences by writing out the candidates and keeping the shortest. A move joins a
 * row part and a column part, weighed against a full position; a change of attributes weighs the
 * differing parameters against a reset with all of them. Nothing is remembered between calls, so
 * the caller must pass the cursor place and attributes the terminal really has.
 */
#include "terminal/TerminalSequences.h"

#include <array>
#include <initializer_list>

#include "console/Screen.h"

namespace meridox::seq {
namespace {

// PC colours keep blue in bit 0 and red in bit 2, ANSI the reverse: 1 becomes 4, 3 becomes 6, 5
// stays.
constexpr std::array<int, 8> kPcToAnsi{0, 4, 2, 6, 1, 5, 3, 7};

std::string csi(int n, char final) {
    std::string out = "\x1b[";
    // 1 is the default count. Callers rule out 0 first, since terminals move by one for it too.
    if (n != 1) out += std::to_string(n);
    out += final;
    return out;
}

std::string repeated(std::string_view unit, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += unit;
    return out;
}

// The result refers to a caller's string, so it must be copied before that goes. On a tie the
// first listed wins.
const std::string& shortest(std::initializer_list<const std::string*> options) {
    const std::string* best = *options.begin();
    for (const std::string* s : options) {
        if (s->size() < best->size()) best = s;
    }
    return *best;
}

std::string vertical(int fromRow, int toRow) {
    if (fromRow == toRow) return {};
    const std::string row = "\x1b[" + std::to_string(toRow) + "d";  // VPA
    if (toRow > fromRow) {
        // LF has to keep the column, because horizontal() goes on from it. Three rows down take 3
        // LFs against 4 bytes of CUD; from five rows CUD is shorter.
        const std::string lfs = repeated("\n", toRow - fromRow);
        const std::string cud = csi(toRow - fromRow, 'B');
        return shortest({&lfs, &cud, &row});
    }
    const std::string ris = repeated("\x1bM", fromRow - toRow);
    const std::string cuu = csi(fromRow - toRow, 'A');
    return shortest({&ris, &cuu, &row});
}

std::string horizontal(int fromCol, int toCol) {
    if (fromCol == toCol) return {};
    if (toCol == 1) return "\r";
    const std::string column = "\x1b[" + std::to_string(toCol) + "G";  // CHA
    if (toCol > fromCol) {
        const std::string cuf = csi(toCol - fromCol, 'C');
        return shortest({&cuf, &column});
    }
    const std::string bss = repeated("\b", fromCol - toCol);
    const std::string cub = csi(fromCol - toCol, 'D');
    return shortest({&bss, &cub, &column});
}

void addParam(std::string& params, int n) {
    if (!params.empty()) params += ';';
    params += std::to_string(n);
}

}  // namespace

std::string cursorTo(CursorPos to) {
    if (to.row == 1 && to.col == 1) return "\x1b[H";
    std::string params;
    addParam(params, to.row);
    if (to.col != 1) addParam(params, to.col);
    std::string out = "\x1b[";
    out += params;
    out += 'H';
    return out;
}

std::string cheapestMove(CursorPos from, CursorPos to) {
    if (from == to) return {};
    const std::string absolute = cursorTo(to);
    const std::string direct = vertical(from.row, to.row) + horizontal(from.col, to.col);
    // From (5,40) to (6,2), CR, LF and CUF take 5 bytes, as the direct way does, against 6 for the
    // full position.
    std::string viaCr = "\r";
    viaCr += vertical(from.row, to.row);
    viaCr += horizontal(1, to.col);
    return shortest({&viaCr, &direct, &absolute});
}

int sgrForeground(int pcColour) {
    return pcColour < 8 ? 30 + kPcToAnsi[static_cast<std::size_t>(pcColour)]
                        : 90 + kPcToAnsi[static_cast<std::size_t>(pcColour - 8)];
}

// The mask keeps the index inside the table; 4 gives 41.
int sgrBackground(int pcColour) { return 40 + kPcToAnsi[static_cast<std::size_t>(pcColour & 7)]; }

std::string attributeChange(std::optional<std::uint8_t> from, std::uint8_t to) {
    if (from == to) return {};
    const int fg = Attribute::foreground(to);
    const int bg = Attribute::background(to);
    const bool blink = Attribute::blink(to);
    // From scratch: reset, then everything the cell needs.
    std::string full;
    addParam(full, 0);
    if (blink) addParam(full, 5);
    addParam(full, sgrForeground(fg));
    addParam(full, sgrBackground(bg));
    if (!from) return "\x1b[" + full + "m";
    // Only what differs; blink is switched off by 25 without a reset.
    std::string delta;
    if (Attribute::blink(*from) != blink) addParam(delta, blink ? 5 : 25);
    if (Attribute::foreground(*from) != fg) addParam(delta, sgrForeground(fg));
    if (Attribute::background(*from) != bg) addParam(delta, sgrBackground(bg));
    // Blink going off while both colours change can make the reset shorter: 0;97;44 against
    // 25;97;44.
    return "\x1b[" + (delta.size() <= full.size() ? delta : full) + "m";
}

}  // namespace meridox::seq
