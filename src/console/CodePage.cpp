/*
 * Maps characters to the one-byte codes of a DOS code page and back. A null half_ stands for code
 * page 437, which goes through the cp437 functions; any other page points into the static table
 * kUpperHalves and searches or indexes its 128 characters. Codes below 128 are the same in every
 * page, so they are settled before the table is reached.
 */
#include "console/CodePage.h"

#include <algorithm>

#include "console/CodePageTables.h"
#include "console/Cp437.h"

namespace meridox {
namespace {

constexpr int kCp437 = 437;
constexpr std::uint8_t kHouse = 127;
constexpr std::uint8_t kNoBreakSpace437 = 255;

}  // namespace

std::optional<CodePage> CodePage::numbered(int number) {
    if (number == kCp437) return CodePage();
    for (const codepages::UpperHalf& half : codepages::kUpperHalves) {
        if (half.number == number) return CodePage(&half);
    }
    return std::nullopt;
}

std::vector<int> CodePage::numbers() {
    std::vector<int> out{kCp437};
    for (const codepages::UpperHalf& half : codepages::kUpperHalves) out.push_back(half.number);
    std::sort(out.begin(), out.end());
    return out;
}

int CodePage::number() const { return half_ == nullptr ? kCp437 : half_->number; }

std::optional<std::uint8_t> CodePage::codeOf(char32_t ch) const {
    if (half_ == nullptr) return cp437::fromUnicode(ch);
    if (ch >= 0x20 && ch <= 0x7E) return static_cast<std::uint8_t>(ch);
    if (ch == cp437::toUnicode(kHouse)) return kHouse;
    // The table marks a code without a character by 0, so a NUL let through here would match the
    // first such gap and come back as a valid code.
    if (ch == 0) return std::nullopt;
    const auto& chars = half_->chars;
    const auto at = std::find(chars.begin(), chars.end(), ch);
    if (at == chars.end()) return std::nullopt;
    // The table starts at code 128: a match at index 5 gives 0x85.
    return static_cast<std::uint8_t>(0x80 + (at - chars.begin()));
}

std::optional<std::uint8_t> CodePage::codeOfCp437(std::uint8_t byte) const {
    if (half_ == nullptr) return byte;
    // toUnicode draws 255 as a plain blank, which codeOf would turn into code 32; naming U+00A0
    // keeps it a no-break space.
    return codeOf(byte == kNoBreakSpace437 ? U'\u00A0' : cp437::toUnicode(byte));
}

char32_t CodePage::charOf(std::uint8_t code) const {
    if (code < kHouse) return code;
    if (code == kHouse) return cp437::toUnicode(kHouse);
    if (half_ == nullptr) return code == kNoBreakSpace437 ? U'\u00A0' : cp437::toUnicode(code);
    return half_->chars[static_cast<std::size_t>(code - 0x80)];
}

std::string CodePage::utf8(std::string_view text) const {
    std::string out;
    for (const char byte : text) {
        const auto code = static_cast<std::uint8_t>(byte);
        if (code < kHouse) {
            out += byte;
            continue;
        }
        const char32_t ch = charOf(code);
        out += ch == 0 ? std::string("?") : cp437::encodeUtf8(ch);
    }
    return out;
}

}  // namespace meridox
