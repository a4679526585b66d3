#include "lineinput/LineAnswer.h"

#include <gtest/gtest.h>

namespace meridox {
namespace {

struct AnswerCase {
    std::string_view line;
    std::string_view text;
    bool singleItem;
};

const AnswerCase kAnswerCases[] = {
    {"", "", true},
    {"     ", "", true},
    {"   abc   ", "abc", true},
    {"a b", "a b", true},
    {"a,b", "a", false},
    {"abc,", "abc", false},
    {"\"a,b\"", "a,b", true},
    {"\"  x  \"", "  x  ", true},
    {"\"abc", "abc", true},
    {"\"ab\"c", "ab", false},
    {"\"ab\"   ", "ab", true},
    {"  \"ab\" , c", "ab", false},
    {"ab\"cd", "ab\"cd", true},
    // A quote that is not the line's first byte is kept, so this line is
    // one item, quotes and all.
    {"abc \"de\"", "abc \"de\"", true},
    {"\"\"", "", true},
    {"\"abc \" ", "abc ", true},
    {"abc \x01\xB0", "abc \x01\xB0", true},
};

TEST(LineAnswerTest, DerivesTheAnswerAndCountsItems) {
    for (const auto& c : kAnswerCases) {
        const LineAnswer answer = deriveAnswer(c.line);
        EXPECT_EQ(answer.text, c.text) << "line [" << c.line << "]";
        EXPECT_EQ(answer.singleItem, c.singleItem) << "line [" << c.line << "]";
    }
}

}  // namespace
}  // namespace meridox
