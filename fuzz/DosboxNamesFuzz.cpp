// DOSBox's short names on any host names and directory listings. Input
// layout: a byte that picks a number, then lines: the first a typed name,
// the others a directory's entries (at most 64).
//
// Checked: a short name is made exactly when the name does not fit eight
// letters and an extension of three; it has at most 8+3 characters, upper
// case, no blank, at most one dot, the name's first letters and "~N" with
// the number asked for, and it does not depend on the name's case. Of a
// listing, an entry alone with its first letters is found as that entry by
// its own short name (number 1, typed in any case) and by no other number;
// one that shares them is undecided; a found entry is one of the listing
// whose short name is the name typed; the answer does not depend on the
// listing's order or on the typed name's case. The names of a directory
// read in order are one for each entry, upper case, without blanks; an 8.3
// name that no entry before it has is kept, and a later case twin of it is
// given a numbered name instead. Each input is checked under DOSBox 0.74's
// names and under DOSBox-X's, whose 8.3 names also hold none of
// " + = , ; : < > [ ] | \ ? * or a control character, and start with no dot,
// and whose short names have "_" for those characters.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "dos/AsciiCase.h"
// The short names' header (moves with the drive map's folder).
#include "drivemap/DosboxNames.h"

namespace {

using meridox::AliasMatch;
using meridox::DosboxNaming;
using meridox::dosboxAliasOf;
using meridox::dosboxNamesInOrder;
using meridox::dosboxShortName;
using meridox::upperAscii;

constexpr std::size_t kMaxEntries = 64;

std::string lowerAscii(std::string_view text) {
    std::string out(text);
    for (char& ch : out) ch = ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
    return out;
}

bool unsafeForDosboxX(char ch) {
    const auto code = static_cast<unsigned char>(ch);
    return code < 32 || code == 127 || std::string_view("\"+=,;:<>[]|\\?*").find(ch) != std::string_view::npos;
}

// A name DOSBox keeps: no blank, at most eight letters before the first dot
// and at most three after it; for DOSBox-X also at least one before it, no
// second dot and none of the characters it does not keep ("." and ".."
// are kept all the same).
bool fitsEightThree(std::string_view name, DosboxNaming naming) {
    if (name.find(' ') != std::string_view::npos) return false;
    const std::size_t dot = name.find('.');
    if (naming == DosboxNaming::DosboxX && name != "." && name != "..") {
        if (dot == 0 || std::any_of(name.begin(), name.end(), unsafeForDosboxX)) return false;
        if (name.empty() || (dot != std::string_view::npos && name.find('.', dot + 1) != std::string_view::npos)) return false;
    }
    if (dot == std::string_view::npos) return name.size() <= 8;
    return dot <= 8 && name.size() - dot - 1 <= 3;
}

// The short name's letters before its "~N": what the numbering counts by.
std::string firstLettersOf(const std::string& alias) {
    const std::string base = alias.substr(0, alias.find('.'));
    return base.substr(0, base.rfind('~'));
}

void checkShortName(std::string_view name, int number, DosboxNaming naming) {
    const std::optional<std::string> alias = dosboxShortName(name, number, naming);
    FUZZ_CHECK(alias.has_value() == !fitsEightThree(name, naming), "a short name exactly for a name that is no 8.3 name");
    FUZZ_CHECK(dosboxShortName(lowerAscii(name), number, naming) == alias, "the short name does not depend on case");
    if (!alias) return;
    const std::string& s = *alias;
    const std::size_t dot = s.find('.');
    const std::string base = s.substr(0, dot);
    FUZZ_CHECK(base.size() <= 8, "a short name has at most eight letters before its dot");
    if (dot != std::string::npos) {
        FUZZ_CHECK(s.size() - dot - 1 <= 3, "a short name's extension has at most three letters");
        FUZZ_CHECK(s.find('.', dot + 1) == std::string::npos, "a short name has at most one dot");
    }
    FUZZ_CHECK(s.find(' ') == std::string::npos, "a short name has no blank");
    FUZZ_CHECK(std::none_of(s.begin(), s.end(), [](char ch) { return ch >= 'a' && ch <= 'z'; }),
               "a short name is upper case");
    const std::string tail = "~" + std::to_string(number);
    FUZZ_CHECK(base.ends_with(tail), "a short name's letters end in ~N with its number");
    std::string source = upperAscii(name);
    std::erase(source, ' ');
    if (naming == DosboxNaming::DosboxX) std::replace_if(source.begin(), source.end(), unsafeForDosboxX, '_');
    const std::string first = firstLettersOf(s);
    std::string_view undotted = source;
    while (undotted.starts_with('.')) undotted.remove_prefix(1);
    FUZZ_CHECK(source.starts_with(first) || undotted.starts_with(first), "a short name starts with the name's first letters");
}

// A directory's entries, and how many of them share the first letters of
// their short names with this number.
struct Listing {
    std::vector<std::string> entries;
    DosboxNaming naming = DosboxNaming::Dosbox074;
    std::size_t sharing(const std::string& firstLetters, int number) const {
        return static_cast<std::size_t>(std::count_if(entries.begin(), entries.end(), [&](const std::string& entry) {
            const std::optional<std::string> alias = dosboxShortName(entry, number, naming);
            return alias && firstLettersOf(*alias) == firstLetters;
        }));
    }
};

void checkFound(std::string_view typed, const AliasMatch& match, const Listing& listing) {
    if (match.found == AliasMatch::Found::One) {
        FUZZ_CHECK(std::find(listing.entries.begin(), listing.entries.end(), match.entry) != listing.entries.end(),
                   "a found entry is one of the listing");
        FUZZ_CHECK(dosboxShortName(match.entry, 1, listing.naming) == upperAscii(typed), "a found entry's short name is the name typed");
    } else {
        FUZZ_CHECK(match.entry.empty(), "no entry named unless one is found");
    }
    if (typed.find('~') == std::string_view::npos) FUZZ_CHECK(match.found == AliasMatch::Found::None, "no ~, no alias");
}

bool sameMatch(const AliasMatch& a, const AliasMatch& b) { return a.found == b.found && a.entry == b.entry; }

void checkLookups(std::string_view typed, const Listing& listing) {
    const AliasMatch match = dosboxAliasOf(typed, listing.entries, listing.naming);
    checkFound(typed, match, listing);
    FUZZ_CHECK(sameMatch(match, dosboxAliasOf(lowerAscii(typed), listing.entries, listing.naming)), "the typed name's case is no matter");
    std::vector<std::string> reversed(listing.entries.rbegin(), listing.entries.rend());
    FUZZ_CHECK(sameMatch(match, dosboxAliasOf(typed, reversed, listing.naming)), "the listing's order is no matter");
}

// Each entry by its own short name.
void checkOwnNames(const Listing& listing, int number) {
    for (const std::string& entry : listing.entries) {
        const std::optional<std::string> own = dosboxShortName(entry, 1, listing.naming);
        if (!own) continue;
        const bool alone = listing.sharing(firstLettersOf(*own), 1) == 1;
        const AliasMatch match = dosboxAliasOf(lowerAscii(*own), listing.entries, listing.naming);
        if (alone) {
            FUZZ_CHECK(match.found == AliasMatch::Found::One && match.entry == entry,
                       "an entry alone with its first letters is found by its short name");
        } else {
            FUZZ_CHECK(match.found == AliasMatch::Found::Undecided, "an entry that shares its first letters is undecided");
        }
        const std::optional<std::string> other = dosboxShortName(entry, number, listing.naming);
        if (number > 1 && other && listing.sharing(firstLettersOf(*other), number) == 1) {
            FUZZ_CHECK(dosboxAliasOf(*other, listing.entries, listing.naming).found == AliasMatch::Found::None,
                       "an entry alone with its first letters is number 1 only");
        }
    }
}

void checkNamesInOrder(const Listing& listing) {
    const std::vector<std::string> names = dosboxNamesInOrder(listing.entries, listing.naming);
    FUZZ_CHECK(names.size() == listing.entries.size(), "a name for each entry");
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        FUZZ_CHECK(name.find(' ') == std::string::npos, "a directory's name has no blank");
        FUZZ_CHECK(std::none_of(name.begin(), name.end(), [](char ch) { return ch >= 'a' && ch <= 'z'; }),
                   "a directory's name is upper case");
        const std::string& entry = listing.entries[i];
        if (!fitsEightThree(entry, listing.naming) || entry.find('~') != std::string::npos) continue;
        std::string kept = upperAscii(entry);
        if (!kept.empty() && kept.back() == '.') kept.pop_back();
        const bool taken = std::find(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(i), kept) !=
                           names.begin() + static_cast<std::ptrdiff_t>(i);
        if (!taken) {
            FUZZ_CHECK(name == kept, "an 8.3 name no entry before it has is kept");
        } else {
            FUZZ_CHECK(name != kept && name.find('~') != std::string::npos, "a later twin is given a numbered name");
        }
    }
}

std::vector<std::string> linesOf(std::string_view text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start <= text.size() && lines.size() <= kMaxEntries;) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The numbers a directory can give: up to six digits, as a typed name can
// say them.
int numberFrom(std::uint8_t byte) {
    constexpr int kNumbers[] = {1, 2, 9, 10, 99, 100, 12345, 999999};
    return byte < 248 ? 1 + byte % 40 : kNumbers[byte - 248];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int number = numberFrom(data[0]);
    std::vector<std::string> lines = linesOf(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    const std::string typed = lines.front();
    Listing listing;
    listing.entries.assign(lines.begin() + 1, lines.end());

    for (const DosboxNaming naming : {DosboxNaming::Dosbox074, DosboxNaming::DosboxX}) {
        listing.naming = naming;
        checkShortName(typed, number, naming);
        for (const std::string& entry : listing.entries) checkShortName(entry, number, naming);
        checkLookups(typed, listing);
        checkOwnNames(listing, number);
        checkNamesInOrder(listing);
    }
    return 0;
}
