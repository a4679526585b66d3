// Writing into FAT images that mkfs.fat made, checked afterwards by
// fsck.fat and mtools, which know nothing of this program's code.
#include "fatimage/FatVolume.h"

#include <gtest/gtest.h>

#include <variant>

#include "dos/RunError.h"
#include "fatimage/DiskImage.h"
#include "support/FatImages.h"
#include "support/FaultyDevice.h"

namespace meridox {
namespace {

using test::ImageKind;
using test::MadeImage;

// FAT keeps the seconds of a write time in steps of two, so an even number is stored exactly.
const DosStamp kStamp = dosStamp(2026, 12, 26, 13, 5, 42);

// The image's volume opened over memory, written, and saved back.
struct OpenImage {
    // Reads the whole file into memory, finds the volume and builds the slice and then the volume
    // on it. The check is an EXPECT because ASSERT cannot be used in a constructor; if there is a
    // refusal, std::get throws just after.
    explicit OpenImage(const MadeImage& made) : image(made), disk(test::readBytes(made.path)) {
        const auto layout = findVolume(disk, 0);
        EXPECT_TRUE(std::holds_alternative<ImageLayout>(layout));
        const ImageLayout& found = std::get<ImageLayout>(layout);
        slice.emplace(disk, found.offset, found.length);
        volume.emplace(*slice);
    }
    // The tools read the file, not this memory, so a test must save before it runs fsck.fat or
    // mtools.
    void save() const { test::writeBytes(image.path, disk.bytes()); }

