// numericValue on any text: no crash, no undefined behaviour, and the rules
// that hold whatever the text is.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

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

// A decimal number as std::from_chars reads it too: digits, a point, an E
// exponent and a minus sign, nothing else (no blanks, no D, no plus in
// front).
bool isPlainDecimal(std::string_view text) {
    if (text.empty() || text.front() == '+') return false;
    return text.find_first_not_of("0123456789.eE+-") == std::string_view::npos;
}

// The reading of a plain decimal is the double nearest to it, which is
// what from_chars gives on the machine the fuzzer runs on.
void checkAgainstFromChars(std::string_view text, double value) {
    double nearest = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), nearest);
    if (end != text.data() + text.size()) return;  // it reads less of the text
    if (error == std::errc::result_out_of_range) {
        FUZZ_CHECK(std::isinf(value) || value == 0.0, "a number past the doubles is an infinity or 0");
        FUZZ_CHECK(std::signbit(value) == (text.front() == '-'), "a number past the doubles keeps its sign");
        return;
    }
    if (error == std::errc{}) FUZZ_CHECK(sameValue(value, nearest), "a decimal reads as the double nearest to it");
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
    if (isPlainDecimal(text)) checkAgainstFromChars(text, value);
    if (isShortDigitRun(text)) FUZZ_CHECK(value == digitRunValue(text), "plain digits read as their number");
    return 0;
}
