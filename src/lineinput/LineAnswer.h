#pragma once
// Turns an edited line into the one answer it holds.
#include <string>
#include <string_view>

namespace meridox {

struct LineAnswer {
    std::string text;
    // False when the line holds more than one item (an unquoted comma, or
    // anything but blanks after a closing quote); the line must be typed again.
    bool singleItem = true;
};

// Leading blanks are skipped. A line that then starts with a double quote
// gives everything up to the next double quote (or the end), kept exactly;
// otherwise the answer runs up to the first comma, without trailing blanks.
LineAnswer deriveAnswer(std::string_view line);

}  // namespace meridox
