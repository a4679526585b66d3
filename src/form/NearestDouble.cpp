#include "form/NearestDouble.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace meridox {
namespace {

// A whole number of any size, 32 bits a limb, the lowest limb first, with
// no high limb of zero.
class BigNumber {
public:
    BigNumber() = default;
    explicit BigNumber(std::uint32_t value) {
        if (value != 0) limbs_.push_back(value);
    }

    bool isZero() const { return limbs_.empty(); }

    long long bitLength() const {
        if (limbs_.empty()) return 0;
        return static_cast<long long>(limbs_.size() - 1) * 32 + std::bit_width(limbs_.back());
    }

    // this = this * factor + addend
    void multiplyAdd(std::uint32_t factor, std::uint32_t addend) {
        std::uint64_t carry = addend;
        for (auto& limb : limbs_) {
            const std::uint64_t product = static_cast<std::uint64_t>(limb) * factor + carry;
            limb = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
        trim();
    }

    BigNumber shiftedLeft(long long bits) const {
        BigNumber out;
        if (limbs_.empty()) return out;
        const auto whole = static_cast<std::size_t>(bits / 32);
        const auto part = static_cast<unsigned>(bits % 32);
        out.limbs_.assign(whole, 0);
        std::uint32_t carry = 0;
        for (const auto limb : limbs_) {
            out.limbs_.push_back(part == 0 ? limb : (limb << part) | carry);
            carry = part == 0 ? 0 : limb >> (32 - part);
        }
        if (carry != 0) out.limbs_.push_back(carry);
        return out;
    }

    friend int compare(const BigNumber& a, const BigNumber& b) {
        if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
        for (std::size_t i = a.limbs_.size(); i-- > 0;) {
            if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
        }
        return 0;
    }

    // this = this - smaller, where smaller is no greater than this
    void subtract(const BigNumber& smaller) {
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < limbs_.size(); ++i) {
            std::int64_t value = static_cast<std::int64_t>(limbs_[i]) - borrow -
                                 (i < smaller.limbs_.size() ? smaller.limbs_[i] : 0);
            borrow = value < 0 ? 1 : 0;
            limbs_[i] = static_cast<std::uint32_t>(value + (borrow << 32));
        }
        trim();
    }

private:
    void trim() {
        while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
    }

