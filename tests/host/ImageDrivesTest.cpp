// The drives that are disk images, beside a host's own drives: names on an
// image's letter go into its FAT volume, all others to the host.
#include "host/ImageDrives.h"

#include <gtest/gtest.h>

#include "dos/RunError.h"
#include "host/RecordingFileHost.h"
#include "support/FatFloppy.h"

namespace meridox {
namespace {

// A device over an image file kept in memory by the fake host.
class SharedDevice : public BlockDevice {
public:
    // The device keeps a reference, not a copy, so what is written through it shows at once in the
    // string the test holds. That string has to outlive the device.
    explicit SharedDevice(std::string& bytes) : bytes_(bytes) {}
    std::uint64_t size() const override { return bytes_.size(); }
    FileFault read(std::uint64_t offset, char* data, std::size_t size) override {
        // The order of the two tests matters: the subtraction is done on unsigned numbers and
        // cannot wrap once offset is known to be no larger than the size. Four bytes at offset 510
        // of a 512-byte image give 4 > 2 and so an IoError.
        if (offset > bytes_.size() || size > bytes_.size() - offset) return FileFault::IoError;
        bytes_.copy(data, size, offset);
        return FileFault::None;
    }
    FileFault write(std::uint64_t offset, const char* data, std::size_t size) override {
        if (offset > bytes_.size() || size > bytes_.size() - offset) return FileFault::IoError;
        // As many bytes go in as come out, so a write can never make the image longer or shorter.
        bytes_.replace(offset, size, data, size);
        return FileFault::None;
    }
    FileFault flush() override { return FileFault::None; }

private:
    std::string& bytes_;
};

// Images are strings by path, and a test changes or inspects them through the map. A non-empty
// holder stands for a program that has the image open.
struct FakeImages : ImageFiles {
    std::map<std::string, std::string> files;
    std::string holder;
    // The bool is not looked at, so the device can be written whatever the caller asked for.
    // References to map values stay valid when other images are added, which lets earlier devices
    // live on.
    std::unique_ptr<BlockDevice> open(const std::string& path, bool, std::string& why) override {
        const auto found = files.find(path);
        if (found == files.end()) {
            why = "No such file or directory";
            return nullptr;
        }
        return std::make_unique<SharedDevice>(found->second);
    }
    // The answer is the same for whichever path is asked about.
    std::string heldBy(const std::string&) override { return holder; }
    // A fixed time keeps what a test writes the same from run to run.
    DosStamp now() override { return dosStamp(2026, 12, 26, 9, 30, 0); }
};

// The host's own drives: what reached them.
struct FakeHost : FileHost, DosLookup {
    // Calls are logged in order with their arguments as received. An empty log after a step is how
    // the tests show that a name on an image never reached the host.
    std::vector<std::string> calls;
    bool onADrive = true;  // the host's current directory lies on one of its drives
    // This question is not logged, so the log can still be empty after it was asked.
    bool currentDirectoryOnADrive() override { return onADrive; }
    HostFile resolve(std::string_view dosName) override {
        calls.push_back("resolve " + std::string(dosName));
        // The name is appended just as it came, which gives odd but recognisable paths such as
        // /host/c:\doorx.bat.
        return HostFile{std::string(dosName), "/host/" + std::string(dosName)};
    }
    void replace(const HostFile& file, std::string_view) override { calls.push_back("replace " + file.path); }
    bool hasDriveMap() const override { return true; }
    DirectoryLookup lookDirectory(std::string_view dosPath) override {
        calls.push_back("look " + std::string(dosPath));
        return DirectoryLookup{DirectoryLookup::Found::Yes, "/host", {}};
    }
    std::optional<std::string> findFile(const std::string& hostDir, const std::string& name) override {
        calls.push_back("find " + hostDir + " " + name);
        return std::nullopt;
    }
    std::optional<std::uintmax_t> fileSize(const std::string& hostPath) override {
        calls.push_back("size " + hostPath);
        // Neither file on the board image has 9 bytes (they have 700 and 3), so a 9 can only have
        // come from the host.
        return 9;
    }
    bool sameDirectory(const std::string& a, const std::string& b) override {
        calls.push_back("same " + a + " " + b);
        return false;
    }
};

// Parents stand before what they hold. On 512-byte clusters the board takes six: one for each of
// the three directories, two for the 700 bytes of QX.EXE and one for "old".
const std::vector<test::FloppyEntry> kBoard{
    {"WC30", true, ""},
    {"WC30\\DOORS", true, ""},
    {"WC30\\DOORS\\QX", true, ""},
    {"WC30\\DOORS\\QX\\QX.EXE", false, std::string(700, 'x')},
    {"WC30\\DOORX.BAT", false, "old"},
};

// One board image on a single letter beside a host that has the letters given. The fake host
// serves both as the file host and as the lookup behind ImageDrives.
struct Fixture {
    explicit Fixture(std::set<char> hostLetters, char imageLetter = 'D') {
        images.files["/img/board.img"] = test::FatFloppy(kBoard).bytes();
        DriveTable table;
        table.images[imageLetter] = ImageDrive{"/img/board.img", std::string("--drive ") + imageLetter + "=/img/board.img", 0};
        // The image has to be in the map before this step, because openImageDrives opens it here.
        drives.emplace(host, host, images, openImageDrives(table, images), std::move(hostLetters));
    }
    std::string fileOnImage(const std::string& dir, const std::string& name) {
        // A new volume is opened over the image's bytes, so the answer comes from what was written
        // to the image and not from anything ImageDrives remembers. The directory must exist, as
        // its result is dereferenced unchecked; a missing file gives "(none)".
        MemoryDevice device(images.files["/img/board.img"]);
        FatVolume volume(device);
        const auto entry = volume.find(*volume.directory({dir}), name);
        return entry ? volume.readFile(*entry) : "(none)";
    }
    // Members are destroyed in reverse order, so drives, whose devices refer to strings in images,
    // goes first. Moving images below drives would leave those references dangling.
    FakeImages images;
    FakeHost host;
    std::optional<ImageDrives> drives;
};

TEST(ImageDrives, NamesOnTheImageLetterAreWrittenIntoItsVolumeAndOthersGoToTheHost) {
    Fixture f({'C'});
    // The name is typed in lower case and comes back in upper case. The path is the image's own
    // path, a colon and the DOS path without its drive.
    const HostFile file = f.drives->resolve("d:\\wc30\\doorx.bat");
    EXPECT_EQ(file.dosName, "D:\\WC30\\DOORX.BAT");
    EXPECT_EQ(file.path, "/img/board.img:\\WC30\\DOORX.BAT");
    f.drives->replace(file, "@ECHO OFF\r\n");
    EXPECT_EQ(f.fileOnImage("WC30", "DOORX.BAT"), "@ECHO OFF\r\n");
    EXPECT_TRUE(f.host.calls.empty());

    const HostFile other = f.drives->resolve("c:\\doorx.bat");
    f.drives->replace(other, "x");
    f.drives->resolve("doorx.bat");  // the current drive is the host's
    // A name for the host is passed on as typed, without the upper case that names on the image
    // get.
    EXPECT_EQ(f.host.calls, (std::vector<std::string>{"resolve c:\\doorx.bat", "replace /host/c:\\doorx.bat",
                                                      "resolve doorx.bat"}));
}

TEST(ImageDrives, WithImagesAloneANameWithoutALetterIsOnTheLowestImageLetter) {
    // With no host letters there is no host drive to fall back on, so the lowest image letter
    // serves as the current drive.
    Fixture f({}, 'C');
    EXPECT_EQ(f.drives->resolve("wc30\\doorx.bat").dosName, "C:\\WC30\\DOORX.BAT");
    try {
        // E: is neither an image nor a host letter. The name is refused here and not handed to the
        // host; should resolve return, the next line records the failure.
        f.drives->resolve("e:\\doorx.bat");
        ADD_FAILURE() << "E: is no drive";
    } catch (const RunError& error) {
        EXPECT_EQ(error.number(), kDeviceUnavailable);
    }
}

// Started outside every mapped folder, a name without a drive lands where
// DOSBox's prompt stood when [autoexec] was done, when that is on an image
// DOS can write on: in the image, from the prompt's directory. Started in a
// mapped folder, or with the prompt on a read-only image or a host drive,
// the host has it.
TEST(ImageDrives, ANameWithoutADriveStartsWhereThePromptStoodOnAnImage) {
    // The last column is the DOS name and path for a name that landed in the image, "host" and the
    // name for one passed on, or the error's number. A prompt of 0 means that none is known. A
    // prompt directory the image lacks, NONE, ends in an error and does not fall back to the host.
    const struct {
        char prompt;
        std::vector<std::string> parts;
        bool readOnly;
        bool onADrive;
        const char* name;
        const char* lands;
    } cases[] = {
        {'D', {"WC30"}, false, false, "doorx.bat", "D:\\WC30\\DOORX.BAT /img/board.img:\\WC30\\DOORX.BAT"},
        {'D', {}, false, false, "wc30\\doorx.bat", "D:\\WC30\\DOORX.BAT /img/board.img:\\WC30\\DOORX.BAT"},
        {'D', {"WC30", "DOORS"}, false, false, "..\\doorx.bat", "D:\\WC30\\DOORX.BAT /img/board.img:\\WC30\\DOORX.BAT"},
        {'D', {"WC30"}, false, false, "\\doorx.bat", "D:\\DOORX.BAT /img/board.img:\\DOORX.BAT"},
        {'D', {"NONE"}, false, false, "doorx.bat", "error 76"},
        {'D', {"WC30"}, false, true, "doorx.bat", "host doorx.bat"},
        {'D', {"WC30"}, true, false, "doorx.bat", "host doorx.bat"},
        {'C', {}, false, false, "doorx.bat", "host doorx.bat"},
        {0, {}, false, false, "doorx.bat", "host doorx.bat"},
    };
    for (const auto& c : cases) {
        FakeImages images;
        images.files["/img/board.img"] = test::FatFloppy(kBoard).bytes();
        FakeHost host;
        host.onADrive = c.onADrive;
        DriveTable table;
        table.drives['C'] = MappedDrive{"/c", "dosbox.conf:2", false, {}, "/c"};
        table.images['D'] = ImageDrive{"/img/board.img", "dosbox.conf:3", 0, c.readOnly};
        table.prompt = DrivePrompt{c.prompt, c.parts};
        // This constructor takes the whole table, prompt included, where the fixture hands over
        // opened volumes and a set of host letters.
        ImageDrives drives(host, host, images, table);
        std::string lands;
        try {
            const HostFile file = drives.resolve(c.name);
            // The host logs its resolve, so an empty log tells that the image kept the name.
            lands = host.calls.empty() ? file.dosName + " " + file.path : "host " + std::string(c.name);
        } catch (const RunError& error) {
            lands = "error " + std::to_string(error.number());
        }
        EXPECT_EQ(lands, c.lands) << c.name << " from " << c.prompt << " " << c.parts.size();
    }
}

TEST(ImageDrives, WhatIsRefusedLeavesTheImageAsItWas) {
    struct Case {
        const char* name;
        const char* holder;
        int error;
    };
    // The cases are a missing directory, a directory where a file is wanted, a root without a file
    // name, and a good name in an image that another program holds.
    for (const Case& c : {Case{"d:\\nodir\\doorx.bat", "", kPathNotFound}, Case{"d:\\wc30\\doors", "", kPathFileAccessError},
                          Case{"d:\\", "", kBadFileName},
                          Case{"d:\\wc30\\doorx.bat", "qemu-system-i386 (pid 4242)", kPermissionDenied}}) {
        SCOPED_TRACE(c.name);
        Fixture f({'C'});
        f.images.holder = c.holder;
        // This must be a copy: a reference would follow the changes and the comparison at the end
        // would always hold.
        const std::string before = f.images.files["/img/board.img"];
        // Zero stays if nothing is thrown, and then the comparison with the expected number fails.
        int number = 0;
        std::string detail;
        try {
            // Both calls stand inside the try, so the test does not depend on which of them
            // refuses the name.
            f.drives->replace(f.drives->resolve(c.name), "new");
        } catch (const RunError& error) {
            number = error.number();
            detail = error.detail();
        }
        EXPECT_EQ(number, c.error);
        if (*c.holder != '\0') {
            EXPECT_NE(detail.find(c.holder), std::string::npos) << detail;
        }
        // EXPECT_TRUE on a comparison keeps a failure from printing over a megabyte of image.
        EXPECT_TRUE(f.images.files["/img/board.img"] == before);
    }
}

TEST(ImageDrives, TheNotesLookInsideTheImageByDosNames) {
    Fixture f({'C'});
    const DirectoryLookup door = f.drives->lookDirectory("D:\\WC30\\DOORS\\QX");
    ASSERT_EQ(door.found, DirectoryLookup::Found::Yes);
    // The path handed out is one that findFile takes back, so a caller can treat image and host
    // directories alike.
    EXPECT_EQ(door.hostPath, "/img/board.img:\\WC30\\DOORS\\QX");
    EXPECT_EQ(f.drives->findFile(door.hostPath, "QX.EXE"), "/img/board.img:\\WC30\\DOORS\\QX\\QX.EXE");
    EXPECT_EQ(f.drives->findFile(door.hostPath, "qx.exe"), "/img/board.img:\\WC30\\DOORS\\QX\\QX.EXE");
    EXPECT_EQ(f.drives->findFile(door.hostPath, "QX.COM"), std::nullopt);
    // Lower case and a closing backslash still find the directory.
    const DirectoryLookup board = f.drives->lookDirectory("d:\\wc30\\");
    ASSERT_EQ(board.found, DirectoryLookup::Found::Yes);
    EXPECT_EQ(f.drives->findFile(board.hostPath, "DOORS"), std::nullopt) << "a directory is no file";
    EXPECT_EQ(f.drives->lookDirectory("D:\\WC30\\DOORS\\NONE").found, DirectoryLookup::Found::Missing);
    // Q: belongs to neither side, so the answer lists the letters of both: C: from the host and D:
    // from the image.
    const DirectoryLookup none = f.drives->lookDirectory("Q:\\WC30");
    EXPECT_EQ(none.found, DirectoryLookup::Found::NoDrive);
    EXPECT_EQ(none.drives, "C: D:");
    EXPECT_TRUE(f.host.calls.empty());
    f.drives->lookDirectory("C:\\BBS");
    f.drives->findFile("/host", "X.EXE");
    EXPECT_EQ(f.host.calls, (std::vector<std::string>{"look C:\\BBS", "find /host X.EXE"}));
}

// The file a write replaces is measured by its entry in the image, and the
// file's folder on the image is the board's however its spelling ends; the
// host's paths are the host's to tell.
TEST(ImageDrives, TheNotesTellTheOldSizeAndTheFolderInsideTheImage) {
    Fixture f({'C'});
    // The same ImageDrives is given twice, as the host that writes and as the lookup that tells
    // the old size.
    RecordingFileHost files(*f.drives, &*f.drives);
    files.replace(files.resolve("d:\\wc30\\doorx.bat"), "@ECHO OFF\r\n");
    // The size is 3 and not 11 because it was asked for before the replacement went in.
    EXPECT_EQ(files.record().oldBytes, 3u) << "\"old\" was there";
    // Resolving a name that is not there yet gives a path but creates no entry, so there is no
    // size to tell.
    EXPECT_EQ(f.drives->fileSize(f.drives->resolve("d:\\wc30\\new.bat").path), std::nullopt);
    EXPECT_EQ(f.drives->fileSize(f.drives->resolve("d:\\wc30\\doors\\qx\\qx.exe").path), 700u);
    EXPECT_EQ(f.drives->fileSize("/img/board.img:\\WC30\\NEVER.BAT"), std::nullopt) << "a path never handed out";

    const std::string board = f.drives->lookDirectory("D:\\WC30").hostPath;
    EXPECT_TRUE(f.drives->sameDirectory("/img/board.img:\\WC30", board));
    EXPECT_TRUE(f.drives->sameDirectory("/img/board.img:\\", f.drives->lookDirectory("D:\\").hostPath));
    // Cutting the last backslash and the name off /img/board.img:\X.BAT leaves no backslash at
    // all, and that still has to mean the root.
    EXPECT_TRUE(f.drives->sameDirectory("/img/board.img:", "/img/board.img:\\")) << "a root file's folder";
    EXPECT_FALSE(f.drives->sameDirectory("/img/board.img:\\WC30\\DOORS", board));
    // One path on the host and one in the image can be told apart without asking the host, as the
    // empty log below shows.
    EXPECT_FALSE(f.drives->sameDirectory("/host/WC30", board));
    EXPECT_TRUE(f.host.calls.empty());

    EXPECT_EQ(f.drives->fileSize("/host/c:\\x.bat"), 9u);
    EXPECT_FALSE(f.drives->sameDirectory("/host/a", "/host/b"));
    EXPECT_EQ(f.host.calls, (std::vector<std::string>{"size /host/c:\\x.bat", "same /host/a /host/b"}));
}

TEST(ImageDrives, AFixedVhdIsWrittenInsideItsDataAndItsFooterStays) {
    FakeImages images;
    // A fixed VHD is the plain disk data followed by a footer of 512 bytes that begins with this
    // cookie.
    std::string footer(512, '\0');
    footer.replace(0, 8, "conectix");
    // The disk type is a big-endian number of four bytes at offset 60, so its low byte lies at 63.
    footer[63] = 2;  // a fixed disk
    // The varied filling makes a stray write into the footer show up in the comparison below.
    for (std::size_t i = 64; i < 512; ++i) footer[i] = static_cast<char>(i * 7);
    images.files["/img/board.vhd"] = test::FatFloppy(kBoard).bytes() + footer;
    DriveTable table;
    table.images['C'] = ImageDrive{"/img/board.vhd", "--drive C=/img/board.vhd", 0};
    FakeHost host;
    ImageDrives drives(host, host, images, openImageDrives(table, images), {});
    // A find result of 0 means that the description starts with this text; the sizes after it are
    // not checked.
    EXPECT_EQ(imageDescription(drives.volumes().at('C'), images).find("the disk image /img/board.vhd (a fixed VHD): FAT12"), 0u);
    // The old file filled one cluster and 3000 bytes need six (5 * 512 = 2560), so the write has
    // to allocate more inside the data area.
    drives.replace(drives.resolve("\\wc30\\doorx.bat"), std::string(3000, 'n'));
    const std::string& bytes = images.files["/img/board.vhd"];
    EXPECT_EQ(bytes.size(), 2880u * 512 + 512);
    EXPECT_TRUE(bytes.substr(2880 * 512) == footer);
    // The footer is cut off, which shows that the data before it is a whole FAT volume by itself.
    MemoryDevice data(bytes.substr(0, 2880 * 512));
    FatVolume volume(data);
    EXPECT_EQ(volume.readFile(*volume.find(*volume.directory({"WC30"}), "DOORX.BAT")), std::string(3000, 'n'));
}

TEST(ImageDrives, OpeningTellsWhatCannotBeADrive) {
    FakeImages images;
    images.files["/img/board.img"] = test::FatFloppy(kBoard).bytes();
    // The length is given for the four signature bytes, and the zeros after them make the file
    // longer than a bare header.
    images.files["/img/disk.qcow2"] = std::string("QFI\xFB", 4) + std::string(2048, '\0');
    std::string iso(64 * 1024, '\0');
    // On a CD image the first volume descriptor is at 16 * 2048 = 0x8000, with its identifier one
    // byte further on.
    iso.replace(0x8001, 5, "CD001");
    images.files["/img/cd.iso"] = iso;
    DriveTable table;
    table.images['D'] = ImageDrive{"/img/board.img", "--drive D=/img/board.img", 0};
    table.images['E'] = ImageDrive{"/img/cd.iso", "dosbox.conf:9", 0};
    table.images['F'] = ImageDrive{"c:\\games\\disk.img", "dosbox.conf:10", 0};
    const auto volumes = openImageDrives(table, images);
    ASSERT_EQ(volumes.size(), 1u) << "the CD image and the one by DOS path stay unwritten letters";
    // Sizes are cut to whole KB: 2847 clusters are 1423.5 KB, and the 2841 left free are 1420.5
    // KB.
    const std::string listed = imageDescription(volumes.at('D'), images);
    // 2847 clusters of 512 bytes, six of them taken by the board.
    EXPECT_EQ(listed, "the disk image /img/board.img: FAT12, 1,423 KB, 1,420 KB free");

    // These three stop the opening with an error, where the two letters above were passed over:
    // another image format, a file that is not there, and the board image with 1 in place of 0 as
    // its last field.
    for (const ImageDrive& drive : {ImageDrive{"/img/disk.qcow2", "--drive D=/img/disk.qcow2", 0},
                                    ImageDrive{"/img/none.img", "--drive D=/img/none.img", 0},
                                    ImageDrive{"/img/board.img", "--drive D=/img/board.img@1", 1}}) {
        DriveTable bad;
        bad.images['D'] = drive;
        EXPECT_THROW(openImageDrives(bad, images), DriveMapError) << drive.origin;
    }
}

}  // namespace
}  // namespace meridox
