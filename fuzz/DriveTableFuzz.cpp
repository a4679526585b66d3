// The DOSBox configuration reader on any configuration files, over a host
// whose directories, files, links, homes and current directory the input
// says too, with --drive options: the input as FakeHostTree.h reads it.
//
// Checked: the reader throws DriveMapError only where its contract says (a
// file that cannot be read, a --drive that names no directory, files from
// which no drive results without a --drive) and nothing else; every drive
// is a letter A-Z whose directory the host has as a directory (Z: only by
// --drive), from its --drive or from a configuration line as written there;
// a CD-ROM only by a cdrom mount, a relative directory only from the
// current directory; images, skipped and remarked lines from [autoexec]
// lines or the lines of a batch file they call; the prompt on a drive or
// image of the table; a listing line a drive, an image, the prompt, a
// skipped and a remarked line; the --drive options only put their letters
// over what the files give; several files read as one file of their lines
// in order. However the lines loop or call, the run ends. The files are read
// in the dialect the first one's header comment names: in DOSBox-X's and
// Staging's a drive may be read-only by -ro, taken from the configuration's
// folder by -pr, mounted from a drives/<letter>/ folder (Staging) or an
// image by MOUNT -t floppy (Staging), and the listing names the dialect
// first; Staging's autoexec_section = overwrite makes several files no one
// file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "FakeHostTree.h"
#include "FuzzCheck.h"
#include "dos/AsciiCase.h"
// The drive table's header (it moves with the drive map's folder).
#include "drivemap/DosboxConfig.h"
#include "drivemap/DriveTable.h"

