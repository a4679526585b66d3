#pragma once
// The DOS code page of the answers: which code a typed character is kept
// as, and so which byte the batch file holds for it. A board running
// natively reads the file in the system's OEM code page (850, 852, 866...);
// code page 437 is the one the program always had. The screens draw every
// code with its code page 437 glyph whatever the code page of the answers.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace meridox::codepages {
struct UpperHalf;
}

namespace meridox {

class CodePage {
public:
    // Code page 437.
    CodePage() = default;
    // The code page of that number, when the program has its table.
    static std::optional<CodePage> numbered(int number);
    // Every number `numbered` knows, in order.
    static std::vector<int> numbers();

    int number() const;

    // The code a typed character is kept as: printable ASCII is itself, a
    // character among this code page's codes 128-255 its code (and the
    // house glyph 127 in every code page). None for a control character or
    // one this code page lacks.
    std::optional<std::uint8_t> codeOf(char32_t ch) const;
    // The same for a byte a code page 437 terminal sends (codes 128-255).
    std::optional<std::uint8_t> codeOfCp437(std::uint8_t byte) const;
    // The character a code stands for: codes 127-255 by this code page (0
    // where it has none), any lower code itself.
    char32_t charOf(std::uint8_t code) const;
    // DOS text in UTF-8, for what is said about it outside the screens:
    // codes below 127 unchanged, the others as their characters ('?' for a
    // code without one).
    std::string utf8(std::string_view text) const;

private:
    explicit CodePage(const codepages::UpperHalf* half) : half_(half) {}
    const codepages::UpperHalf* half_ = nullptr;  // nullptr: code page 437
};

}  // namespace meridox
