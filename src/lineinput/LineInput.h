#pragma once
// Line input: writes a prompt at the cursor, lets the operator type and edit
// one line, and turns it into one answer.
#include <cstddef>
#include <string>
#include <string_view>

#include "console/TextConsole.h"

namespace meridox {

class LineDisplay;

class LineInput {
public:
    // The question, when given, is told to the console before each line.
    explicit LineInput(TextConsole& console, std::string_view question = {}) : console_(console), question_(question) {}

    // Reads one answer. Throws BreakRequested (dos/RunError.h) on Ctrl+C
    // or Ctrl+Break, with the cursor right after the typed line; the entry
    // empties the type-ahead and ends the run.
    std::string readLine(std::string_view prompt);

private:
    // Edits one line from the cursor until Enter; returns the edited bytes.
    std::string editLine();
    void finishLine(LineDisplay& display, const std::string& line, std::size_t pos);
    [[noreturn]] void breakAtEnd(LineDisplay& display, const std::string& line, std::size_t pos);

    TextConsole& console_;
    std::string_view question_;
};

// readLine for the question named: a key script that ends before the line
// is answered ends the run with InputEnded naming the question.
std::string readAnswer(TextConsole& console, std::string_view prompt, std::string_view question);

}  // namespace meridox