    std::vector<std::uint32_t> limbs_;
};

constexpr int kMantissaBits = 53;                // the significand, its leading 1 included
constexpr long long kLowestExponent = -1074;     // the smallest double is 1 x 2^-1074
constexpr long long kHighestExponent = 1023 - 52;  // the largest is (2^53 - 1) x 2^971
constexpr std::uint64_t kHiddenBit = std::uint64_t{1} << (kMantissaBits - 1);

double signed_(double magnitude, bool negative) { return negative ? -magnitude : magnitude; }

double infinity(bool negative) { return signed_(std::numeric_limits<double>::infinity(), negative); }

// The whole part of dividend / divisor, known to be under 2^55; the
// dividend keeps the remainder.
std::uint64_t divide(BigNumber& dividend, const BigNumber& divisor) {
    std::uint64_t quotient = 0;
    for (int bit = 55; bit >= 0; --bit) {
        const BigNumber part = divisor.shiftedLeft(bit);
        if (compare(dividend, part) >= 0) {
            dividend.subtract(part);
            quotient |= std::uint64_t{1} << bit;
        }
    }
    return quotient;
}

// A whole part of numerator / denominator / 2^exponent, and whether what
// is left over is more than a half, exactly a half, or less (1, 0, -1).
struct Quotient {
    std::uint64_t whole;
    int half;
};

Quotient quotientAt(const BigNumber& numerator, const BigNumber& denominator, long long exponent) {
    BigNumber remainder = numerator.shiftedLeft(std::max(0LL, -exponent));
    const BigNumber divisor = denominator.shiftedLeft(std::max(0LL, exponent));
    const std::uint64_t whole = divide(remainder, divisor);
    return {whole, compare(remainder.shiftedLeft(1), divisor)};
}

// The double of significand x 2^exponent, its bits put together: the
// significand under 2^53, and under 2^52 only at the lowest exponent (a
// subnormal, whose exponent field is 0).
double assembled(std::uint64_t significand, long long exponent) {
    if (significand < kHiddenBit) return std::bit_cast<double>(significand);
    const auto field = static_cast<std::uint64_t>(exponent - kLowestExponent + 1);
    return std::bit_cast<double>((field << (kMantissaBits - 1)) | (significand - kHiddenBit));
}

// The double nearest to numerator / denominator, both whole and the
// denominator not 0: its significand and exponent found by one exact
// division, rounded once, then put together bit by bit.
double nearestQuotient(const BigNumber& numerator, const BigNumber& denominator, bool negative) {
    if (numerator.isZero()) return signed_(0.0, negative);
    // numerator / denominator / 2^exponent lies between 2^52 and 2^54.
    long long exponent = numerator.bitLength() - denominator.bitLength() - kMantissaBits;
    if (exponent > kHighestExponent) return infinity(negative);  // at least 2^52 x 2^972
    exponent = std::max(exponent, kLowestExponent);
    Quotient quotient = quotientAt(numerator, denominator, exponent);
    if (quotient.whole >= 2 * kHiddenBit) quotient = quotientAt(numerator, denominator, ++exponent);
    std::uint64_t significand = quotient.whole;
    if (quotient.half > 0 || (quotient.half == 0 && (significand & 1) != 0)) ++significand;
    if (significand == 2 * kHiddenBit) {
        significand = kHiddenBit;
        ++exponent;
    }
    if (exponent > kHighestExponent) return infinity(negative);
    return signed_(assembled(significand, exponent), negative);
}

int digitValue(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return ch - 'a' + 10;
}

BigNumber wholeNumber(std::string_view digits, int base) {
    BigNumber value;
    for (const char ch : digits) {
        value.multiplyAdd(static_cast<std::uint32_t>(base), static_cast<std::uint32_t>(digitValue(ch)));
    }
    return value;
}

// value x 10^power, power not negative
BigNumber timesPowerOfTen(BigNumber value, long long power) {
    for (; power >= 9; power -= 9) value.multiplyAdd(1'000'000'000, 0);
    for (; power > 0; --power) value.multiplyAdd(10, 0);
    return value;
}

// More significant digits than this change the nearest double no more than
// one non-zero digit in their place does: a halfway point between two
// doubles has at most 767 of them.
constexpr std::size_t kDigitsThatMatter = 800;

}  // namespace

double nearestDouble(std::string_view digits, long long exponent, bool negative) {
    const auto first = digits.find_first_not_of('0');
    if (first == std::string_view::npos) return signed_(0.0, negative);
    digits.remove_prefix(first);
    const auto last = digits.find_last_not_of('0');
    exponent += static_cast<long long>(digits.size() - last - 1);
    digits.remove_suffix(digits.size() - last - 1);
    // The number lies between 10^(place - 1) and 10^place.
    const long long place = static_cast<long long>(digits.size()) + exponent;
    if (place > 309) return infinity(negative);       // at least 10^309
    if (place < -323) return signed_(0.0, negative);  // under 10^-324, under half the smallest double
    std::string kept(digits.substr(0, std::min(digits.size(), kDigitsThatMatter)));
    if (kept.size() < digits.size()) {
        // The last digit is not 0, so what is cut off is more than nothing.
        exponent += static_cast<long long>(digits.size() - kept.size()) - 1;
        kept += '1';
    }
    const BigNumber number = wholeNumber(kept, 10);
    if (exponent >= 0) return nearestQuotient(timesPowerOfTen(number, exponent), BigNumber(1), negative);
    return nearestQuotient(number, timesPowerOfTen(BigNumber(1), -exponent), negative);
}

double nearestDouble(std::string_view digits, int base) {
    const auto first = digits.find_first_not_of('0');
    if (first == std::string_view::npos) return 0.0;
    digits.remove_prefix(first);
    // At least base^(size - 1), which from 2^1024 on is past every double.
    if (digits.size() > 1024) return infinity(false);
    return nearestQuotient(wholeNumber(digits, base), BigNumber(1), false);
}

}  // namespace meridox
