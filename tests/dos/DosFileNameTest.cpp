/*
 * Checks how a typed DOS name becomes a full one: split into parts, upper-cased, cut to eight and
 * three, and put on a drive and its current directory. The small helpers wrap checkDosFileName,
 * giving back either the error number or the full name, so that most tests are a table of names
 * and results run in one loop. The drives are made up in memory: one drive whose current directory
 * is a fixed list of parts, or C: and D: with a directory for each. The rest pin down the length
 * limit, when the current directory is asked for, and which parts count as the host's.
 */
#include "dos/DosFileName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/RunError.h"

namespace meridox {
namespace {

// Lower case, so the tables show which parts are the host's: these stay as they are, while typed
// parts come out in upper case.
const std::vector<std::string> kWorkMain{"work", "main"};

// The list is copied into the function returned, which may therefore outlive the argument; each
// call hands out a fresh copy.
CurrentDirectory currentDirectoryOf(std::vector<std::string> parts) {
    return [parts] { return parts; };
}

// The error number a name check raises, or 0 when the name passes.
int checkError(std::string_view name, const std::vector<std::string>& cwd = kWorkMain) {
    try {
        checkDosFileName(name, oneDrive(currentDirectoryOf(cwd)));
        return 0;
    } catch (const RunError& error) {
        return error.number();
    }
}

// For names that must pass: a refused one lets its RunError out, which ends the calling test at
// that row.
std::string fullNameOf(std::string_view name, const std::vector<std::string>& cwd = kWorkMain) {
    return checkDosFileName(name, oneDrive(currentDirectoryOf(cwd))).fullName();
}

TEST(DosFileNameTest, NamesThatPassAndTheirFullNames) {
    struct Case {
        std::string_view name;
        std::string_view full;
    };
    // A part without a dot gets one after eight bytes: ABCDEFGHIJKL gives ABCDEFGH, then IJK, and
    // the L is dropped. A dot with nothing after it vanishes, as in DIR. above.
    const Case cases[] = {
        {"DOORX.BAT", "C:\\work\\main\\DOORX.BAT"},
        {"doorx.bat", "C:\\work\\main\\DOORX.BAT"},
        {"C:DOORX.BAT", "C:\\work\\main\\DOORX.BAT"},
        {"c:\\wc\\doorx.bat", "C:\\WC\\DOORX.BAT"},
        {"/wc/doors\\qx.bat", "C:\\WC\\DOORS\\QX.BAT"},
        {"A.B", "C:\\work\\main\\A.B"},
        {"ABCDEFGHI", "C:\\work\\main\\ABCDEFGH.I"},
        {"ABCDEFGHIJKL", "C:\\work\\main\\ABCDEFGH.IJK"},
        {"A.BATX", "C:\\work\\main\\A.BAT"},
        {"DIR.\\A.BAT", "C:\\work\\main\\DIR\\A.BAT"},
        {".\\A.BAT", "C:\\work\\main\\A.BAT"},
        {"..\\A.BAT", "C:\\work\\A.BAT"},
        {"..\\..\\A.BAT", "C:\\A.BAT"},
        {"\\WC\\..\\A.BAT", "C:\\A.BAT"},
        {"SUB\\..\\A.BAT", "C:\\work\\main\\A.BAT"},
        {"MY DOOR.BAT", "C:\\work\\main\\MY DOOR.BAT"},
        {"\x84\xE1.BAT", "C:\\work\\main\\\x84\xE1.BAT"},  // bytes above 127 stay as they are
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fullNameOf(c.name), c.full) << c.name;
    }
}

TEST(DosFileNameTest, NamesThatFail) {
    struct Case {
        std::string_view name;
        int error;
    };
    // A colon as the second byte makes the first byte a drive, even a digit or another colon,
    // hence kDeviceUnavailable for 1: and ::. In KYBD: and LPT1: the colon comes later, so these
    // fail as names.
    const Case cases[] = {
        {"ABCDEFGHI.BAT", kBadFileName},  // the 9th byte began the extension: a second dot
        {"", kBadFileName},
        {".BAT", kBadFileName},           // an empty batch name with its extension
        {"A.B.BAT", kBadFileName},
        {"DIR\\", kBadFileName},          // an empty last part
        {"DIR\\.BAT", kBadFileName},
        {"A\\\\B", kBadFileName},
        {"\\", kBadFileName},
        {"C:", kBadFileName},
        {"..\\..\\..\\A.BAT", kBadFileName},  // above the root
        {"\\..\\A.BAT", kBadFileName},
        {"...\\A.BAT", kBadFileName},
        {".PROFILE", kBadFileName},
        {"KYBD:.BAT", kBadFileName},      // devices are not supported
        {"LPT1:", kBadFileName},
        {"D:\\X.BAT", kDeviceUnavailable},
        {"d:x.bat", kDeviceUnavailable},
        {"D:A*B", kDeviceUnavailable},    // the drive fails before the parts are read
        {"1:X.BAT", kDeviceUnavailable},
        {"::X.BAT", kDeviceUnavailable},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(checkError(c.name), c.error) << c.name;
    }
}

// A refused name says why, for the notes after the run (the report on the
// screen is the number's message alone).
TEST(DosFileNameTest, ARefusedNameSaysWhy) {
    const struct {
        const char* name;
        const char* why;
    } cases[] = {
        {"ABCDEFGHI.BAT", "ABCDEFGHI.BAT has more than eight characters before its extension"},
        {"A.B.BAT", "A.B.BAT has more than one dot"},
        {".BAT", ".BAT begins with a dot"},
        {"DIR\\", "the name has an empty part (two backslashes, or one at its end)"},
        {"A<B.BAT", "the character < is not allowed in a DOS name"},
        {"A\x01.BAT", "control code 1 is not allowed in a DOS name"},
        {"..\\..\\..\\A.BAT", "the name goes above the root directory"},
    };
    for (const auto& c : cases) {
        try {
            checkDosFileName(c.name, oneDrive(currentDirectoryOf(kWorkMain)));
            // Records the failure without leaving the loop, so the remaining rows are still
            // checked.
            ADD_FAILURE() << c.name << " passed";
        } catch (const RunError& error) {
            EXPECT_EQ(error.number(), kBadFileName) << c.name;
            EXPECT_EQ(error.detail(), c.why) << c.name;
        }
    }
}

TEST(DosFileNameTest, RefusedBytesFailInAnyPart) {
    // The zero byte is added by itself because building a string from a literal stops at the first
    // one.
    const std::string refused = std::string("\"+,:;<=>[]|*?\x01\x1F") + '\0';
    for (char ch : refused) {
        // The byte goes third in both names, so that the colon is tested as part of a name and not
        // taken for a drive's.
        const std::string inName = "AB" + std::string(1, ch) + "C.BAT";
        const std::string inDir = "\\W" + std::string(1, ch) + "C\\A.BAT";
        // The byte is reported as a number, since control codes and the zero byte would not show
        // in the message.
        EXPECT_EQ(checkError(inName), kBadFileName) << static_cast<int>(ch);
        EXPECT_EQ(checkError(inDir), kBadFileName) << static_cast<int>(ch);
    }
    // Even in the bytes of an extension that are dropped.
    EXPECT_EQ(checkError("A.BATX*"), kBadFileName);
}

// Beside each checked part the part as typed: its case kept, not cut to
// eight and three, ".." taking both away; the current directory's parts the
// host's in both.
TEST(DosFileNameTest, EachPartIsKeptAsTypedBesideTheCheckedOne) {
    // In each row both lists have the same length, so an index means the same part in either.
    // Quest-Door has ten bytes: the checked part is QUEST-DO.OR, the typed one is left whole.
    const struct {
        std::string_view name;
        std::vector<std::string> parts;
        std::vector<std::string> typed;
    } cases[] = {
        {"d:\\Quest-Door\\DoorX.bat", {"QUEST-DO.OR", "DOORX.BAT"}, {"Quest-Door", "DoorX.bat"}},
        {"C:/Quest.Door/x", {"QUEST.DOO", "X"}, {"Quest.Door", "x"}},
        {"\\a\\LongFolderName\\..\\b\\.\\c.txt", {"A", "B", "C.TXT"}, {"a", "b", "c.txt"}},
        {"sub\\x.bat", {"work", "main", "SUB", "X.BAT"}, {"work", "main", "sub", "x.bat"}},
        {"..\\x.bat", {"work", "X.BAT"}, {"work", "x.bat"}},
    };
    DosDrives drives = oneDrive(currentDirectoryOf(kWorkMain));
    // Lets D: pass as well. The names on it here start at the root, so its current directory does
    // not matter.
    drives.exists = [](char letter) { return letter == 'C' || letter == 'D'; };
    for (const auto& c : cases) {
        const DosFileName name = checkDosFileName(c.name, drives);
        EXPECT_EQ(name.parts, c.parts) << c.name;
        EXPECT_EQ(name.typed, c.typed) << c.name;
    }
}

TEST(DosFileNameTest, FullNameOf129BytesPassesAnd130Fails) {
    std::string dirs;
    for (int i = 0; i < 13; ++i) dirs += "\\ABCDEFGH";  // "C:" and 117 bytes
    // 2 for the drive, 13 times 9 for the directories and 10 for the last part with its backslash:
    // 129. The next name has one byte more.
    ASSERT_EQ(fullNameOf(dirs + "\\ABCDEF.GH").size(), 129u);
    EXPECT_EQ(checkError(dirs + "\\ABCDEFG.HI"), kBadFileName);
    // Bytes dropped from an extension do not count.
    EXPECT_EQ(fullNameOf(dirs + "\\ABCDE.GHIJKLM").size(), 129u);
}

TEST(DosFileNameTest, HostCurrentDirectoryIsTakenAsItIsAndNotCounted) {
    // Lower case, dots and a length far beyond the limit: the host's own.
    std::vector<std::string> cwd{"tmp", "build.dir", "a.b.c"};
    for (int i = 0; i < 20; ++i) cwd.push_back("a-rather-long-directory-name");
    const DosFileName name = checkDosFileName("X.BAT", oneDrive(currentDirectoryOf(cwd)));
    EXPECT_EQ(name.hostParts, cwd.size());
    // Must hold before front() and back() are called, which need a list that is not empty.
    ASSERT_EQ(name.parts.size(), cwd.size() + 1);
    EXPECT_EQ(name.parts.front(), "tmp");
    EXPECT_EQ(name.parts.back(), "X.BAT");
}

TEST(DosFileNameTest, PartsGoUpThroughTheCurrentDirectory) {
    const DosFileName name = checkDosFileName("..\\doors\\qx.bat", oneDrive(currentDirectoryOf(kWorkMain)));
    EXPECT_EQ(name.parts, (std::vector<std::string>{"work", "DOORS", "QX.BAT"}));
    // Of work and main, ".." took main away, so one host part is left; DOORS and QX.BAT were typed
    // and are not counted.
    EXPECT_EQ(name.hostParts, 1u);
    EXPECT_EQ(checkError("..\\..\\..\\X.BAT"), kBadFileName);
    EXPECT_EQ(checkError("..\\X.BAT", {}), kBadFileName);  // the current directory is the root
}

TEST(DosFileNameTest, CurrentDirectoryIsAskedOnlyForRelativeNames) {
    int asked = 0;
    // Counts through a reference to the local above, so it must not be used after this test
    // returns.
    const CurrentDirectory counting = [&asked] {
        ++asked;
        return kWorkMain;
    };
    checkDosFileName("\\WC\\X.BAT", oneDrive(counting));
    checkDosFileName("C:/WC/X.BAT", oneDrive(counting));
    EXPECT_EQ(asked, 0);
    // A drive letter without a backslash after it is still relative, so this name needs the
    // directory.
    checkDosFileName("C:X.BAT", oneDrive(counting));
    EXPECT_EQ(asked, 1);
}

// Drives C: and D:, D: current with WC\SUB as its current directory.
DosDrives twoDrives() {
    DosDrives drives;
    drives.current = 'D';
    drives.exists = [](char letter) { return letter == 'C' || letter == 'D'; };
    drives.currentDirectory = [](char letter) {
        return letter == 'D' ? DriveDirectory{{"WC", "SUB"}, true, false} : DriveDirectory{};
    };
    return drives;
}

TEST(DosFileNameTest, NamesOnTheHostsDrivesTakeEachDrivesCurrentDirectory) {
    const struct {
        const char* name;
        const char* full;
    } cases[] = {
        {"x.bat", "D:\\WC\\SUB\\X.BAT"},
        {"..\\x.bat", "D:\\WC\\X.BAT"},
        {"\\x.bat", "D:\\X.BAT"},
        {"c:x.bat", "C:\\X.BAT"},
        {"d:x.bat", "D:\\WC\\SUB\\X.BAT"},
        {"C:\\WC\\X.BAT", "C:\\WC\\X.BAT"},
    };
    for (const auto& c : cases) EXPECT_EQ(checkDosFileName(c.name, twoDrives()).fullName(), c.full) << c.name;
    // E: is refused with a path from the root too, so the letter itself is checked, not just its
    // directory.
    for (const char* name : {"E:X.BAT", "E:\\X.BAT", "1:X.BAT", "::X.BAT"}) {
        try {
            checkDosFileName(name, twoDrives());
            ADD_FAILURE() << name << " passed";
        } catch (const RunError& error) {
            EXPECT_EQ(error.number(), kDeviceUnavailable) << name;
        }
    }
}

TEST(DosFileNameTest, ADrivesCurrentDirectoryCountsInThe129Bytes) {
    // D:\WC\SUB\ is 10 bytes: 119 more make 129, 120 more 130.
    std::string dirs;
    for (int i = 0; i < 12; ++i) dirs += "ABCDEFGH\\";
    // The part becomes ABCDEFGH.IJ, so the dot put in counts towards the length although it was
    // not typed.
    const std::string fits = dirs + "ABCDEFGHIJ";  // 108 + 11 bytes once the 9th begins the extension
    ASSERT_EQ(checkDosFileName(fits, twoDrives()).fullName().size(), 129u);
    try {
        checkDosFileName(dirs + "ABCDEFGH\\XYZ", twoDrives());  // 108 + 12 = 120: 130 bytes
        ADD_FAILURE() << "a name of 130 bytes passed";
    } catch (const RunError& error) {
        EXPECT_EQ(error.number(), kBadFileName);
    }
    EXPECT_EQ(checkDosFileName("\\" + dirs + "ABCDEFGH\\XYZ", twoDrives()).fullName().size(), 123u)
        << "from the root the current directory is not part of the name";
}

}  // namespace
}  // namespace meridox
