#pragma once
// Line input: writes a prompt at the cursor, lets the operator type and edit
// one line, and turns it into one answer.
#include <string>
#include <string_view>

#include "console/TextConsole.h"

namespace meridox {

class LineInput {
public:
    explicit LineInput(TextConsole& console) : console_(console) {}

    // Reads one answer. Throws BreakRequested (console/RunError.h) on Ctrl+C
    // or Ctrl+Break, after moving to the end of the line and emptying the
    // type-ahead.
    std::string readLine(std::string_view prompt);

private:
    TextConsole& console_;
};

}  // namespace meridox
