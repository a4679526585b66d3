/*
 * Builds the table of DOS drive letters and turns it into text. driveTableFor reads the
 * configuration files, picks a dialect, has runShell fill the table from the [autoexec] lines, and
 * then lays the --drive options over the result, so an option wins over a line for the same
 * letter. Host file access goes through HostDirectories, and failures that stop the run are thrown
 * as DriveMapError. driveListing and the error for an empty result share lineListing, so skipped
 * and remarked lines read the same in both.
 */
#include "drivemap/DriveTable.h"

#include "drivemap/DosboxConfig.h"

namespace meridox {
namespace {

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

// "FILE@N": a file and its partition number, when written so.
constexpr int kMostPartitions = 68;  // the four primary ones and 64 logical drives

std::optional<std::pair<std::string, int>> partitionSyntax(const std::string& path) {
    const std::size_t at = path.rfind('@');
    if (at == std::string::npos || at + 1 == path.size() || path.size() - at > 3) return std::nullopt;
    int number = 0;
    for (std::size_t i = at + 1; i < path.size(); ++i) {
        if (path[i] < '0' || path[i] > '9') return std::nullopt;
        number = number * 10 + (path[i] - '0');
    }
    return std::make_pair(path.substr(0, at), number);
}

// A --drive that names a file: an image, or an image's partition.
std::optional<ImageDrive> imageOption(const std::string& option, const std::string& path, HostDirectories& host) {
    const HostDirectories::Probe found = host.probe(path);
    // The whole path is tried first, so an existing file whose own name ends in "@2" is taken as a
    // complete image, not as partition 2 of another.
    if (found.kind == HostDirectories::Kind::File) return ImageDrive{found.resolved, option, 0};
    // A directory, or something that is neither file nor directory, is left to the caller, which
    // probes the path again and maps it or throws.
    if (found.kind != HostDirectories::Kind::Missing) return std::nullopt;
    const auto partition = partitionSyntax(path);
    if (!partition) return std::nullopt;
    const HostDirectories::Probe file = host.probe(partition->first);
    // With no file before the '@' the caller reports the path as written as a missing directory.
    if (file.kind != HostDirectories::Kind::File) return std::nullopt;
    // Zero is refused because ImageDrive uses partition 0 for "none asked for"; "disk.img@0" must
    // not quietly mean the same as "disk.img". This is checked after the file is found, so the
    // message can name it.
    if (partition->second < 1 || partition->second > kMostPartitions) {
        throw DriveMapError{option + ": " + partition->first + " has no partition " + std::to_string(partition->second) +
                            " (1 to 4 are the primary partitions, 5 on the logical drives)"};
    }
    return ImageDrive{file.resolved, option, partition->second};
}

const char* remarkWord(LineRemark::Kind kind) {
    switch (kind) {
        case LineRemark::Kind::Passed: return "passed";
        case LineRemark::Kind::NotRun: return "not run";
        case LineRemark::Kind::Assumed: return "assumed";
        case LineRemark::Kind::Undecided: return "undecided";
    }
    return "passed";
}

// The dialect the files are read in: the one asked for, else the one the
// first file's header comment names; and why.
std::pair<DosboxKind, std::string> dialectFor(const std::vector<DosboxFile>& files, std::optional<DosboxKind> kind) {
    // The caller drops this reason when the dialect is 0.74, where table.dialect stays empty.
    if (kind) return {*kind, "as asked"};
    if (files.empty()) return {DosboxKind::Dosbox074, {}};
    // Only the first file's header counts; later files are read in the same dialect whatever their
    // own headers say.
    const std::optional<DosboxKind> header = dosboxKindOfHeader(files.front().text);
    if (!header) return {DosboxKind::Dosbox074, {}};
    return {*header, "the header comment of " + files.front().name};
}

// DOSBox Staging mounts the folders drives/a/ to drives/y/ of where it is
// started as their letters, before its [autoexec] runs.
std::vector<AutoexecLine> driveFolderLines(HostDirectories& host) {
    std::vector<AutoexecLine> lines;
    for (char letter = 'a'; letter < 'z'; ++letter) {
        const std::string folder = std::string("drives/") + letter;
        // Letters without a folder are passed over silently. Those found become ordinary mount
        // lines, so they go through runShell like written ones, and the origin text tells the user
        // where they came from.
        if (host.probe(folder).kind != HostDirectories::Kind::Directory) continue;
        lines.emplace_back(folder + "/ (DOSBox Staging mounts it at its start)",
                           std::string("mount ") + letter + " \"" + folder + "\"");
    }
    return lines;
}

// Skipped lines come first, then remarks, each group in the order it was recorded, so the output
// need not follow the order of the configuration.
std::vector<std::string> lineListing(const DriveTable& table) {
    std::vector<std::string> lines;
    for (const SkippedLine& skipped : table.skipped) {
        lines.push_back("skipped " + skipped.origin + ": " + skipped.line + ": " + skipped.why + "\n");
    }
    for (const LineRemark& remark : table.remarks) {
        lines.push_back(std::string(remarkWord(remark.kind)) + " " + remark.origin + ": " + remark.line + ": " +
                        remark.why + "\n");
    }
    return lines;
}

}  // namespace

std::optional<HostDirectories::FileBytes> HostDirectories::readBytes(const std::string& path, std::uint64_t offset,
                                                                      std::size_t count) {
    std::string why;
    // The reason for a failure is dropped here; the caller learns only that the file could not be
    // read.
    std::optional<std::string> text = readFile(path, why);
    if (!text) return std::nullopt;
    FileBytes out;
    out.size = text->size();
    // An offset at or past the end gives empty bytes with the true size, not a failure. The test
    // also keeps substr from throwing and makes the narrowing cast lossless, since offset is then
    // below a size_t.
    if (offset < text->size()) out.bytes = text->substr(static_cast<std::size_t>(offset), count);
    return out;
}

// Images are not in the result, as they have no host directory. An overlay replaces the drive's
// directory altogether.
DriveMap DriveTable::map() const {
    DriveMap out;
    for (const auto& [letter, drive] : drives) {
        const auto overlay = overlays.find(letter);
        out[letter] = overlay == overlays.end() ? drive.dir : overlay->second;
    }
    return out;
}

// Must run before a letter is given a new drive or image; otherwise an old overlay would still
// redirect map(), or an old image would stay beside the new directory.
void DriveTable::freeLetter(char letter) {
    drives.erase(letter);
    images.erase(letter);
    overlays.erase(letter);
    mountedReadOnly.erase(letter);
}

std::string expandHome(const std::string& path, HostDirectories& host) {
    if (!path.starts_with("~")) return path;
    const std::size_t slash = path.find('/');
    // For "~ann/games" the slash is at 4, so the user is the 3 characters "ann" and "/games" is
    // put back after the home. "~" and "~/games" both give the empty user.
    const std::string user = path.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
    const std::optional<std::string> home = host.homeOf(user);
    if (!home) return path;
    return *home + (slash == std::string::npos ? "" : path.substr(slash));
}

std::string HostDirectories::relativeBase(const std::string&) { return currentDirectory(); }

std::string HostDirectories::dosboxHome(const std::string& path, bool) { return expandHome(path, *this); }

DriveTable driveTableFor(const std::vector<std::string>& dosboxFiles,
                         const std::vector<std::pair<char, std::string>>& driveOptions, HostDirectories& host,
                         std::optional<DosboxKind> kind) {
    std::vector<DosboxFile> files;
    for (const std::string& name : dosboxFiles) {
        std::string why;
        std::optional<std::string> text = host.readFile(expandHome(name, host), why);
        if (!text) throw DriveMapError{"cannot read the DOSBox configuration " + name + ": " + why};
        files.push_back(DosboxFile{name, std::move(*text)});
    }
    DriveTable table;
    const auto [which, why] = dialectFor(files, kind);
    const DosboxDialect& dialect = dosboxDialect(which);
    if (which != DosboxKind::Dosbox074) table.dialect = std::string(dialect.name) + ": " + why;
    table.naming = dialect.naming;
    auto lines = autoexecLines(files, dialect);
    if (dialect.driveFolders && !files.empty()) {
        // The folder mounts go in front so that the [autoexec] lines run after them and see their
        // letters already mounted.
        std::vector<AutoexecLine> all = driveFolderLines(host);
        all.insert(all.end(), lines.begin(), lines.end());
        lines = std::move(all);
    }
    runShell(lines, host, table, dialect, dosboxFiles.empty() ? std::string() : dosboxFiles.back(),
             dosSettings(files, dialect));
    // Options are applied in the order given, so a later one for the same letter replaces an
    // earlier one.
    for (const auto& [letter, written] : driveOptions) {
        const std::string option = std::string("--drive ") + letter + "=" + written;
        const std::string dir = expandHome(written, host);
        // Images come first because a file would fail the directory checks below. A nullopt means
        // "not an image", and the path then has to be a directory.
        if (auto image = imageOption(option, dir, host)) {
            table.freeLetter(letter);
            table.images[letter] = std::move(*image);
            continue;
        }
        const HostDirectories::Probe found = host.probe(dir);
        if (found.kind == HostDirectories::Kind::Missing) throw DriveMapError{option + ": no such directory " + dir};
        if (found.kind != HostDirectories::Kind::Directory) throw DriveMapError{option + ": " + dir + " is not a directory"};
        table.freeLetter(letter);
        // relativeTo stays empty even for a relative option, so driveListing adds no note about
        // where the path was taken from.
        table.drives[letter] = MappedDrive{found.resolved, option, false, {}, written};
    }
    // table.empty() looks at directories alone, so images are tested as well: a configuration that
    // mounts just an image is a valid result. Without configuration files an empty table is
    // returned and nothing is thrown.
    if (!files.empty() && table.empty() && table.images.empty()) {
        const std::string why = lines.empty() ? "it has no [autoexec] line"
                                : table.skipped.empty()
                                    ? "its [autoexec] section mounts no directory"
                                    : "every mount in it was skipped (meridox --list-drives says why)";
        throw DriveMapError{joined(dosboxFiles) + ": no DOS drive results from " +
                                (files.size() == 1 ? "this configuration: " : "these configurations: ") + why,
                            lineListing(table)};
    }
    return table;
}

std::vector<std::string> driveListing(const DriveTable& table, const ImageDescription& describe) {
    std::vector<std::string> lines;
    if (!table.dialect.empty()) lines.push_back("dialect " + table.dialect + "\n");
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string name = std::string(1, letter) + ":";
        if (const auto drive = table.drives.find(letter); drive != table.drives.end()) {
            std::string line = name + " " + drive->second.dir + "  (" + drive->second.origin + ")";
            if (drive->second.readOnly) {
                // readOnly is set for both cases; membership in mountedReadOnly tells a -ro mount
                // from a CD-ROM.
                line += table.mountedReadOnly.count(letter) != 0 ? ", mounted read-only (-ro): DOS cannot write on it"
                                                      : ", a CD-ROM: DOS cannot write on it";
            }
            if (const auto overlay = table.overlays.find(letter); overlay != table.overlays.end()) {
                line += ", under the overlay " + overlay->second + ": DOSBox writes there";
            }
            if (!drive->second.relativeTo.empty()) {
                line += ", " + drive->second.written + " taken from " + drive->second.relativeTo +
                        ": DOSBox takes it from where it is started";
            }
            lines.push_back(line + "\n");
        } else if (const auto image = table.images.find(letter); image != table.images.end()) {
            const std::string readOnly = image->second.readOnly ? ", mounted read-only: DOS cannot write on it" : "";
            // An empty describe function counts as a nullopt answer, so the image falls through to
            // the line that says it cannot be written into.
            if (auto described = describe ? describe(letter, image->second) : std::nullopt) {
                lines.push_back(name + " " + *described + "  (" + image->second.origin + ")" + readOnly + "\n");
                continue;
            }
            lines.push_back(name + " the disk image " + image->second.image + "  (" + image->second.origin +
                            "): this program cannot write into it" + readOnly + "\n");
        }
    }
    if (!table.longNames.empty()) {
        lines.push_back("long names on: " + table.longNames +
                        ": a directory's long name (Quest-Door) is found by its whole name\n");
    }
    // The prompt is shown only when its letter is in the table; letter 0, for DOSBox's own Z:,
    // matches nothing.
    if (table.drives.count(table.prompt.letter) != 0 || table.images.count(table.prompt.letter) != 0) {
        std::string dir = std::string(1, table.prompt.letter) + ":";
        for (const std::string& part : table.prompt.parts) dir += "\\" + part;
        // At a drive's root the parts are empty and a backslash is added, giving "C:\"; with parts
        // GAMES and DOOM the text is already "C:\GAMES\DOOM".
        lines.push_back("prompt " + (table.prompt.parts.empty() ? dir + "\\" : dir) +
                        ": where DOSBox stands when [autoexec] is done\n");
    }
    for (std::string& line : lineListing(table)) lines.push_back(std::move(line));
    return lines;
}

}  // namespace meridox
