#pragma once
// A number written in digits turned into the double nearest to it, worked
// out with whole numbers of any size: the answer is the same whatever
// precision the processor's floating-point unit keeps between steps (the x87
// unit's 80 bits or SSE2's 64). Ties go to the even double; a number at or
// past the largest double's halfway point to the next power of two is an
// infinity, one at or under half the smallest double (ties to even) is 0.
#include <string_view>

namespace meridox {

// The double nearest to the decimal digits times 10 to the power exponent,
// negated when negative. The digits are '0' to '9' only; none is 0.
double nearestDouble(std::string_view digits, long long exponent, bool negative);

// The double nearest to the whole number written in base (2 to 16) with
// the digits '0' to '9' and 'A' to 'F' or 'a' to 'f', each less than base.
double nearestDouble(std::string_view digits, int base);

}  // namespace meridox
