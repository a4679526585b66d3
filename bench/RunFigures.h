#pragma once
// Figures of the real program in a pseudo-terminal, key by key: the typical
// run's bytes against their lower bound, and what single keys cost.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace meridox::bench {

struct PhaseFigures {
    std::string phase;
    int keys = 0;
    std::size_t bytes = 0;
    std::size_t bound = 0;
};

struct TypicalRunFigures {
    bool finished = false;          // every key was taken and the program ended
    std::string problem;            // why not, when not
    std::vector<PhaseFigures> phases;
    std::size_t bytes = 0;
    std::size_t bound = 0;
    // Printable keys typed at the end of an answer, the first of each answer
    // apart, and of those the ones that cost exactly their glyph's bytes.
    int firstKeys = 0;
    int firstAtGlyphCost = 0;
    int laterKeys = 0;
    int laterAtGlyphCost = 0;
    std::optional<int> exitStatus;
    std::size_t fileBytes = 0;      // the batch file's size (0: none)
    long peakResidentKb = 0;        // VmHWM at the last wait for a key
    long privateKb = 0;             // private resident memory then
};

// With `eachKey`, every key's figures are printed as they are measured. With
// `quiet`, the program is started with --quiet (the notes after the run left
// out); an older build without that option is started without it.
TypicalRunFigures measureTypicalRun(const std::string& binary, bool eachKey = false, bool quiet = true);

// Whether the program takes --quiet: it comes to its first key wait with it.
bool takesQuiet(const std::string& binary);

struct KeyCost {
    std::string what;
    std::size_t bytes = 0;
    std::size_t bound = 0;
    std::size_t glyphBytes = 0;  // for a key typed at the end of a line: its glyph's bytes; else 0
};

// Empty when the run could not be driven to the keys measured.
std::vector<KeyCost> measureKeyCosts(const std::string& binary);

}  // namespace meridox::bench