namespace {

using fuzzhost::DriveOptions;
using fuzzhost::FakeHost;
using fuzzhost::Kind;
using fuzzhost::Setup;
using meridox::DriveTable;
using meridox::HostDirectories;

struct Outcome {
    std::optional<DriveTable> table;
    std::optional<std::string> error;
};

Outcome run(const std::vector<std::string>& files, const DriveOptions& drives, FakeHost& host) {
    Outcome out;
    try {
        out.table = meridox::driveTableFor(files, drives, host);
    } catch (const meridox::DriveMapError& e) {
        out.error = e.message;
    } catch (...) {
        FUZZ_CHECK(false, "the drive table throws nothing but DriveMapError");
    }
    return out;
}

// The error the contract gives before any line runs: the first file that
// cannot be read, else the first --drive that names no directory.
// What a --drive may name: a directory, a file (a disk image), or FILE@N
// for a partition N (1 to 68: four primary ones, 64 logical drives) of a
// disk image.
bool isDirectoryOrImage(FakeHost& host, const std::string& path) {
    const Kind kind = host.probe(path).kind;
    if (kind == Kind::Directory || kind == Kind::File) return true;
    const std::size_t at = path.rfind('@');
    if (kind != Kind::Missing || at == std::string::npos || at + 1 == path.size() || path.size() - at > 3) return false;
    int number = 0;
    for (std::size_t i = at + 1; i < path.size(); ++i) {
        if (path[i] < '0' || path[i] > '9') return false;
        number = number * 10 + (path[i] - '0');
    }
    return number >= 1 && number <= 68 && host.probe(path.substr(0, at)).kind == Kind::File;
}

std::optional<std::string> firstError(const Setup& setup) {
    FakeHost host = setup.host;
    for (const std::string& name : setup.files) {
        if (host.unreadable.count(meridox::expandHome(name, host)) != 0 || host.configs.count(meridox::expandHome(name, host)) == 0) {
            return "cannot read the DOSBox configuration " + name + ": ";
        }
    }
    for (const auto& [letter, written] : setup.drives) {
        if (!isDirectoryOrImage(host, meridox::expandHome(written, host))) {
            return std::string("--drive ") + letter + "=" + written + ": ";
        }
    }
    return std::nullopt;
}

using Lines = std::vector<std::pair<std::string, std::string>>;
using meridox::DosboxKind;

// The dialect the files are read in: the first readable one's header.
DosboxKind kindOf(const std::vector<meridox::DosboxFile>& readable) {
    if (readable.empty()) return DosboxKind::Dosbox074;
    return meridox::dosboxKindOfHeader(readable.front().text).value_or(DosboxKind::Dosbox074);
}

bool hasWord(const std::string& line, std::string_view word) {
    return meridox::upperAscii(line).find(meridox::upperAscii(std::string(word))) != std::string::npos;
}

void checkLines(const Setup& setup, const Lines& lines, DosboxKind kind) {
    std::map<std::string, std::size_t> fileLines;
    for (const auto& [name, text] : setup.host.configs) {
        fileLines[name] = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    }
    for (const auto& [origin, line] : lines) {
        FUZZ_CHECK(!line.empty() && line.front() != '#' && (line.front() != '%' || kind == DosboxKind::DosboxX) &&
                       line.front() != '[',
                   "an [autoexec] line is no comment, blank or section line");
        FUZZ_CHECK(line.front() != ' ' && line.back() != ' ' && line.back() != '\r', "an [autoexec] line is trimmed");
        const std::size_t colon = origin.rfind(':');
        FUZZ_CHECK(colon != std::string::npos && fileLines.count(origin.substr(0, colon)) != 0,
                   "a line's origin names its file");
        const std::size_t number = std::stoul(origin.substr(colon + 1));
        FUZZ_CHECK(number >= 1 && number <= fileLines[origin.substr(0, colon)], "a line's number is in its file");
    }
}

// The line an origin names: an [autoexec] line, or a line of a batch file
// ("PATH:N (DOS NAME)"), as the host holds it.
std::optional<std::string> lineAt(const Lines& lines, const std::string& origin, FakeHost& host) {
    for (const auto& [at, line] : lines) {
        if (at == origin) return line;
    }
    const std::size_t open = origin.find(" (");
    const std::size_t colon = origin.rfind(':', open);
    if (open == std::string::npos || colon == std::string::npos) return std::nullopt;
    const std::string path = origin.substr(0, colon);
    const auto text = host.configs.find(path);
    if (text == host.configs.end() || host.probe(path).kind != Kind::File) return std::nullopt;
    std::size_t number = 0;
    for (std::size_t i = colon + 1; i < open && number < 100000; ++i) {
        if (origin[i] < '0' || origin[i] > '9') return std::nullopt;
        number = number * 10 + static_cast<std::size_t>(origin[i] - '0');
    }
    std::size_t start = 0;
    for (std::size_t n = 1; n < number && start != std::string::npos; ++n) {
        start = text->second.find('\n', start);
        if (start != std::string::npos) ++start;
    }
    if (start == std::string::npos || number == 0) return std::nullopt;
    std::string line;
    for (const char ch : text->second.substr(start, text->second.find('\n', start) - start)) {
        if (static_cast<unsigned char>(ch) > 31 || ch == '\t' || ch == 0x1b || ch == 8) line += ch;
    }
    return line;
}

std::string lastOptionOrigin(const DriveOptions& drives, char letter) {
    std::string origin;
    for (const auto& [l, written] : drives) {
        if (l == letter) origin = std::string("--drive ") + l + "=" + written;
    }
    return origin;
}

// A drive from a --drive option: the last one for its letter.
bool fromOption(const Setup& setup, char letter, const meridox::MappedDrive& drive) {
    const std::string option = lastOptionOrigin(setup.drives, letter);
    if (option.empty()) return false;
    FUZZ_CHECK(drive.origin == option && !drive.readOnly && drive.relativeTo.empty(), "a --drive's drive is its own");
    return true;
}

// A drive from a mount line, as the line writes its directory.
void checkMounted(FakeHost& host, char letter, const meridox::MappedDrive& drive, const Lines& lines, DosboxKind kind) {
    FUZZ_CHECK(letter != 'Z', "Z: is DOSBox's own");
    if (drive.origin.starts_with("drives/")) {
        FUZZ_CHECK(kind == DosboxKind::Staging, "only Staging mounts the drives/ folders");
        FUZZ_CHECK(drive.origin.starts_with(std::string("drives/") + static_cast<char>(letter - 'A' + 'a') + "/ ") &&
                       host.probe(std::string("drives/") + static_cast<char>(letter - 'A' + 'a')).resolved == drive.dir,
                   "a drives/ folder is its letter's");
        return;
    }
    const std::optional<std::string> line = lineAt(lines, drive.origin, host);
    FUZZ_CHECK(line.has_value(), "a drive comes from an [autoexec] line or a batch file's");
    if (drive.written.find('%') == std::string::npos && line->find('%') == std::string::npos) {
        FUZZ_CHECK(line->find(drive.written) != std::string::npos, "a drive's directory as its line writes it");
    }
    const bool fork = kind != DosboxKind::Dosbox074;
    const bool fromConfig = fork && hasWord(*line, "-pr");
    FUZZ_CHECK(fromConfig || host.probe(drive.written).resolved == drive.dir ||
                   host.probe(meridox::expandHome(drive.written, host)).resolved == drive.dir,
               "a drive is the directory its line names");
    if (drive.readOnly && line->find('%') == std::string::npos) {
        FUZZ_CHECK(hasWord(*line, "cdrom") || (hasWord(*line, "iso") && kind == DosboxKind::Staging) ||
                       (fork && hasWord(*line, "-ro")),
                   "read-only only for a CD-ROM, or a fork's -ro");
    }
    if (!drive.relativeTo.empty()) {
        FUZZ_CHECK(drive.relativeTo == host.cwd && !host.isAbsolute(drive.written), "relative only to the current directory");
    }
    if (host.isAbsolute(drive.written)) FUZZ_CHECK(drive.relativeTo.empty(), "an absolute directory is no relative one");
}

void checkDrives(const Setup& setup, const DriveTable& table, const Lines& lines, DosboxKind kind) {
    FakeHost host = setup.host;
    for (const auto& [letter, drive] : table.drives) {
        FUZZ_CHECK(letter >= 'A' && letter <= 'Z', "a drive letter is A-Z");
        const HostDirectories::Probe at = host.probe(drive.dir);
        FUZZ_CHECK(at.kind == Kind::Directory && at.resolved == drive.dir, "a drive is a directory, resolved");
        if (!fromOption(setup, letter, drive)) checkMounted(host, letter, drive, lines, kind);
    }
}

void checkImagesAndSkipped(const Setup& setup, const DriveTable& table, const Lines& lines, DosboxKind kind) {
    FakeHost host = setup.host;
    for (const auto& [letter, image] : table.images) {
        FUZZ_CHECK(letter >= 'A' && letter <= 'Y', "an image's letter is A-Y");
        FUZZ_CHECK(table.drives.count(letter) == 0, "a letter is a drive or an image, not both");
        if (image.origin.starts_with("--drive ")) {
            FUZZ_CHECK(image.origin == lastOptionOrigin(setup.drives, letter), "an image of a --drive is the last for its letter");
            FUZZ_CHECK(image.partition >= 0 && image.partition <= 68, "a partition is a primary one or a logical drive");
            continue;
        }
        const std::optional<std::string> line = lineAt(lines, image.origin, host);
        FUZZ_CHECK(line && (hasWord(*line, "IMGMOUNT") || line->find('%') != std::string::npos ||
                            (kind == DosboxKind::Staging && hasWord(*line, "floppy"))),
                   "an image comes from an IMGMOUNT line (or Staging's MOUNT -t floppy)");
    }
    for (const meridox::SkippedLine& skipped : table.skipped) {
        const std::optional<std::string> line = lineAt(lines, skipped.origin, host);
        FUZZ_CHECK(line && *line == skipped.line, "a skipped line is a line as written");
        FUZZ_CHECK(!skipped.why.empty(), "a skipped line says why");
    }
    for (const meridox::LineRemark& remark : table.remarks) {
        const std::optional<std::string> line = lineAt(lines, remark.origin, host);
        FUZZ_CHECK(line && *line == remark.line, "a remarked line is a line as written");
        FUZZ_CHECK(!remark.why.empty(), "a remarked line says why");
    }
    if (table.prompt.letter != 0) {
        FUZZ_CHECK(table.drives.count(table.prompt.letter) != 0 || table.images.count(table.prompt.letter) != 0,
                   "the prompt stands on a drive or an image");
        if (table.drives.count(table.prompt.letter) == 0) FUZZ_CHECK(table.prompt.parts.empty(), "an image's prompt at its root");
    }
}

void checkListing(const DriveTable& table, DosboxKind kind) {
    std::vector<std::string> listing = meridox::driveListing(table);
    FUZZ_CHECK(table.dialect.empty() == (kind == DosboxKind::Dosbox074), "a dialect named when it is a fork's");
    if (!table.dialect.empty()) {
        FUZZ_CHECK(!listing.empty() && listing.front() == "dialect " + table.dialect + "\n", "the dialect first");
        listing.erase(listing.begin());
    }
    const std::size_t prompt = table.drives.count(table.prompt.letter) != 0 ? 1 : 0;
    const std::size_t lineAfter = table.drives.size() + table.images.size() + prompt;
    FUZZ_CHECK(listing.size() == lineAfter + table.skipped.size() + table.remarks.size(),
               "one listing line a drive, an image, the prompt, a skipped and a remarked line");
    char previous = 0;
    for (std::size_t i = 0; i < listing.size(); ++i) {
        const std::string& line = listing[i];
        FUZZ_CHECK(line.find('\n') == line.size() - 1, "a listing line is one line");
        if (i >= lineAfter + table.skipped.size()) continue;  // the remarks
        if (i >= lineAfter) {
            FUZZ_CHECK(line.starts_with("skipped " + table.skipped[i - lineAfter].origin), "the skipped lines next to last, in order");
            continue;
        }
        if (prompt != 0 && i + 1 == lineAfter) {
            FUZZ_CHECK(line.starts_with(std::string("prompt ") + table.prompt.letter + ":"), "the prompt after the drives");
            continue;
        }
        FUZZ_CHECK(line.size() >= 2 && line[0] > previous && line[1] == ':', "the drives and images by letter");
        previous = line[0];
        const auto drive = table.drives.find(line[0]);
        if (drive != table.drives.end()) FUZZ_CHECK(line.find(drive->second.dir) == 3, "a drive's line names its directory");
    }
}

bool sameDrives(const DriveTable& a, const DriveTable& b) {
    if (a.map() != b.map() || a.images.size() != b.images.size() || a.skipped.size() != b.skipped.size()) return false;
    for (const auto& [letter, image] : a.images) {
        if (b.images.count(letter) == 0 || b.images.at(letter).image != image.image) return false;
    }
    for (std::size_t i = 0; i < a.skipped.size(); ++i) {
        if (a.skipped[i].line != b.skipped[i].line || a.skipped[i].why != b.skipped[i].why) return false;
    }
    return true;
}

// The --drive options put their letters over what the files give, and
// nothing else.
void checkOverride(const Setup& setup, const DriveTable& table) {
    FakeHost host = setup.host;
    const Outcome bare = run(setup.files, {}, host);
    if (!bare.table) {
        FUZZ_CHECK(bare.error->find("no DOS drive results") != std::string::npos, "without --drive only no drive fails");
        for (const auto& [letter, drive] : table.drives) {
            FUZZ_CHECK(!lastOptionOrigin(setup.drives, letter).empty(), "with no drive from the files, only --drive's");
        }
        for (const auto& [letter, image] : table.images) {
            if (image.origin.starts_with("--drive ")) continue;
            FUZZ_CHECK(false, "with no drive from the files, an image only from --drive");
        }
        return;
    }
    DriveTable expected = *bare.table;
    for (const auto& [letter, drive] : table.drives) {
        if (lastOptionOrigin(setup.drives, letter).empty()) continue;
        expected.drives[letter] = drive;
        expected.overlays.erase(letter);
        expected.images.erase(letter);
    }
    for (const auto& [letter, image] : table.images) {
        if (lastOptionOrigin(setup.drives, letter).empty()) continue;
        expected.drives.erase(letter);
        expected.overlays.erase(letter);
        expected.images[letter] = image;
    }
    FUZZ_CHECK(sameDrives(expected, table), "--drive changes only its own letters");
}

// Several files read as one file of their lines in order.
void checkOneFile(const Setup& setup, const DriveTable& table, DosboxKind kind) {
    if (setup.files.size() < 2) return;
    FakeHost host = setup.host;
    if (kind == DosboxKind::Staging) {
        for (const auto& [name, text] : host.configs) {
            if (meridox::upperAscii(text).find("AUTOEXEC_SECTION") != std::string::npos) return;
        }
    }
    std::string text;
    // A header DOSBox knows ends [autoexec], as the end of a file does.
    for (const std::string& name : setup.files) text += host.configs[meridox::expandHome(name, host)] + "\n[sdl]\n";
    // In the last file's folder, which -pr takes a relative directory from.
    const std::string& last = setup.files.back();
    const std::size_t slash = last.find_last_of("/\\");
    const std::string all = (slash == std::string::npos ? std::string() : last.substr(0, slash + 1)) + "all.conf";
    host.configs[meridox::expandHome(all, host)] = text;
    const Outcome one = run({all}, setup.drives, host);
    FUZZ_CHECK(one.table && sameDrives(*one.table, table), "several files read as one");
}

void checkExpandHome(const std::string& path, FakeHost& host) {
    const std::string expanded = meridox::expandHome(path, host);
    if (!path.starts_with("~")) {
        FUZZ_CHECK(expanded == path, "a path without ~ stays");
        return;
    }
    const std::size_t slash = path.find('/');
    const std::optional<std::string> home = host.homeOf(path.substr(1, slash == std::string::npos ? slash : slash - 1));
    if (!home) {
        FUZZ_CHECK(expanded == path, "a path with no such home stays");
    } else {
        FUZZ_CHECK(expanded == *home + (slash == std::string::npos ? "" : path.substr(slash)), "~ and ~user are the homes");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Setup setup = fuzzhost::setupOf(std::string_view(reinterpret_cast<const char*>(data), size));
    std::vector<meridox::DosboxFile> readable;
    for (const std::string& name : setup.files) {
        const std::string at = meridox::expandHome(name, setup.host);
        if (setup.host.unreadable.count(at) == 0 && setup.host.configs.count(at) != 0) {
            readable.push_back({name, setup.host.configs[at]});
        }
    }
    const DosboxKind kind = kindOf(readable);
    const Lines lines = meridox::autoexecLines(readable, meridox::dosboxDialect(kind));
    checkLines(setup, lines, kind);
    for (const auto& [letter, written] : setup.drives) checkExpandHome(written, setup.host);

    FakeHost host = setup.host;
    const Outcome outcome = run(setup.files, setup.drives, host);
    const std::optional<std::string> expected = firstError(setup);
    if (expected) {
        FUZZ_CHECK(outcome.error && outcome.error->starts_with(*expected), "a bad file or --drive is the error");
        return 0;
    }
    if (!outcome.table) {
        FUZZ_CHECK(!setup.files.empty() && setup.drives.empty() && outcome.error->find("no DOS drive results") != std::string::npos,
                   "no other error but no drive from the files");
        return 0;
    }
    if (!setup.files.empty()) {
        FUZZ_CHECK(!outcome.table->empty() || !outcome.table->images.empty(), "files give a drive, or it is an error");
    }
    checkDrives(setup, *outcome.table, lines, kind);
    checkImagesAndSkipped(setup, *outcome.table, lines, kind);
    checkListing(*outcome.table, kind);
    checkOverride(setup, *outcome.table);
    checkOneFile(setup, *outcome.table, kind);
    return 0;
}
