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

void withoutTrailingDot(std::string& name) {
    if (!name.empty() && name.back() == '.') name.pop_back();
}

// How DOSBox compares a name with a short name as it numbers them: a short
// name with a "~" by its letters before it, as many as the name can have
// beside the number.
int compareShort(const std::string& name, const std::string& shortName) {
    const std::size_t tilde = shortName.find('~');
    if (tilde == std::string::npos) return name.compare(shortName);
    std::size_t count = tilde;
    const std::size_t numberSize = std::min(shortName.find('.', tilde), shortName.size()) - tilde;
    const std::size_t nameSize = std::min<std::size_t>(std::min(name.find('.'), name.size()), 8);
    if (nameSize > count + numberSize) count = nameSize - numberSize;
    return name.substr(0, count).compare(shortName.substr(0, count));
}

struct Numbered {
    std::string shortName;
    int number = 0;
};

// The number the next short name of these letters gets: one more than the
// last of those that compare equal, in the sorted list of numbered names.
int nextNumber(const std::vector<Numbered>& numbered, const std::string& name) {
    int low = 0, high = static_cast<int>(numbered.size()) - 1, found = 0;
    while (low <= high) {
        int mid = (low + high) / 2;
        const int res = compareShort(name, numbered[static_cast<std::size_t>(mid)].shortName);
        if (res > 0) {
            low = mid + 1;
        } else if (res < 0) {
            high = mid - 1;
        } else {
            do {
                found = numbered[static_cast<std::size_t>(mid)].number;
                ++mid;
            } while (static_cast<std::size_t>(mid) < numbered.size() &&
                     compareShort(name, numbered[static_cast<std::size_t>(mid)].shortName) == 0);
            break;
        }
    }
    return found + 1;
}

// Kept sorted by strcmp, as DOSBox keeps its lists: after the last that is
// not greater.
template <class T, class Key>
void insertSorted(std::vector<T>& list, T item, Key key) {
    const auto at = std::upper_bound(list.begin(), list.end(), item, [&key](const T& a, const T& b) { return key(a) < key(b); });
    list.insert(at, std::move(item));
}

// A character DOSBox-X does not keep in a short name.
bool unsafeInShortName(char ch) {
    const auto code = static_cast<unsigned char>(ch);
    return code <= 32 || code == 127 || std::string_view("\"+=,;:<>[]|\\?*").find(ch) != std::string_view::npos;
}

bool anyUnsafe(std::string_view part) { return std::any_of(part.begin(), part.end(), unsafeInShortName); }

// DOSBox-X's test of an 8.3 name: one to eight characters, then at most one
// dot and three more, none of them unsafe.
bool notEightThree(std::string_view name) {
    const std::size_t dot = name.find('.');
    const std::string_view base = name.substr(0, dot);
    if (base.empty() || base.size() > 8 || anyUnsafe(base)) return true;
    if (dot == std::string_view::npos) return false;
    const std::string_view extension = name.substr(dot + 1);
    return extension.find('.') != std::string_view::npos || extension.size() > 3 || anyUnsafe(extension);
}

// A host name made ready for its short name: upper case, without blanks,
// without the leading dots DOSBox drops; where its first dot stands, and
// whether it needs a short name for what it is alone.
struct Prepared {
    std::string name;
    std::size_t dot = std::string::npos;
    std::size_t length = 0;  // the characters before the first dot
    bool makeShort = false;
};

Prepared prepared(std::string_view hostName, DosboxNaming naming) {
    const bool dosboxX = naming == DosboxNaming::DosboxX;
    Prepared p{upperAscii(hostName)};
    p.makeShort = std::erase(p.name, ' ') > 0;
    const bool dotEntry = p.name == "." || p.name == "..";
    const std::size_t dot = p.name.find('.');
    // An extension longer than three (for DOSBox-X also a name that starts
    // with a dot): leading dots go, and it is cut.
    if (dot != std::string::npos && (p.name.size() - dot > 4 || (dosboxX && dot == 0 && !dotEntry))) {
        p.name.erase(0, std::min(p.name.find_first_not_of('.'), p.name.size()));
        p.makeShort = true;
    }
    if (dosboxX && !dotEntry && notEightThree(p.name)) {
        p.makeShort = true;
        std::replace_if(p.name.begin(), p.name.end(), unsafeInShortName, '_');
    }
    p.dot = p.name.find('.');
    p.length = p.dot == std::string::npos ? p.name.size() : p.dot;
    p.makeShort = p.makeShort || p.length > 8;
    return p;
}

// The first letters, "~" and the number, and the last extension cut to three.
std::string shortened(const Prepared& p, int number) {
    const std::string digits = std::to_string(number);
    const std::size_t copied = p.length + digits.size() + 1 > 8 ? 8 - digits.size() - 1 : p.length;
    std::string alias = p.name.substr(0, copied) + "~" + digits;
    if (p.dot != std::string::npos) alias += p.name.substr(p.name.rfind('.'), 4);
    return alias;
}

}  // namespace

std::vector<std::string> dosboxNamesInOrder(const std::vector<std::string>& entries, DosboxNaming naming) {
    std::vector<std::string> names;
    std::vector<std::string> sorted;  // every short name so far
    std::vector<Numbered> numbered;   // the numbered ones
    for (const std::string& entry : entries) {
        const Prepared p = prepared(entry, naming);
        bool makeShort = p.makeShort;
        if (!makeShort) {
            std::string plain = p.name;
            withoutTrailingDot(plain);
            makeShort = std::binary_search(sorted.begin(), sorted.end(), plain);
        }
        std::string shortName = p.name;
        if (makeShort) {
            const int number = nextNumber(numbered, p.name);
            shortName = shortened(p, number);
            if (shortName.size() > 12) shortName.resize(12);
            withoutTrailingDot(shortName);
            insertSorted(numbered, Numbered{shortName, number}, [](const Numbered& n) { return n.shortName; });
        }
        withoutTrailingDot(shortName);
        insertSorted(sorted, shortName, [](const std::string& n) { return n; });
        names.push_back(shortName);
    }
    return names;
}

std::optional<std::string> dosboxShortName(std::string_view hostName, int number, DosboxNaming naming) {
    const Prepared p = prepared(hostName, naming);
    if (!p.makeShort) return std::nullopt;
    return shortened(p, number);
}

AliasMatch dosboxAliasOf(std::string_view typed, const std::vector<std::string>& entries, DosboxNaming naming) {
    const int number = numberOf(typed);
    if (number <= 0) return {};
    const std::string wanted = upperAscii(typed);
    std::vector<std::string> sharing;  // the entries numbered together with the name typed
    std::vector<std::string> matching;
    for (const std::string& entry : entries) {
        const std::optional<std::string> alias = dosboxShortName(entry, number, naming);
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
