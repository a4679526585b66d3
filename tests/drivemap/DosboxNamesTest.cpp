// The short names DOSBox gives host names that are no DOS names, and which
// entry of a directory a typed short name stands for.
#include "drivemap/DosboxNames.h"

#include <gtest/gtest.h>

namespace meridox {
namespace {

TEST(DosboxShortName, LikeDosboxMakesThem) {
    const struct {
        const char* host;
        int number;
        std::optional<std::string> alias;
    } cases[] = {
        {"Quest-Door", 1, "QUEST-~1"},
        {"QUEST", 1, std::nullopt},           // a DOS name already
        {"doors", 1, std::nullopt},           // in any case
        {"qx.cfg", 1, std::nullopt},
        {"My Doors", 1, "MYDOOR~1"},          // blanks go
        {"Long Directory Name", 12, "LONGD~12"},
        {"archive.tar.gz", 1, "ARCHIV~1.GZ"},  // the last extension
        {"notes.text", 1, "NOTES~1.TEX"},     // an extension of four
        {".profile", 1, "PROFIL~1"},          // leading dots go before a long extension
        {"abcdefgh", 1, std::nullopt},
        {"abcdefghi", 2, "ABCDEF~2"},
        {"old~stuff", 1, "OLD~ST~1"},          // a "~" of its own stays among the first letters
    };
    for (const auto& c : cases) EXPECT_EQ(dosboxShortName(c.host, c.number), c.alias) << c.host;
}

TEST(DosboxAlias, OnlyAnEntryAloneWithItsFirstLettersCanBeToldForSure) {
    using Found = AliasMatch::Found;
    const std::vector<std::string> one{"Quest-Door", "WC30", "doors"};
    const std::vector<std::string> two{"Quest-Door", "Quest-Game", "WC30"};
    const std::vector<std::string> tilde{"old~stuff", "~y Documents", "OLD"};
    const struct {
        const char* typed;
        const std::vector<std::string>* entries;
        Found found;
        const char* entry;
    } cases[] = {
        {"QUEST-~1", &one, Found::One, "Quest-Door"},
        {"quest-~1", &one, Found::One, "Quest-Door"},
        {"QUEST-~2", &one, Found::None, ""},  // alone, it is number 1
        {"QUEST-~1", &two, Found::Undecided, ""},
        {"QUEST-~2", &two, Found::Undecided, ""},
        {"OTHER~1", &one, Found::None, ""},
        {"QUEST", &one, Found::None, ""},
        {"OLD~ST~1", &tilde, Found::One, "old~stuff"},  // the number is after the last "~"
        {"~YDOCU~1", &tilde, Found::One, "~y Documents"},
        {"OLD~1", &tilde, Found::None, ""},      // not the host name's own "~"
    };
    for (const auto& c : cases) {
        const AliasMatch match = dosboxAliasOf(c.typed, *c.entries);
        EXPECT_EQ(match.found, c.found) << c.typed;
        EXPECT_EQ(match.entry, c.entry) << c.typed;
    }
}

// A directory as Linux read it, in its order, and the names DOSBox 0.74
// showed for each entry when it listed that directory: case twins numbered
// in that order, long names numbered among those of the same first letters,
// a DOS name of its own kept.
TEST(DosboxNamesInOrder, AsDosboxNamedADirectory) {
    const std::vector<std::string> entries{".",     "..",          "quest-door",     "my file", "Quest-Door",
                                           "doors", "A.TXT",       "abcdef~1",       "QUEST-DUNGEON",
                                           "x.y.z", "Doors",       "DOORS",          "ABCDEFGHIJ.TXT",
                                           "a.txt", "abcdefghijk.txt", ".hidden.conf"};
    // (what it calls "." and ".." is its own; they are read all the same)
    const std::vector<std::string> names{"QUEST-~1",     "MYFILE~1", "QUEST-~2",
                                         "DOORS", "A.TXT",    "ABCDEF~1",     "QUEST-~3", "X.Y.Z",
                                         "DOORS~1", "DOORS~2", "ABCDEF~1.TXT", "A~1.TXT", "ABCDEF~2.TXT",
                                         "HIDDEN~1.CON"};
    const std::vector<std::string> named = dosboxNamesInOrder(entries);
    ASSERT_EQ(named.size(), entries.size());
    EXPECT_EQ(std::vector<std::string>(named.begin() + 2, named.end()), names);
}

TEST(DosboxNamesInOrder, TheFirstOfCaseTwinsKeepsTheName) {
    const struct {
        std::vector<std::string> entries;
        std::vector<std::string> names;
    } cases[] = {
        {{"doors", "DOORS"}, {"DOORS", "DOORS~1"}},
        {{"DOORS", "doors"}, {"DOORS", "DOORS~1"}},
        {{"qx.cfg", "QX.CFG", "Qx.Cfg"}, {"QX.CFG", "QX~1.CFG", "QX~2.CFG"}},
        {{"WC30", "doors"}, {"WC30", "DOORS"}},
    };
    for (const auto& c : cases) EXPECT_EQ(dosboxNamesInOrder(c.entries), c.names) << c.entries.front();
}

// The folders of one directory as DOSBox-X 2026.08.02 listed them with
// `dir /b` (and DOSBox 0.74 and DOSBox Staging 0.83, which keep the names
// that are no 8.3 names only for blanks and length): DOSBox-X gives every
// name with one of " + = , ; : < > [ ] | ? * a short name, those characters
// "_" in it.
TEST(DosboxNamesInOrder, DosboxXTurnsTheCharactersDosCannotTakeIntoUnderscores) {
    const std::vector<std::string> entries{"Quest-Door", "a+b", "x,y", "p=q", "s;t", "u[v", "Long Folder"};
    const struct {
        DosboxNaming naming;
        std::vector<std::string> names;
    } cases[] = {
        {DosboxNaming::DosboxX, {"QUEST-~1", "A_B~1", "X_Y~1", "P_Q~1", "S_T~1", "U_V~1", "LONGFO~1"}},
        {DosboxNaming::Dosbox074, {"QUEST-~1", "A+B", "X,Y", "P=Q", "S;T", "U[V", "LONGFO~1"}},
    };
    for (const auto& c : cases) EXPECT_EQ(dosboxNamesInOrder(entries, c.naming), c.names);
}

// DOSBox-X's rule on its own: what is no 8.3 name is shortened, what is one
// is kept, and names that become the same are numbered together.
TEST(DosboxShortName, DosboxXShortensEveryNameThatIsNoEightThreeName) {
    const struct {
        const char* host;
        int number;
        std::optional<std::string> alias;
    } cases[] = {
        {"a+b", 1, "A_B~1"},
        {"a]b.c=d", 2, "A_B~2.C_D"},         // the extension too
        {"x.y.z", 1, "X~1.Z"},               // a second dot
        {".hidden", 1, "HIDDEN~1"},          // a name that starts with a dot
        {"Quest-Door", 1, "QUEST-~1"},       // as 0.74 makes it
        {"qx.cfg", 1, std::nullopt},         // an 8.3 name
        {"a-b_c!", 1, std::nullopt},         // of characters DOS takes
        {"a\tb", 1, "A_B~1"},               // a control character
    };
    for (const auto& c : cases) EXPECT_EQ(dosboxShortName(c.host, c.number, DosboxNaming::DosboxX), c.alias) << c.host;
    EXPECT_EQ(dosboxNamesInOrder({"a+b", "a=b", "A_B"}, DosboxNaming::DosboxX),
              (std::vector<std::string>{"A_B~1", "A_B~2", "A_B"}));
}

TEST(DosboxAlias, DosboxXNamesAreFoundOnlyUnderDosboxX) {
    const std::vector<std::string> entries{"a+b", "p=q", "Quest-Door"};
    const AliasMatch x = dosboxAliasOf("A_B~1", entries, DosboxNaming::DosboxX);
    EXPECT_EQ(x.found, AliasMatch::Found::One);
    EXPECT_EQ(x.entry, "a+b");
    EXPECT_EQ(dosboxAliasOf("A_B~1", entries).found, AliasMatch::Found::None);
    EXPECT_EQ(dosboxAliasOf("QUEST-~1", entries, DosboxNaming::DosboxX).entry, "Quest-Door");
}

}  // namespace
}  // namespace meridox
