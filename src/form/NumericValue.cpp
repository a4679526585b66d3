#include "form/NumericValue.h"

#include <cmath>
#include <string>

#include "dos/AsciiCase.h"
#include "form/NearestDouble.h"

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
    long long takeDigits(std::string& out) {
        long long count = 0;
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

// The digits of the number are read as written, then turned into a double
// once (form/NearestDouble.h), so that no step depends on the precision the
// floating-point unit keeps.
double NumberReader::readDecimal() {
    bool negative = false;
    if (next() == '+' || peek() == '-') negative = text_[pos_++] == '-';
    std::string digits;
    long long count = takeDigits(digits);
    long long fraction = 0;
    if (next() == '.') {
        ++pos_;
        fraction = takeDigits(digits);
        count += fraction;
    }
    if (count == 0) return 0.0;
    std::string exponentText;
    const char mark = upperAscii(next());
    if (mark == 'E' || mark == 'D') {
        ++pos_;
        if (next() == '+' || peek() == '-') exponentText += text_[pos_++];
        if (takeDigits(exponentText) == 0) exponentText.clear();
    }
    return nearestDouble(digits, exponentOf(exponentText) - fraction, negative);
}

double NumberReader::readBased() {
    ++pos_;  // the ampersand; nothing is skipped after it
    int base = 8;
    const char letter = upperAscii(peek());
    if (letter == 'H' || letter == 'O') {
        base = letter == 'H' ? 16 : 8;
        ++pos_;
    }
    const std::size_t first = pos_;
    for (; pos_ < text_.size(); ++pos_) {
        const char ch = upperAscii(text_[pos_]);
        const bool octal = ch >= '0' && ch <= '7';
        const bool decimal = isDigit(ch);
        const bool hex = ch >= 'A' && ch <= 'F';
        if (!(base == 8 ? octal : decimal || hex)) break;
    }
    return nearestDouble(text_.substr(first, pos_ - first), base);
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
