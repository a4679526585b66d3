#pragma once
// Text rules the form applies to answers once they are read.
#include <string>
#include <string_view>

namespace meridox {

// The answer without its last four characters when they are exactly the
// four-character extension and something stands before them; otherwise the
// answer unchanged. At most one extension goes.
std::string stripExtension(std::string_view answer, std::string_view extension);

}  // namespace meridox
