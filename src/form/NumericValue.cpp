#include "form/NumericValue.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <system_error>

#include "dos/AsciiCase.h"

namespace meridox {
namespace {

bool isSkipped(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; }
bool isDigit(char ch) { return ch >= '0' && ch <= '9'; }

// Walks the text once, from the front.
class NumberReader {
public:
    explicit NumberReader(std::string_view text) : text_(text) {}

    double read() {
        skipBlanks();
        const double value = peek() == '&' ? readBased() : readDecimal();
        return applyTypeMark(value);
    }

private:
    char peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
    void skipBlanks() {
        while (pos_ < text_.size() && isSkipped(text_[pos_])) ++pos_;
    }
    // The next character after any skipped blanks.
    char next() {
        skipBlanks();
        return peek();
    }

    // Appends the run of digits at the cursor (blanks inside skipped) to out;
    // returns how many digits there were.
    int takeDigits(std::string& out) {
        int count = 0;
        while (isDigit(next())) {
            out += text_[pos_++];
            ++count;
        }
        return count;
    }

    double readDecimal();
    double readBased();
    double applyTypeMark(double value);

    std::string_view text_;
    std::size_t pos_ = 0;
};

// The decimal place of the mantissa's first non-zero digit (1 for 1 to 9.99,
// 0 for .1 to .999, -1 for .01 ...), or nothing when every digit is zero.
std::optional<long long> leadingPlace(std::string_view mantissa) {
    const auto point = mantissa.find('.');
    const std::string_view whole = mantissa.substr(0, point);
    const auto firstWhole = whole.find_first_not_of('0');
    if (firstWhole != std::string_view::npos) return static_cast<long long>(whole.size() - firstWhole);
    if (point == std::string_view::npos) return std::nullopt;
    const auto firstFraction = mantissa.substr(point + 1).find_first_not_of('0');
    if (firstFraction == std::string_view::npos) return std::nullopt;
    return -static_cast<long long>(firstFraction);
}

// The exponent's digits as a number, capped far beyond any double's range.
long long exponentOf(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    long long value = 0;
    for (char ch : text) {
        if (isDigit(ch) && value < 1'000'000'000'000LL) value = value * 10 + (ch - '0');
    }
    return negative ? -value : value;
}

// A reading outside the range of a double: an infinity when it is too large,
// zero when it is too small.
double outOfRange(std::string_view mantissa, std::string_view exponent, bool negative) {
    const auto lead = leadingPlace(mantissa);
    const double magnitude =
        lead && *lead + exponentOf(exponent) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -magnitude : magnitude;
}

double NumberReader::readDecimal() {
    bool negative = false;
    if (next() == '+' || peek() == '-') negative = text_[pos_++] == '-';
    std::string mantissa;
    int digits = takeDigits(mantissa);
    if (next() == '.') {
        mantissa += text_[pos_++];
        digits += takeDigits(mantissa);
    }
    if (digits == 0) return 0.0;
    std::string exponentText;
    const char mark = upperAscii(next());
    if (mark == 'E' || mark == 'D') {
        ++pos_;
        if (next() == '+' || peek() == '-') exponentText += text_[pos_++];
        if (takeDigits(exponentText) == 0) exponentText.clear();
    }
    const std::string number = (negative ? "-" : "") + mantissa + (exponentText.empty() ? "" : "e" + exponentText);
    double value = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    return result.ec == std::errc::result_out_of_range ? outOfRange(mantissa, exponentText, negative) : value;
}

double NumberReader::readBased() {
    ++pos_;  // the ampersand; nothing is skipped after it
    int base = 8;
    const char letter = upperAscii(peek());
    if (letter == 'H' || letter == 'O') {
        base = letter == 'H' ? 16 : 8;
        ++pos_;
    }
    double value = 0.0;
    for (; pos_ < text_.size(); ++pos_) {
        const char ch = upperAscii(text_[pos_]);
        int digit = -1;
        if (isDigit(ch)) digit = ch - '0';
        if (base == 16 && ch >= 'A' && ch <= 'F') digit = ch - 'A' + 10;
        if (digit < 0 || digit >= base) break;
        value = value * base + digit;
    }
    return value;
}

// ! and # are passed over; % and & make the value a whole number of 16 or 32
// bits. A value outside the mark's range is left as read.
double NumberReader::applyTypeMark(double value) {
    const char mark = peek();
    double low = 0.0;
    double high = 0.0;
    if (mark == '%') {
        low = -32768.0;
        high = 32767.0;
    } else if (mark == '&') {
        low = -2147483648.0;
        high = 2147483647.0;
    } else {
        return value;
    }
    const double whole = std::nearbyint(value);
    return whole >= low && whole <= high ? whole : value;
}

}  // namespace

double numericValue(std::string_view text) { return NumberReader(text).read(); }

}  // namespace meridox
