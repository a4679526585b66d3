// Paths taken apart: a DOS name at either separator with its empty parts
// kept for the name check, a directory's path with them left out, a POSIX
// path at its slashes alone.
#include "dos/PathParts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace meridox {
namespace {

TEST(PathParts, APathComesApartAtTheSeparatorsGiven) {
    using Parts = std::vector<std::string>;
    constexpr EmptyParts kDropped = EmptyParts::Dropped;
    constexpr EmptyParts kKept = EmptyParts::Kept;
    const struct {
        const char* path;
        std::string_view separators;
        EmptyParts empty;
        Parts parts;
    } cases[] = {
        {"\\WC30\\\\DOORS/QX\\", kDosSeparators, kDropped, {"WC30", "DOORS", "QX"}},
        {"\\", kDosSeparators, kDropped, {}},
        {"", kDosSeparators, kDropped, {}},
        {"ONE", kDosSeparators, kDropped, {"ONE"}},
        {"WC\\\\X.BAT", kDosSeparators, kKept, {"WC", "", "X.BAT"}},
        {"WC/X.BAT\\", kDosSeparators, kKept, {"WC", "X.BAT", ""}},
        {"", kDosSeparators, kKept, {""}},
        {"X.BAT", kDosSeparators, kKept, {"X.BAT"}},
        {"/", "/", kDropped, {}},
        {"/work/main", "/", kDropped, {"work", "main"}},
        {"/a//b/", "/", kDropped, {"a", "b"}},
        {"/a\\b/c", "/", kDropped, {"a\\b", "c"}},  // a backslash is a POSIX name's own
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pathParts(c.path, c.separators, c.empty), c.parts)
            << '"' << c.path << "\" at \"" << c.separators << '"' << (c.empty == kKept ? ", empty parts kept" : "");
    }
}

}  // namespace
}  // namespace meridox
