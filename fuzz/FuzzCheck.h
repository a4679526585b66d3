#pragma once
// The fuzz targets' one assertion: when an invariant breaks it says which,
// then aborts, so libFuzzer keeps the input as a crash and exits non-zero.
// Unlike assert() it stays on in every build type.
#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition, what)                                                          \
    do {                                                                                     \
        if (!(condition)) {                                                                  \
            std::fprintf(stderr, "invariant broken at %s:%d: %s\n", __FILE__, __LINE__, what); \
            std::abort();                                                                    \
        }                                                                                    \
    } while (0)
