#include "drivemap/DosboxNames.h"

#include <algorithm>

#include "dos/AsciiCase.h"

namespace meridox {
namespace {

// Where the "~" of a short name's number stands: the last one before the
// extension, since the first letters may hold a "~" of the host name's own
// ("old~stuff" is OLD~ST~1).
std::size_t numberTilde(std::string_view shortName) { return shortName.substr(0, shortName.find('.')).rfind('~'); }

// The short name's part before its "~N": what the numbering counts by.
std::string prefixOf(const std::string& shortName) { return shortName.substr(0, numberTilde(shortName)); }

// The number after the "~" of a typed short name; 0 when it has none.
int numberOf(std::string_view typed) {
    const std::size_t tilde = numberTilde(typed);
    if (tilde == std::string_view::npos) return 0;
    int number = 0;
    std::size_t i = tilde + 1;
    for (; i < typed.size() && typed[i] >= '0' && typed[i] <= '9' && number < 100000; ++i) number = number * 10 + (typed[i] - '0');
    return i == tilde + 1 ? 0 : number;
}

}  // namespace

std::optional<std::string> dosboxShortName(std::string_view hostName, int number) {
    std::string name = upperAscii(hostName);
    const bool hadBlanks = std::erase(name, ' ') > 0;
    bool makeShort = hadBlanks;
    std::string_view rest = name;
    std::size_t dot = rest.find('.');
    if (dot != std::string_view::npos && rest.size() - dot > 4) {
        // An extension longer than three: leading dots go, and it is cut.
        while (!rest.empty() && rest.front() == '.') rest.remove_prefix(1);
        makeShort = true;
        dot = rest.find('.');
    }
    const std::size_t length = dot == std::string_view::npos ? rest.size() : dot;
    if (!makeShort && length <= 8) return std::nullopt;
    const std::string digits = std::to_string(number);
    const std::size_t copied = length + digits.size() + 1 > 8 ? 8 - digits.size() - 1 : length;
    std::string alias = std::string(rest.substr(0, copied)) + "~" + digits;
    if (dot != std::string_view::npos) alias += rest.substr(rest.rfind('.'), 4);
    return alias;
}

AliasMatch dosboxAliasOf(std::string_view typed, const std::vector<std::string>& entries) {
    const int number = numberOf(typed);
    if (number <= 0) return {};
    const std::string wanted = upperAscii(typed);
    std::vector<std::string> sharing;  // the entries numbered together with the name typed
    std::vector<std::string> matching;
    for (const std::string& entry : entries) {
        const std::optional<std::string> alias = dosboxShortName(entry, number);
        if (!alias || prefixOf(*alias) != prefixOf(wanted)) continue;
        sharing.push_back(entry);
        if (*alias == wanted) matching.push_back(entry);
    }
    if (matching.empty()) return {};
    // Alone with its first letters, an entry is number 1.
    if (sharing.size() == 1) return number == 1 ? AliasMatch{AliasMatch::Found::One, matching.front()} : AliasMatch{};
    return AliasMatch{AliasMatch::Found::Undecided, {}};
}

}  // namespace meridox
