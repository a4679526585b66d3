// What the file hosts share about drives: the drive taken when the host's
// directory lies on none, the letters a refused drive's report names, a
// directory's name as the name check takes it.
#include "dos/DriveLetters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/RunError.h"

namespace meridox {
namespace {

// Keeps its own copy of the letters and matches them exactly, so a drive asked for in lower case
// is not found. An empty string means no drives.
DriveExists lettersIn(std::string letters) {
    return [letters](char letter) { return letters.find(letter) != std::string::npos; };
}

TEST(DriveLetters, TheFallbackIsCElseTheLowestLetter) {
    struct Case {
        const char* drives;
        char fallback;
        const char* listed;
    } const cases[] = {
        {"DCA", 'C', "A: C: D:"},
        {"ZEF", 'E', "E: F: Z:"},
        {"Q", 'Q', "Q:"},
        {"", 'C', ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fallbackDrive(lettersIn(c.drives)), c.fallback) << c.drives;
        EXPECT_EQ(driveLetters(lettersIn(c.drives)), c.listed) << c.drives;
    }
}

TEST(DriveLetters, ADirectoryWithASeparatorAtItsEndGetsADot) {
    // Either separator at the end gets the dot; an empty name has no last byte to look at and
    // stays empty.
    EXPECT_EQ(directoryName("D:\\"), "D:\\.");
    EXPECT_EQ(directoryName("D:\\WC/"), "D:\\WC/.");
    EXPECT_EQ(directoryName("D:\\WC"), "D:\\WC");
    EXPECT_EQ(directoryName(""), "");
}

TEST(DriveLetters, ARefusedLetterIsReportedWithTheDrivesThereAre) {
    DosDrives drives;
    drives.current = 'D';
    drives.exists = lettersIn("DE");
    drives.currentDirectory = [](char) { return DriveDirectory{}; };
    EXPECT_EQ(checkNameOnDrives("e:\\x.bat", drives).fullName(), "E:\\X.BAT");
    try {
        checkNameOnDrives("C:\\X.BAT", drives);
        FAIL() << "C: is no drive";
    } catch (const RunError& error) {
        EXPECT_EQ(error.number(), kDeviceUnavailable);
        EXPECT_EQ(error.detail(), "the drives are D: E:");
    }
    // The list of drives goes with a refused letter; a bad name on a drive that exists keeps the
    // name check's own number and reason.
    try {
        checkNameOnDrives("D:\\A<B.BAT", drives);
        FAIL() << "a refused byte";
    } catch (const RunError& error) {
        EXPECT_EQ(error.number(), kBadFileName);
        EXPECT_EQ(error.detail(), "the character < is not allowed in a DOS name");
    }
}

}  // namespace
}  // namespace meridox