    MadeImage image;
    MemoryDevice disk;
    // Optional because the offset and length are known only once findVolume has run in the
    // constructor's body. The members are declared in the order they build on each other, so they
    // are destroyed in reverse: volume, slice, disk.
    std::optional<SliceDevice> slice;
    std::optional<FatVolume> volume;
};

struct KindCase {
    ImageKind kind;
    const char* name;
};

class EveryFatType : public ::testing::TestWithParam<KindCase> {
protected:
    // Makes an image of the FAT type under test in the fixture's own directory. GoogleTest builds
    // a new fixture for each test, so no test sees another's image.
    MadeImage make(const std::string& extra = "") {
        MadeImage made = test::makeImage(scratch, GetParam().kind, "disk.img", extra);
        EXPECT_FALSE(made.path.empty()) << "mkfs.fat or sfdisk failed";
        return made;
    }
    test::ScratchDir scratch;
};

// The two texts are looked for besides the exit status, so a wrong free count or differing FAT
// copies fail the test whatever status fsck.fat gives.
void expectClean(const MadeImage& image) {
    const test::ToolRun fsck = test::fsckImage(image);
    EXPECT_EQ(fsck.status, 0) << fsck.output;
    EXPECT_EQ(fsck.output.find("Free cluster summary"), std::string::npos) << fsck.output;
    EXPECT_EQ(fsck.output.find("FATs differ"), std::string::npos) << fsck.output;
}

// The lines of fsck.fat's report that are neither its banner and summary
// nor about clusters no file owns, the free count or the FAT copies.
std::string unexpectedFsckLines(const std::string& report) {
    // A line is let through if it contains one of these texts anywhere. What is left over is a
    // finding about files or directories, which no interrupted write may cause.
    static const std::vector<std::string> kAllowed = {
        "fsck.fat ", " files, ", "Leaving filesystem unchanged", "Reclaimed ", "unused cluster",
        "Free cluster summary uninitialized", "Free cluster summary wrong", "FATs differ but appear to be intact",
        "Using first FAT"};
    std::string rest;
    std::size_t start = 0;
    while (start < report.size()) {
        // The last line may have no newline; find then gives npos and the size takes its place.
        // For "a\nb" the ends are 1 and 3, and start becomes 4, which stops the loop.
        const std::size_t end = std::min(report.find('\n', start), report.size());
        const std::string line = report.substr(start, end - start);
        start = end + 1;
        bool allowed = line.empty();
        for (const auto& text : kAllowed) allowed = allowed || line.find(text) != std::string::npos;
        if (!allowed) rest += line + "\n";
    }
    return rest;
}

TEST_P(EveryFatType, NewFileInTheRootIsWhatMtoolsReads) {
    const MadeImage made = make();
    OpenImage open(made);
    const std::string bytes = "@ECHO OFF\r\nCD \\DOORS\r\nDOOR.EXE\r\n";
    open.volume->replaceFile(open.volume->root(), "DOORX.BAT", bytes, kStamp);
    open.save();
    expectClean(made);
    // The comparison includes the line ends, so a changed CR LF or padding after the last byte
    // would show.
    EXPECT_EQ(test::mtypeFile(made, "::DOORX.BAT").output, bytes);
    const test::ToolRun dir = test::mtools(made, "mdir", "-a ::");
    // mdir pads the name to eight characters before the extension, hence the four spaces.
    EXPECT_NE(dir.output.find("DOORX    BAT"), std::string::npos) << dir.output;
    EXPECT_NE(dir.output.find("2026-12-26  13:05"), std::string::npos) << dir.output;
}

TEST_P(EveryFatType, ReplacingInASubdirectoryFreesTheOldChainAndKeepsTheLongName) {
    const MadeImage made = make();
    const std::string old(5000, 'o');
    test::writeBytes(scratch / "old.bat", old);
    ASSERT_EQ(test::mtools(made, "mmd", "::DOORS").status, 0);
    ASSERT_EQ(test::mtools(made, "mcopy", "'" + (scratch / "old.bat") + "' '::DOORS/Long Door Name.bat'").status, 0);
    const test::ToolRun before = test::mtools(made, "mdir", "::DOORS");
    OpenImage open(made);
    const auto doors = open.volume->directory({"DOORS"});
    ASSERT_TRUE(doors);
    // Counted while the old file still holds its clusters, so the difference at the end is old
    // size less new size.
    const std::uint64_t freeBefore = open.volume->freeBytes();
    const std::string bytes(700, 'n');
    // The program is given the short alias and mcopy the long name. Reading by both names
    // afterwards shows that the long name's entries still belong to the file.
    open.volume->replaceFile(*doors, "LONGDO~1.BAT", bytes, kStamp);
    open.save();
    expectClean(made);
    EXPECT_EQ(test::mtypeFile(made, "::DOORS/Long Door Name.bat").output, bytes);
    EXPECT_EQ(test::mtypeFile(made, "::DOORS/LONGDO~1.BAT").output, bytes);
    // The image is opened anew so that the free count comes from what was saved and not from the
    // first volume's state.
    OpenImage again(made);
    const std::uint64_t cluster = again.volume->geometry().clusterBytes();
    // Both sizes are rounded up to whole clusters. With 512-byte clusters that is 10 - 2 = 8
    // freed; with 4096-byte ones 2 - 1 = 1.
    const std::uint64_t freed = (5000 + cluster - 1) / cluster - (700 + cluster - 1) / cluster;
    EXPECT_EQ(again.volume->freeBytes(), freeBefore + freed * cluster);
}

TEST_P(EveryFatType, AFullSubdirectoryGrowsByACluster) {
    const MadeImage made = make();
    ASSERT_EQ(test::mtools(made, "mmd", "::DOORS").status, 0);
    OpenImage open(made);
    const auto doors = open.volume->directory({"DOORS"});
    ASSERT_TRUE(doors);
    // A directory entry takes 32 bytes, so a cluster of 512 holds 16. Seventeen files and the two
    // dot entries make 19, which needs a second cluster.
    const std::uint32_t perCluster = open.volume->geometry().clusterBytes() / 32;
    // "." and ".." take two entries; these fill the rest and then some.
    for (std::uint32_t i = 0; i < perCluster + 1; ++i) {
        open.volume->replaceFile(*doors, "F" + std::to_string(i) + ".BAT", "file " + std::to_string(i), kStamp);
    }
    open.save();
    expectClean(made);
    // F0 lies in the directory's first cluster and the last file in the added one, so both have to
    // be reachable.
    EXPECT_EQ(test::mtypeFile(made, "::DOORS/F0.BAT").output, "file 0");
    EXPECT_EQ(test::mtypeFile(made, "::DOORS/F" + std::to_string(perCluster) + ".BAT").output,
              "file " + std::to_string(perCluster));
}

TEST_P(EveryFatType, AnInterruptedReplaceLeavesTheOldFileOrTheNewWhole) {
    const MadeImage made = make();
    // Old and new differ in letter and in length, so a mixture of the two matches neither.
    const std::string old(3000, 'o');
    test::writeBytes(scratch / "old.bat", old);
    ASSERT_EQ(test::mtools(made, "mcopy", "'" + (scratch / "old.bat") + "' ::DOORX.BAT").status, 0);
    const std::string original = test::readBytes(made.path);
    const std::string bytes(2600, 'n');
    int total = 0;
    {
        // The writes of a whole replace, counted.
        test::FaultyDevice counting(original, 0);
        const auto layout = std::get<ImageLayout>(findVolume(counting, 0));
        SliceDevice slice(counting, layout.offset, layout.length);
        FatVolume volume(slice);
        volume.replaceFile(volume.root(), "DOORX.BAT", bytes, kStamp);
        // This count sets the limit of the loop below. It holds there because each round repeats
        // the same replace on the same starting bytes.
        total = counting.writes();
    }
    // With only a few writes the loop would have hardly any points to break off at, and the test
    // would prove little.
    ASSERT_GT(total, 3);
    // Goes from no write succeeding to only the last one failing, so each gap between two writes
    // is tried once.
    for (int failFrom = 1; failFrom <= total; ++failFrom) {
        SCOPED_TRACE("writes fail from number " + std::to_string(failFrom));
        // Each round starts from the untouched image, not from what the round before left behind.
        test::FaultyDevice device(original, failFrom);
        const auto layout = std::get<ImageLayout>(findVolume(device, 0));
        SliceDevice slice(device, layout.offset, layout.length);
        FatVolume volume(slice);
        // Even a failure of the very last write must be reported, though the new file may already
        // be whole by then.
        EXPECT_THROW(volume.replaceFile(volume.root(), "DOORX.BAT", bytes, kStamp), RunError);
        // What reached the device before the failure goes into the file as it is, like a disk
        // after a power cut.
        test::writeBytes(made.path, device.bytes());
        const std::string content = test::mtypeFile(made, "::DOORX.BAT").output;
        // A replace that wrote into the old file's clusters, or switched the entry before the new
        // data was complete, would show here as neither content.
        EXPECT_TRUE(content == old || content == bytes) << content.size() << " bytes";
        // What fsck.fat may find: clusters no file owns, a free count that
        // is not known, and, cut off between the two copies of the FAT, the
        // copies differing. Each is what a disk check puts right without
        // touching a file.
        EXPECT_EQ(unexpectedFsckLines(test::fsckImage(made).output), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Images, EveryFatType,
                         ::testing::Values(KindCase{ImageKind::Floppy12, "Floppy12"},
                                           KindCase{ImageKind::Partitioned16, "Partitioned16"},
                                           KindCase{ImageKind::Fat32, "Fat32"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace meridox

namespace meridox {
namespace {

// What the entry keeps of the old file and what it gets, as mattrib reads it.
TEST(FatVolumeEntry, TheArchiveBitIsSetHiddenAndSystemStayTheDateIsTheWrites) {
    test::ScratchDir scratch;
    const MadeImage made = test::makeImage(scratch, ImageKind::Floppy12, "floppy.img");
    ASSERT_FALSE(made.path.empty());
    test::writeBytes(scratch / "old.bat", "old");
    ASSERT_EQ(test::mtools(made, "mcopy", "'" + (scratch / "old.bat") + "' ::HIDDEN.BAT").status, 0);
    // The archive bit is cleared first, so the A that mattrib shows at the end can only come from
    // the replace.
    ASSERT_EQ(test::mtools(made, "mattrib", "+h +s -a ::HIDDEN.BAT").status, 0);
    OpenImage open(made);
    // One replace over an existing file and one that creates its file: the first must keep H and
    // S, the second must get the archive bit and nothing else.
    open.volume->replaceFile(open.volume->root(), "HIDDEN.BAT", "new", dosStamp(2031, 7, 9, 23, 59, 58));
    open.volume->replaceFile(open.volume->root(), "PLAIN.BAT", "new", dosStamp(2031, 7, 9, 23, 59, 58));
    open.save();
    expectClean(made);
    const std::string attributes = test::mtools(made, "mattrib", "::HIDDEN.BAT ::PLAIN.BAT").output;
    EXPECT_NE(attributes.find("A  SH      ::/HIDDEN.BAT"), std::string::npos) << attributes;
    EXPECT_NE(attributes.find("A          ::/PLAIN.BAT"), std::string::npos) << attributes;
    const std::string listed = test::mtools(made, "mdir", "-a ::").output;
    // The 3 is the size of "new" in bytes. mdir shows no seconds, so the 58 is not checked here.
    EXPECT_NE(listed.find("PLAIN    BAT         3 2031-07-09  23:59"), std::string::npos) << listed;
}

}  // namespace
}  // namespace meridox
