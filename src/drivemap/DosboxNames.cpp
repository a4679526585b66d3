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

}  // namespace

std::vector<std::string> dosboxNamesInOrder(const std::vector<std::string>& entries) {
    std::vector<std::string> names;
    std::vector<std::string> sorted;  // every short name so far
    std::vector<Numbered> numbered;   // the numbered ones
    for (const std::string& entry : entries) {
        std::string name = upperAscii(entry);
        bool makeShort = std::erase(name, ' ') > 0;
        std::size_t dot = name.find('.');
        if (dot != std::string::npos && name.size() - dot > 4) {
            name.erase(0, name.find_first_not_of('.') == std::string::npos ? name.size() : name.find_first_not_of('.'));
            makeShort = true;
            dot = name.find('.');
        }
        const std::size_t length = dot == std::string::npos ? name.size() : dot;
        makeShort = makeShort || length > 8;
        if (!makeShort) {
            std::string plain = name;
            withoutTrailingDot(plain);
            makeShort = std::binary_search(sorted.begin(), sorted.end(), plain);
        }
        std::string shortName = name;
        if (makeShort) {
            const int number = nextNumber(numbered, name);
            const std::string digits = std::to_string(number);
            const std::size_t copied = length + digits.size() + 1 > 8 ? 8 - digits.size() - 1 : length;
            shortName = name.substr(0, copied) + "~" + digits;
            if (dot != std::string::npos) shortName += name.substr(name.rfind('.'), 4);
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
