// numericValue on any text: no crash, no undefined behaviour, and the rules
// that hold whatever the text is.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "dos/DosFileName.h"
#include "form/NumericValue.h"

namespace {

bool sameValue(double a, double b) { return a == b && std::signbit(a) == std::signbit(b); }

bool canBeginNumber(char ch) {
    return (ch >= '0' && ch <= '9') || ch == '+' || ch == '-' || ch == '.' || ch == '&';
}

std::string_view afterBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

// Up to 15 plain digits: the value a double holds exactly.
bool isShortDigitRun(std::string_view text) {
    if (text.empty() || text.size() > 15) return false;
    for (char ch : text) {
        if (ch < '0' || ch > '9') return false;
    }
    return true;
}

double digitRunValue(std::string_view text) {
    double value = 0.0;
    for (char ch : text) value = value * 10 + (ch - '0');
    return value;
}

// A decimal written with nothing around it or inside it: an optional minus,
// digits with at most one point, and an optional exponent after an E.
bool isPlainDecimal(std::string_view text) {
    std::size_t i = text.starts_with('-') ? 1 : 0;
    bool digits = false;
    bool point = false;
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
        if (text[i] == '.' && !point) point = true;
        else if (text[i] >= '0' && text[i] <= '9') digits = true;
        else return false;
    }
    if (!digits) return false;
    if (i == text.size()) return true;
    ++i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    if (i == text.size()) return false;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const double value = meridox::numericValue(text);

    FUZZ_CHECK(!std::isnan(value), "a reading is never NaN");
    FUZZ_CHECK(sameValue(meridox::numericValue(""), 0.0), "the empty text is 0");
    FUZZ_CHECK(sameValue(meridox::numericValue(" \t\r\n" + std::string(text)), value),
               "blanks, tabs, CR and LF in front change nothing");
    FUZZ_CHECK(sameValue(meridox::numericValue(meridox::upperAscii(text)), value),
               "letters are read without regard to case");
    // Z continues no number and is no type mark, so it ends every reading
    // exactly where the end of the text did.
    FUZZ_CHECK(sameValue(meridox::numericValue(std::string(text) + "Z"), value),
               "what follows the number is ignored");

    const std::string_view start = afterBlanks(text);
    if (start.empty() || !canBeginNumber(start.front())) {
        FUZZ_CHECK(value == 0.0, "a text that cannot begin a number is 0");
    }
    if (isShortDigitRun(text)) FUZZ_CHECK(value == digitRunValue(text), "plain digits read as their number");
    if (isPlainDecimal(text)) {
        double nearest = 0.0;
        const auto read = std::from_chars(text.data(), text.data() + text.size(), nearest);
        if (read.ec == std::errc{} && read.ptr == text.data() + text.size()) {
            FUZZ_CHECK(sameValue(value, nearest), "a decimal reads as the double nearest to it");
        }
    }
    return 0;
}
