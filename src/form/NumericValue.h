#pragma once
// The value of a number written at the start of a text, read the way the
// node count is judged: a decimal number (blanks inside are skipped), or a
// whole number in hexadecimal (&H) or octal (&O or a bare &), optionally
// followed by a type mark. A text that does not begin with a number is 0.
#include <string_view>

namespace meridox {

// A number too large for a double comes back as an infinity, and a number
// that does not fit the 16- or 32-bit whole-number mark after it (% or &)
// comes back as read, unconverted; both are therefore non-zero.
double numericValue(std::string_view text);

}  // namespace meridox
