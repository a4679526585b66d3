#pragma once
// The upper halves (codes 128-255) of the DOS code pages beside 437, as
// Unicode; 0 where a code page has no character for a code. Written by
// scripts/codepage-tables.
#include <array>

namespace meridox::codepages {

struct UpperHalf {
    int number;
    std::array<char32_t, 128> chars;
};

extern const std::array<UpperHalf, 14> kUpperHalves;

}  // namespace meridox::codepages
