/*
 * Cuts a path at its separators in one pass.
 */
#include "dos/PathParts.h"

namespace meridox {

std::vector<std::string> pathParts(std::string_view path, std::string_view separators, EmptyParts empty) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Goes one step past the end, so the last part is stored without a separator after it:
    // "WC\DOORS" is finished at i = 8.
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i < path.size() && separators.find(path[i]) == std::string_view::npos) continue;
        if (i > start || empty == EmptyParts::Kept) parts.emplace_back(path.substr(start, i - start));
        start = i + 1;
    }
    return parts;
}

}  // namespace meridox
