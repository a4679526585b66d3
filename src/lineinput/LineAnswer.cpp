/*
 * Picks the one answer out of a finished line: deriveAnswer finds the first byte that is not blank
 * and, by whether it is a quote, passes line and index to one of two helpers.
 */
#include "lineinput/LineAnswer.h"

namespace meridox {
namespace {

constexpr char kBlank = ' ';
constexpr char kQuote = '"';
constexpr char kComma = ',';

std::size_t skipBlanks(std::string_view line, std::size_t from) {
    while (from < line.size() && line[from] == kBlank) ++from;
    return from;
}

LineAnswer quotedAnswer(std::string_view line, std::size_t open) {
    const std::size_t close = line.find(kQuote, open + 1);
    // An unclosed quote keeps commas and trailing blanks as text and still counts as one item.
    if (close == std::string_view::npos) return {std::string(line.substr(open + 1)), true};
    std::string text(line.substr(open + 1, close - open - 1));
    const bool single = skipBlanks(line, close + 1) == line.size();
    return {std::move(text), single};
}

LineAnswer plainAnswer(std::string_view line, std::size_t first) {
    const std::size_t comma = line.find(kComma, first);
    // AB , C gives AB and false; a lone comma gives an empty text and false.
    std::string_view item = line.substr(first, comma == std::string_view::npos ? line.npos : comma - first);
    while (!item.empty() && item.back() == kBlank) item.remove_suffix(1);
    return {std::string(item), comma == std::string_view::npos};
}

}  // namespace

LineAnswer deriveAnswer(std::string_view line) {
    const std::size_t first = skipBlanks(line, 0);
    if (first == line.size()) return {};
    if (line[first] == kQuote) return quotedAnswer(line, first);
    return plainAnswer(line, first);
}

}  // namespace meridox
