#pragma once
// A path taken apart at its separators: a DOS name at either of DOS's two,
// a host path at its host's own.
#include <string>
#include <string_view>
#include <vector>

namespace meridox {

// Backslash and slash: DOS and Windows take both.
inline constexpr std::string_view kDosSeparators = "\\/";

inline bool isPathSeparator(char ch) { return kDosSeparators.find(ch) != std::string_view::npos; }

// What becomes of an empty part (two separators in a row, or one at either
// end): a DOS name keeps it for its check to refuse, a path to a directory
// leaves it out.
enum class EmptyParts { Dropped, Kept };

// The parts between separators ("\WC\\DOORS\" -> {"WC", "DOORS"}; kept:
// {"", "WC", "", "DOORS", ""}, and "" is one empty part).
std::vector<std::string> pathParts(std::string_view path, std::string_view separators = kDosSeparators,
                                   EmptyParts empty = EmptyParts::Dropped);

}  // namespace meridox
