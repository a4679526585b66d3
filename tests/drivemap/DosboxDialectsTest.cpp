// The same configuration lines read in the dialects of DOSBox 0.74, DOSBox-X
// and DOSBox Staging. Each row is a configuration as one of them was run
// with it (data/fork-mounts.tsv: the same cases, the folder DIR here /run),
// the version that was run, and the drives it had; the program's table for
// that dialect must have the same. As in those runs every [autoexec] begins
// by mounting X: (the capture folder), which is left out of the comparison.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "drivemap/DosboxConfig.h"
#include "drivemap/DriveTable.h"

namespace meridox {
namespace {

constexpr std::uint64_t kFloppySize = 1474560;

// /run is the current directory (DIR), /home/sysop $HOME, /root root's home.
struct ForkHost : HostDirectories {
    std::set<std::string> dirs{"/", "/run", "/run/cap", "/run/doors", "/run/doors2", "/run/ovl", "/run/sub",
                               "/run/sub/doors", "/home/sysop", "/home/sysop/bbs", "/root"};
    std::set<std::string> files{"/run/floppy.img"};
    std::map<std::string, std::string> texts;

    std::string absolute(const std::string& path) const { return isAbsolute(path) ? path : "/run/" + path; }
    Probe probe(const std::string& path) override {
        const std::string at = absolute(path);
        if (dirs.count(at) != 0) return Probe{Kind::Directory, at};
        if (files.count(at) != 0 || texts.count(at) != 0) return Probe{Kind::File, at};
        return {};
    }
    bool isAbsolute(const std::string& path) const override { return !path.empty() && path[0] == '/'; }
    std::string currentDirectory() override { return "/run"; }
    std::optional<std::string> homeOf(const std::string& user) override {
        if (user.empty()) return "/home/sysop";
        if (user == "root") return "/root";
        return std::nullopt;
    }
    std::optional<std::string> readFile(const std::string& path, std::string& why) override {
        const auto it = texts.find(absolute(path));
        if (it == texts.end()) {
            why = "No such file or directory";
            return std::nullopt;
        }
        return it->second;
    }
    // floppy.img: a FAT 1.44 MB image, as mkfs.fat makes one.
    std::optional<FileBytes> readBytes(const std::string& path, std::uint64_t offset, std::size_t count) override {
        if (absolute(path) != "/run/floppy.img") return HostDirectories::readBytes(path, offset, count);
        std::string sector(512, '\0');
        sector[22] = 9;  // sectors a FAT
        sector[510] = '\x55';
        sector[511] = '\xAA';
        return FileBytes{offset == 0 ? sector.substr(0, count) : std::string(count, '\0'), kFloppySize};
    }
};

// The drives but the capture folder's X:, as "D=/run/doors E=...": (ro) a
// drive DOS cannot write on, >DIR the overlay it writes into.
std::string drivesOf(const DriveTable& table) {
    std::string text;
    const auto add = [&text](char letter, const std::string& what) {
        if (letter != 'X') text += (text.empty() ? "" : " ") + std::string(1, letter) + "=" + what;
    };
    for (const auto& [letter, drive] : table.drives) {
        const auto overlay = table.overlays.find(letter);
        add(letter, drive.dir + (drive.readOnly ? "(ro)" : "") +
                        (overlay != table.overlays.end() ? ">" + overlay->second : ""));
    }
    for (const auto& [letter, image] : table.images) add(letter, "image:" + image.image + (image.readOnly ? "(ro)" : ""));
    return text;
}

struct ForkRow {
    const char* forkCase;  // the case in data/fork-mounts.tsv
    DosboxKind dosbox;
    const char* confirmedWith;
    // The configuration files, each "NAME\nTEXT"; a text's [autoexec]
    // lines follow "mount x cap".
    std::vector<const char*> files;
    std::vector<const char*> moreDirs;  // folders there besides the fixed ones
    const char* drives;
};

constexpr DosboxKind k074 = DosboxKind::Dosbox074;
constexpr DosboxKind kX = DosboxKind::DosboxX;
constexpr DosboxKind kStaging = DosboxKind::Staging;
constexpr const char* v074 = "0.74-3-4+b1 (Debian 12 package)";
constexpr const char* vX = "DOSBox-X 2026.08.02 (33d74f17f)";
constexpr const char* vStaging = "DOSBox Staging 0.83.0-RC1 (d180246c8)";

// One configuration file, dosbox.conf in DIR, of these [autoexec] lines.
#define AUTOEXEC(lines) {"/run/dosbox.conf\n[sdl]\nfullscreen=false\n[autoexec]\nmount x cap\n" lines}

const std::vector<ForkRow>& forkRows() {
    static const std::vector<ForkRow> rows{
        {"read-only", k074, v074, AUTOEXEC("mount d /run/doors -ro\n"), {}, "D=/run/doors"},
        {"read-only", kX, vX, AUTOEXEC("mount d /run/doors -ro\n"), {}, "D=/run/doors(ro)"},
        {"read-only", kStaging, vStaging, AUTOEXEC("mount d /run/doors -ro\n"), {}, "D=/run/doors(ro)"},
        {"overlay", k074, v074, AUTOEXEC("mount d /run/doors\nmount d /run/ovl -t overlay\n"), {}, "D=/run/doors"},
        {"overlay", kX, vX, AUTOEXEC("mount d /run/doors\nmount d /run/ovl -t overlay\n"), {}, "D=/run/doors>/run/ovl"},
        {"overlay", kStaging, vStaging, AUTOEXEC("mount d /run/doors\nmount d /run/ovl -t overlay\n"), {},
         "D=/run/doors>/run/ovl"},
        {"unmount-letter-first", k074, v074, AUTOEXEC("mount d /run/doors\nmount d -u\nmount d /run/doors2\n"), {},
         "D=/run/doors"},
        {"unmount-letter-first", kX, vX, AUTOEXEC("mount d /run/doors\nmount d -u\nmount d /run/doors2\n"), {},
         "D=/run/doors2"},
        {"unmount-letter-first", kStaging, vStaging, AUTOEXEC("mount d /run/doors\nmount d -u\nmount d /run/doors2\n"),
         {}, "D=/run/doors2"},
        {"unmount-option-first", k074, v074, AUTOEXEC("mount d /run/doors\nmount -u d\nmount d /run/doors2\n"), {},
         "D=/run/doors2"},
        {"unmount-option-first", kX, vX, AUTOEXEC("mount d /run/doors\nmount -u d\nmount d /run/doors2\n"), {},
         "D=/run/doors2"},
        {"unmount-option-first", kStaging, vStaging, AUTOEXEC("mount d /run/doors\nmount -u d\nmount d /run/doors2\n"),
         {}, "D=/run/doors2"},
        {"next-letter-free", k074, v074, AUTOEXEC("mount d /run/doors -nl\n"), {}, "D=/run/doors"},
        {"next-letter-free", kX, vX, AUTOEXEC("mount d /run/doors -nl\n"), {}, "D=/run/doors"},
        {"next-letter-free", kStaging, vStaging, AUTOEXEC("mount d /run/doors -nl\n"), {}, "D=/run/doors"},
        {"next-letter-taken", k074, v074, AUTOEXEC("mount d /run/doors\nmount d /run/doors2 -nl\n"), {},
         "D=/run/doors"},
        {"next-letter-taken", kX, vX, AUTOEXEC("mount d /run/doors\nmount d /run/doors2 -nl\n"), {},
         "D=/run/doors E=/run/doors2"},
        {"next-letter-taken", kStaging, vStaging, AUTOEXEC("mount d /run/doors\nmount d /run/doors2 -nl\n"), {},
         "D=/run/doors"},
        {"relative-to-config", k074, v074, {"/run/sub/dosbox.conf\n[autoexec]\nmount x cap\nmount d doors -pr\n"}, {},
         "D=/run/doors"},
        {"relative-to-config", kX, vX, {"/run/sub/dosbox.conf\n[autoexec]\nmount x cap\nmount d doors -pr\n"}, {},
         "D=/run/sub/doors"},
        {"relative-to-config", kStaging, vStaging,
         {"/run/sub/dosbox.conf\n[autoexec]\nmount x cap\nmount d doors -pr\n"}, {}, "D=/run/sub/doors"},
        {"relative", k074, v074, {"/run/sub/dosbox.conf\n[autoexec]\nmount x cap\nmount d doors\n"}, {},
         "D=/run/doors"},
        {"relative", kX, vX, {"/run/sub/dosbox.conf\n[autoexec]\nmount x cap\nmount d doors\n"}, {}, "D=/run/doors"},
        {"relative", kStaging, vStaging, {"/run/sub/dosbox.conf\n[autoexec]\nmount x cap\nmount d doors\n"}, {},
         "D=/run/doors"},
        {"tilde-user", k074, v074, AUTOEXEC("mount d ~root\n"), {}, "D=/root"},
        {"tilde-user", kX, vX, AUTOEXEC("mount d ~root\n"), {}, "D=/root"},
        {"tilde-user", kStaging, vStaging, AUTOEXEC("mount d ~root\n"), {}, ""},
        {"tilde", k074, v074, AUTOEXEC("mount d ~\nmount e ~/bbs\n"), {}, "D=/home/sysop E=/home/sysop/bbs"},
        {"tilde", kX, vX, AUTOEXEC("mount d ~\nmount e ~/bbs\n"), {}, "D=/home/sysop E=/home/sysop/bbs"},
        {"tilde", kStaging, vStaging, AUTOEXEC("mount d ~\nmount e ~/bbs\n"), {}, "D=/home/sysop E=/home/sysop/bbs"},
        {"imgmount-directory", k074, v074, AUTOEXEC("imgmount d /run/doors\n"), {}, ""},
        {"imgmount-directory", kX, vX, AUTOEXEC("imgmount d /run/doors\n"), {}, ""},
        {"imgmount-directory", kStaging, vStaging, AUTOEXEC("imgmount d /run/doors\n"), {}, "D=/run/doors"},
        {"mount-image-file", k074, v074, AUTOEXEC("mount a /run/floppy.img\n"), {}, ""},
        {"mount-image-file", kX, vX, AUTOEXEC("mount a /run/floppy.img\n"), {}, ""},
        {"mount-image-file", kStaging, vStaging, AUTOEXEC("mount a /run/floppy.img\n"), {}, ""},
        {"mount-image-file-floppy", k074, v074, AUTOEXEC("mount a /run/floppy.img -t floppy\n"), {}, ""},
        {"mount-image-file-floppy", kX, vX, AUTOEXEC("mount a /run/floppy.img -t floppy\n"), {}, ""},
        {"mount-image-file-floppy", kStaging, vStaging, AUTOEXEC("mount a /run/floppy.img -t floppy\n"), {},
         "A=image:/run/floppy.img"},
        {"imgmount-floppy", k074, v074, AUTOEXEC("imgmount a /run/floppy.img -t floppy\n"), {},
         "A=image:/run/floppy.img"},
        {"imgmount-floppy", kX, vX, AUTOEXEC("imgmount a /run/floppy.img -t floppy\n"), {}, "A=image:/run/floppy.img"},
        {"imgmount-floppy", kStaging, vStaging, AUTOEXEC("imgmount a /run/floppy.img -t floppy\n"), {},
         "A=image:/run/floppy.img"},
        {"cdrom-write", k074, v074, AUTOEXEC("mount d /run/doors -t cdrom\n"), {}, "D=/run/doors(ro)"},
        {"cdrom-write", kX, vX, AUTOEXEC("mount d /run/doors -t cdrom\n"), {}, "D=/run/doors(ro)"},
        {"cdrom-write", kStaging, vStaging, AUTOEXEC("mount d /run/doors -t cdrom\n"), {}, "D=/run/doors(ro)"},
#define XLINES                                                                                                  \
    {"/run/dosbox.conf\n#DOSBOX-X:[autoexec]\n#DOSBOX-X:mount e /run/doors2\n[sdl]\nfullscreen=false\n[autoexec]\n" \
     "mount x cap\nmount d /run/doors\n"}
        {"dosbox-x-lines", k074, v074, XLINES, {}, "D=/run/doors"},
        {"dosbox-x-lines", kX, vX, XLINES, {}, "D=/run/doors E=/run/doors2"},
        {"dosbox-x-lines", kStaging, vStaging, XLINES, {}, "D=/run/doors"},
#define TWO(setting)                                                                         \
    {"/run/a.conf\n" setting "[autoexec]\nmount x cap\nmount d /run/doors\n",                \
     "/run/b.conf\n[autoexec]\nmount x cap\nmount e /run/doors2\n"}
        {"two-files-join", k074, v074, TWO(""), {}, "D=/run/doors E=/run/doors2"},
        {"two-files-join", kX, vX, TWO(""), {}, "D=/run/doors E=/run/doors2"},
        {"two-files-join", kStaging, vStaging, TWO(""), {}, "D=/run/doors E=/run/doors2"},
        {"autoexec-overwrite", k074, v074, TWO("[dosbox]\nautoexec_section = overwrite\n"), {},
         "D=/run/doors E=/run/doors2"},
        {"autoexec-overwrite", kX, vX, TWO("[dosbox]\nautoexec_section = overwrite\n"), {},
         "D=/run/doors E=/run/doors2"},
        {"autoexec-overwrite", kStaging, vStaging, TWO("[dosbox]\nautoexec_section = overwrite\n"), {},
         "E=/run/doors2"},
        {"drives-folders", k074, v074, AUTOEXEC(""), {"/run/drives", "/run/drives/g"}, ""},
        {"drives-folders", kX, vX, AUTOEXEC(""), {"/run/drives", "/run/drives/g"}, ""},
        {"drives-folders", kStaging, vStaging, AUTOEXEC(""), {"/run/drives", "/run/drives/g"}, "G=/run/drives/g"},
        {"drives-folder-taken", k074, v074, AUTOEXEC("mount d /run/doors2\n"), {"/run/drives", "/run/drives/d"},
         "D=/run/doors2"},
        {"drives-folder-taken", kX, vX, AUTOEXEC("mount d /run/doors2\n"), {"/run/drives", "/run/drives/d"},
         "D=/run/doors2"},
        {"drives-folder-taken", kStaging, vStaging, AUTOEXEC("mount d /run/doors2\n"),
         {"/run/drives", "/run/drives/d"}, "D=/run/drives/d"},
        {"imgmount-ro-after", k074, v074, AUTOEXEC("imgmount a /run/floppy.img -t floppy -ro\n"), {}, ""},
        {"imgmount-ro-after", kX, vX, AUTOEXEC("imgmount a /run/floppy.img -t floppy -ro\n"), {},
         "A=image:/run/floppy.img(ro)"},
        {"imgmount-ro-after", kStaging, vStaging, AUTOEXEC("imgmount a /run/floppy.img -t floppy -ro\n"), {},
         "A=image:/run/floppy.img(ro)"},
        {"imgmount-ro-before", k074, v074, AUTOEXEC("imgmount a -ro /run/floppy.img -t floppy\n"), {}, ""},
        {"imgmount-ro-before", kX, vX, AUTOEXEC("imgmount a -ro /run/floppy.img -t floppy\n"), {},
         "A=image:/run/floppy.img(ro)"},
        {"imgmount-ro-before", kStaging, vStaging, AUTOEXEC("imgmount a -ro /run/floppy.img -t floppy\n"), {},
         "A=image:/run/floppy.img(ro)"},
        {"imgmount-colon", k074, v074, AUTOEXEC("imgmount a :/run/floppy.img -t floppy\n"), {}, ""},
        {"imgmount-colon", kX, vX, AUTOEXEC("imgmount a :/run/floppy.img -t floppy\n"), {},
         "A=image:/run/floppy.img(ro)"},
        {"imgmount-colon", kStaging, vStaging, AUTOEXEC("imgmount a :/run/floppy.img -t floppy\n"), {}, ""},
#undef TWO
#undef XLINES
    };
    return rows;
}
#undef AUTOEXEC

TEST(DosboxDialects, EachConfigurationGivesTheDrivesItsDosboxHad) {
    for (const ForkRow& row : forkRows()) {
        ForkHost host;
        host.dirs.insert(row.moreDirs.begin(), row.moreDirs.end());
        std::vector<std::string> names;
        for (const std::string file : row.files) {
            const std::size_t end = file.find('\n');
            names.push_back(file.substr(0, end));
            host.texts[names.back()] = file.substr(end + 1);
        }
        const DriveTable table = driveTableFor(names, {}, host, row.dosbox);
        EXPECT_EQ(drivesOf(table), row.drives) << row.forkCase << " in " << row.confirmedWith;
    }
}

// The header comment each DOSBox writes at the top of the configuration it
// makes at its first start (the case header-comment), and a few that name
// none of them.
TEST(DosboxDialects, TheHeaderCommentNamesTheDosboxThatWroteTheFile) {
    const struct {
        const char* firstLine;
        std::optional<DosboxKind> kind;
        const char* confirmedWith;
    } cases[] = {
        {"# This is the configuration file for DOSBox 0.74-3. (Please use the latest version of DOSBox)", k074, v074},
        {"# This is the configuration file for DOSBox-X 2026.08.02. (Please use the latest version of DOSBox-X)", kX,
         vX},
        {"# This is the configuration file for DOSBox Staging (0.83.0-RC1).", kStaging, vStaging},
        {"# This is the configuration file for DOSBox-X 2026.08.02.\r", kX, "a file saved with CR LF"},
        {"[autoexec]", std::nullopt, "a file of the sysop's own"},
        {"# This is the configuration file for DOSBoxer 1.0.", std::nullopt, "no DOSBox of the three"},
        {"", std::nullopt, "an empty file"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dosboxKindOfHeader(std::string(c.firstLine) + "\n[autoexec]\nmount c /dos/c\n"), c.kind)
            << c.confirmedWith;
    }
}

// Without a DOSBox asked for, the first file's header chooses the dialect,
// and the listing says which and why; 0.74's needs no word.
TEST(DosboxDialects, TheFirstFilesHeaderChoosesTheDialect) {
    const struct {
        const char* header;
        std::optional<DosboxKind> asked;
        const char* drives;
        const char* dialect;
    } cases[] = {
        {"# This is the configuration file for DOSBox-X 2026.08.02.\n", std::nullopt, "D=/run/doors(ro)",
         "DOSBox-X: the header comment of /run/dosbox.conf"},
        {"# This is the configuration file for DOSBox Staging (0.83.0-RC1).\n", std::nullopt, "D=/run/doors(ro)",
         "DOSBox Staging: the header comment of /run/dosbox.conf"},
        {"", std::nullopt, "D=/run/doors", ""},
        {"# This is the configuration file for DOSBox-X 2026.08.02.\n", k074, "D=/run/doors", ""},
        {"", kX, "D=/run/doors(ro)", "DOSBox-X: as asked"},
    };
    for (const auto& c : cases) {
        ForkHost host;
        host.texts["/run/dosbox.conf"] = std::string(c.header) + "[autoexec]\nmount d /run/doors -ro\n";
        const DriveTable table = driveTableFor({"/run/dosbox.conf"}, {}, host, c.asked);
        EXPECT_EQ(drivesOf(table), c.drives) << c.header;
        EXPECT_EQ(table.dialect, c.dialect) << c.header;
        const std::vector<std::string> listing = driveListing(table);
        EXPECT_EQ(!listing.empty() && listing.front().starts_with("dialect "), *c.dialect != '\0') << c.header;
    }
}

// DOSBox-X has long file names when its [dos] lfn setting says so: auto (the
// default) with DOS 7 or more, as [dos] ver gives it or VER in [autoexec]
// sets it last; autostart with the version [dos] ver gave at the start;
// true and false whatever the version. DOSBox 0.74 and Staging have none.
// DOSBox-X 2026.08.02 was run with the settings of the rows long-names-* of
// data/fork-mounts.tsv (ver set 7.1, [dos] ver=7.1, lfn=false, lfn=true,
// lfn=autostart with and without [dos] ver=7.1, DOS 5): as here.
TEST(DosboxDialects, LongNamesAreOnInDosboxXWithDos7) {
    const struct {
        DosboxKind dosbox;
        const char* dos;       // the [dos] lines
        const char* autoexec;  // lines after the mount
        const char* longNames;
    } cases[] = {
        {kX, "", "", ""},
        {kX, "", "ver set 7.1\n", "DOS version 7.10 (ver set 7.1 at /run/dosbox.conf:5) with lfn=auto (the default)"},
        {k074, "", "ver set 7.1\n", ""},
        {kStaging, "ver=7.1\n", "ver set 7.1\n", ""},
        {kX, "ver=7.1\n", "", "DOS version 7.10 (ver=7.1 in [dos], /run/dosbox.conf:2) with lfn=auto (the default)"},
        {kX, "ver = 7\nlfn = AUTO\n", "",
         "DOS version 7.00 (ver=7 in [dos], /run/dosbox.conf:2) with lfn=auto in [dos], /run/dosbox.conf:3"},
        {kX, "ver=6.22\n", "", ""},
        {kX, "ver=auto\n", "", ""},
        {kX, "", "ver 7.1\n", "DOS version 7.10 (ver 7.1 at /run/dosbox.conf:5) with lfn=auto (the default)"},
        {kX, "", "ver=8\n", "DOS version 8.00 (ver=8 at /run/dosbox.conf:5) with lfn=auto (the default)"},
        {kX, "", "ver set 7 10\n", "DOS version 7.10 (ver set 7 10 at /run/dosbox.conf:5) with lfn=auto (the default)"},
        // the last VER counts; a bare "ver set" is 5.0; a refused one changes nothing
        {kX, "", "ver set 7.1\nver set\n", ""},
        {kX, "ver=7.1\n", "ver set 5\n", ""},
        {kX, "", "ver set 7.1\nver set x\nver 6 22\nver /q\n",
         "DOS version 7.10 (ver set 7.1 at /run/dosbox.conf:5) with lfn=auto (the default)"},
        {kX, "", "ver\nver /r\n", ""},
        {kX, "lfn=false\n", "ver set 7.1\n", ""},
        {kX, "lfn=0\nver=7.1\n", "", ""},
        {kX, "lfn=true\n", "", "lfn=true in [dos], /run/dosbox.conf:2"},
        {kX, "lfn=autostart\n", "ver set 7.1\n", ""},
        {kX, "lfn=autostart\nver=7.1\n", "ver set 5\n",
         "DOS version 7.10 at the start (ver=7.1 in [dos], /run/dosbox.conf:3) with lfn=autostart in [dos], "
         "/run/dosbox.conf:2"},
    };
    for (const auto& c : cases) {
        ForkHost host;
        host.texts["/run/dosbox.conf"] =
            std::string("[dos]\n") + c.dos + "[autoexec]\nmount d /run/doors\n" + c.autoexec;
        // where [autoexec]'s lines are: the VER lines start at line 5 when [dos] is empty
        if (*c.dos == '\0') host.texts["/run/dosbox.conf"] = "[dos]\n\n[autoexec]\nmount d /run/doors\n" + std::string(c.autoexec);
        const DriveTable table = driveTableFor({"/run/dosbox.conf"}, {}, host, c.dosbox);
        EXPECT_EQ(table.longNames, c.longNames) << c.dos << "|" << c.autoexec;
        const std::vector<std::string> listing = driveListing(table);
        const bool listed = std::any_of(listing.begin(), listing.end(),
                                        [](const std::string& line) { return line.starts_with("long names on: "); });
        EXPECT_EQ(listed, *c.longNames != '\0') << c.dos << "|" << c.autoexec;
    }
}

// DOSBox-X's VER reads a version as its [dos] ver does.
TEST(DosboxDialects, DosVersionsAsDosboxXReadsThem) {
    using Version = std::optional<std::pair<int, int>>;
    const struct {
        const char* text;
        Version version;
    } cases[] = {
        {"7.1", std::make_pair(7, 10)}, {"7.10", std::make_pair(7, 10)}, {"7.01", std::make_pair(7, 1)},
        {"6.22", std::make_pair(6, 22)}, {"7", std::make_pair(7, 0)},    {" 7.1 ", std::make_pair(7, 10)},
        {"7 10", std::make_pair(7, 10)}, {"7 1", std::make_pair(7, 1)},   {"7.123", std::make_pair(7, 12)},
        {"6 220", std::make_pair(6, 22)}, {"0.5", std::make_pair(0, 50)}, {"0", std::nullopt},
        {"0.0", std::nullopt},          {"100", std::nullopt},           {"7.", std::nullopt},
        {"7.x", std::nullopt},          {"auto", std::nullopt},          {"", std::nullopt},
        {"7x", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(dosVersionOf(c.text), c.version) << c.text;
}

// Every word IMGMOUNT leaves after the image is another image of the drive
// (0.74's IMGMOUNT::Run, read in its source): one that is not there, or a
// directory, mounts nothing; -ro and -ide, which it does not know, are such
// words. (The forks' many options of their own are not read as images.)
TEST(DosboxDialects, EveryWordAfterTheImageIsAnotherImage) {
    const struct {
        DosboxKind dosbox;
        const char* line;
        const char* drives;
    } cases[] = {
        {k074, "imgmount a /run/floppy.img /run/floppy.img -t floppy", "A=image:/run/floppy.img"},
        {k074, "imgmount a /run/floppy.img /run/none.img -t floppy", ""},
        {k074, "imgmount a /run/floppy.img /run/doors -t floppy", ""},
        {k074, "imgmount a /run/floppy.img -t floppy -ide 1m", ""},
        {k074, "imgmount a /run/floppy.img -t floppy -ro", ""},
    };
    for (const auto& c : cases) {
        ForkHost host;
        host.texts["/run/dosbox.conf"] = std::string("[autoexec]\nmount x cap\n") + c.line + "\n";
        EXPECT_EQ(drivesOf(driveTableFor({"/run/dosbox.conf"}, {}, host, c.dosbox)), c.drives) << c.line;
    }
}

// --list-drives says why DOS cannot write on a -ro drive, and where an
// overlay's writes go.
TEST(DosboxDialects, TheListingSaysWhatReadOnlyAndOverlayDrivesDo) {
    ForkHost host;
    host.texts["/run/dosbox.conf"] =
        "[autoexec]\nmount d /run/doors -ro\nmount e /run/doors2\nmount e /run/ovl -t overlay\n";
    const DriveTable table = driveTableFor({"/run/dosbox.conf"}, {}, host, kX);
    const std::vector<std::string> expected{
        "dialect DOSBox-X: as asked\n",
        "D: /run/doors  (/run/dosbox.conf:2), mounted read-only (-ro): DOS cannot write on it\n",
        "E: /run/doors2  (/run/dosbox.conf:3), under the overlay /run/ovl: DOSBox writes there\n",
    };
    EXPECT_EQ(driveListing(table), expected);
    EXPECT_EQ(table.map().at('E'), "/run/ovl");
    EXPECT_EQ(table.map().at('D'), "/run/doors");
}

// A letter freed by "mount -u", or taken by a --drive, keeps nothing of the
// drive before it: neither its overlay (where DOS would go on writing) nor
// the -ro that told it from a CD-ROM.
TEST(DosboxDialects, ALetterMountedAgainKeepsNoOverlayOrReadOnlyOfBefore) {
    const struct {
        const char* autoexec;
        std::vector<std::pair<char, std::string>> options;
        const char* drives;
        const char* roMarked;  // the letters whose line said -ro
    } cases[] = {
        {"mount e /run/doors2\nmount e /run/ovl -t overlay\nmount -u e\nmount e /run/doors\n", {}, "E=/run/doors", ""},
        {"mount e /run/doors2\nmount e /run/ovl -t overlay\n", {{'E', "/run/doors"}}, "E=/run/doors", ""},
        {"mount d /run/doors -ro\nmount -u d\nmount d /run/doors2 -t cdrom\n", {}, "D=/run/doors2(ro)", ""},
        {"mount d /run/doors -ro\n", {{'D', "/run/doors2"}}, "D=/run/doors2", ""},
        {"mount d /run/doors -ro\nmount e /run/doors2 -ro\nmount -u e\n", {}, "D=/run/doors(ro)", "D"},
    };
    for (const auto& c : cases) {
        ForkHost host;
        host.texts["/run/dosbox.conf"] = std::string("[autoexec]\n") + c.autoexec;
        const DriveTable table = driveTableFor({"/run/dosbox.conf"}, c.options, host, kX);
        EXPECT_EQ(drivesOf(table), c.drives) << c.autoexec;
        EXPECT_EQ(std::string(table.mountedReadOnly.begin(), table.mountedReadOnly.end()), c.roMarked) << c.autoexec;
    }
}

// -pr takes the folder of the last configuration file read, whichever file
// the line is in (both forks' MOUNT look at their list of files read; read
// in their source, not run).
TEST(DosboxDialects, MinusPrTakesTheLastConfigurationsFolder) {
    for (const DosboxKind kind : {kX, kStaging}) {
        ForkHost host;
        host.texts["/run/sub/a.conf"] = "[autoexec]\nmount d doors -pr\n";
        host.texts["/run/b.conf"] = "[autoexec]\nmount e doors -pr\n";
        EXPECT_EQ(drivesOf(driveTableFor({"/run/sub/a.conf", "/run/b.conf"}, {}, host, kind)),
                  "D=/run/doors E=/run/doors");
        EXPECT_EQ(drivesOf(driveTableFor({"/run/b.conf", "/run/sub/a.conf"}, {}, host, kind)),
                  "D=/run/sub/doors E=/run/sub/doors");
    }
}

// An overlay needs the directory drive of its letter under it.
TEST(DosboxDialects, AnOverlayWithNoDirectoryDriveUnderItMountsNothing) {
    ForkHost host;
    host.texts["/run/dosbox.conf"] =
        "[autoexec]\nmount x cap\nmount d /run/ovl -t overlay\nmount e /run/doors -t cdrom\nmount e /run/ovl -t overlay\n";
    const DriveTable table = driveTableFor({"/run/dosbox.conf"}, {}, host, kStaging);
    EXPECT_EQ(drivesOf(table), "E=/run/doors(ro)");
    ASSERT_EQ(table.skipped.size(), 2u);
    EXPECT_EQ(table.skipped[0].origin, "/run/dosbox.conf:3");
    EXPECT_EQ(table.skipped[1].origin, "/run/dosbox.conf:5");
}

}  // namespace
}  // namespace meridox
