#pragma once
// The short names DOSBox gives host names that are no DOS names: upper
// case, blanks left out, the first letters then "~" and a number, and the
// last extension cut to three ("Quest-Door" is QUEST-~1). The number counts
// the names of a directory that share those first letters, in the order
// DOSBox happened to read them, so only a name that shares them with no
// other can be told for sure.
//
// DOSBox-X goes further: a name that is no 8.3 name (a second dot, or one of
// " + = , ; : < > [ ] | \ ? * or a control character in it) always gets a
// short name, and those characters become "_" in it ("a+b" is A_B~1).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace meridox {

// Whose short names: DOSBox 0.74's (which DOSBox Staging keeps) or DOSBox-X's.
enum class DosboxNaming { Dosbox074, DosboxX };

// The short name DOSBox gives this host name with this number; nullopt when
// it keeps the name (it fits eight letters and an extension of three).
std::optional<std::string> dosboxShortName(std::string_view hostName, int number,
                                           DosboxNaming naming = DosboxNaming::Dosbox074);

// Which of a directory's entries DOSBox calls by the short name typed.
struct AliasMatch {
    enum class Found { None, One, Undecided } found = Found::None;
    std::string entry;  // One: the entry's host name
};
AliasMatch dosboxAliasOf(std::string_view typed, const std::vector<std::string>& entries,
                         DosboxNaming naming = DosboxNaming::Dosbox074);

// The names DOSBox gives the entries of a directory it reads in this order
// (the system's directory order, "." and ".." included), one for each: a
// name that is a DOS name already is kept upper case unless an entry read
// before has it (a case twin: `doors` then `DOORS` are DOORS and DOORS~1),
// and the others are numbered as DOSBox numbers them.
std::vector<std::string> dosboxNamesInOrder(const std::vector<std::string>& entries,
                                            DosboxNaming naming = DosboxNaming::Dosbox074);

}  // namespace meridox
