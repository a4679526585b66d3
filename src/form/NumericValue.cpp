#include "form/NumericValue.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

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

// The exponent's digits as a number, capped far beyond any double's range.
long long exponentOf(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    long long value = 0;
    for (char ch : text) {
        if (isDigit(ch) && value < 1'000'000'000'000LL) value = value * 10 + (ch - '0');
    }
    return negative ? -value : value;
}

// Up to 15 digits make a whole number that a double holds exactly, and so are
// the powers of ten up to 10^22: one multiplication or division of the two,
// rounded once, is then the nearest double. That covers the answers typed in
// practice, without the C library's general conversion and its tables (a
// few more pages of memory for a run). Not where arithmetic is carried out
// wider than a double (the x87 unit), where it would be rounded twice.
std::optional<double> exactValue(std::string_view digits, long long exponent) {
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr long long kLastPower = 22;
    if (FLT_EVAL_METHOD != 0) return std::nullopt;
    const auto first = digits.find_first_not_of('0');
    if (first == std::string_view::npos) return 0.0;
    digits.remove_prefix(first);
    if (digits.size() > 15 || exponent < -kLastPower || exponent > kLastPower) return std::nullopt;
    long long whole = 0;
    for (char ch : digits) whole = whole * 10 + (ch - '0');
    const double value = static_cast<double>(whole);
    return exponent < 0 ? value / kPowers[-exponent] : value * kPowers[exponent];
}

// The double nearest to the digits times ten to the exponent: an
// infinity when it is too large, zero when it is too small. strtod rounds
// correctly, as std::from_chars does, but from_chars would bring the maths
// library in (for its rounding-mode calls), and with it about 330 kB of
// resident memory for every run. The decimal point is folded into the
// exponent, so the text strtod reads has no point for a locale to differ on.
double decimalValue(std::string_view digits, long long exponent, bool negative) {
    if (const auto exact = exactValue(digits, exponent)) return negative ? -*exact : *exact;
    std::string number = negative ? "-" : "";
    number += digits;
    number += 'e';
    number += std::to_string(exponent);
    return std::strtod(number.c_str(), nullptr);
}

double NumberReader::readDecimal() {
    bool negative = false;
    if (next() == '+' || peek() == '-') negative = text_[pos_++] == '-';
    std::string digits;
    takeDigits(digits);
    int fractionDigits = 0;
    if (next() == '.') {
        ++pos_;
        fractionDigits = takeDigits(digits);
    }
    if (digits.empty()) return 0.0;
    std::string exponentText;
    const char mark = upperAscii(next());
    if (mark == 'E' || mark == 'D') {
        ++pos_;
        if (next() == '+' || peek() == '-') exponentText += text_[pos_++];
        if (takeDigits(exponentText) == 0) exponentText.clear();
    }
    return decimalValue(digits, exponentOf(exponentText) - fractionDigits, negative);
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

// The whole number nearest to a value, halves to even, as the FPU rounds by
// default. Done by hand, so that the program needs no maths library: loading
// and relocating one costs every run about 300 kB of resident memory for
// this one function.
double nearestWhole(double value) {
    constexpr double kFirstUnitStep = 4503599627370496.0;  // 2^52: from here on every double is whole
    const double magnitude = std::fabs(value);
    if (!(magnitude < kFirstUnitStep)) return value;  // whole already, infinite or not a number
    return std::copysign((magnitude + kFirstUnitStep) - kFirstUnitStep, value);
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
    const double whole = nearestWhole(value);
    return whole >= low && whole <= high ? whole : value;
}

}  // namespace

double numericValue(std::string_view text) { return NumberReader(text).read(); }

}  // namespace meridox
