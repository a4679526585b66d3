/*
 * Builds the lines about the drive map by walking the table in a fixed order. The letter of the
 * file's DOS name is looked up first, among the directory drives and then among the disk images,
 * and a problem there becomes a warning. The rest of the table follows as plain notes: relative
 * directories, the other images, skipped lines and undecided remarks. Nothing is kept between
 * calls, and the table is only read.
 */
#include "host/DriveNotes.h"

#include "dos/AsciiCase.h"

namespace meridox {
namespace {

// Looks only for the colon in second place; the character before it is not checked to be a letter.
bool onDrive(const std::string& path) { return path.size() >= 2 && path[1] == ':'; }

// How DOSBox took a directory written relative, as the base it was taken
// from shows: on Windows "D:BBS" from the current directory of D: (Windows
// keeps one for each drive) and "\BBS" from the root of the current drive;
// anything else, and everything on a POSIX system, from the current
// directory.
std::string relativeRule(const MappedDrive& drive) {
    const std::string& written = drive.written;
    const std::string& base = drive.relativeTo;
    // With "d:BBS" taken from "D:\GAMES" the letters match after upper-casing, and the text names
    // "D:". The same written form with a base on another letter falls through to the last
    // sentence.
    if (onDrive(written) && onDrive(base) && upperAscii(written[0]) == upperAscii(base[0])) {
        return "DOSBox takes it from the current directory of " + upperAscii(written.substr(0, 2)) + " as it starts";
    }
    const bool rooted = !written.empty() && (written[0] == '\\' || written[0] == '/');
    // A size of 3 is a bare root such as "C:\"; "\BBS" with a base of "C:\GAMES" gets the general
    // sentence instead.
    if (rooted && onDrive(base) && base.size() == 3) {
        return "DOSBox takes it from the root of the drive that is current as it starts";
    }
    return "DOSBox takes a relative directory from the one it is started in";
}

}  // namespace

std::vector<std::string> drivesNotes(const DriveTable& table, const FileRecord& file, const NoteText& dos) {
    std::vector<std::string> out;
    // A name without a drive gives 0 here, and both lookups below then go by that key.
    const char letter = onDrive(file.dosName) ? upperAscii(file.dosName[0]) : 0;
    if (const auto drive = table.drives.find(letter); drive != table.drives.end() && drive->second.readOnly) {
        out.push_back(warningLine(std::string(1, letter) + ": is mounted " +
                                  (table.mountedReadOnly.count(letter) != 0 ? "read-only (" : "as a CD-ROM (") +
                                  drive->second.origin + "), which DOS cannot write on: DOS could not have written " +
                                  dos(file.dosName)));
    }
    // An image under the file's letter gives a warning whether it is read-only or not; only the
    // reason differs. The loop over the images further down skips this letter so that it is not
    // reported twice.
    if (const auto image = table.images.find(letter); image != table.images.end() && image->second.readOnly) {
        out.push_back(warningLine(std::string(1, letter) + ": is the disk image " + image->second.image +
                                  " mounted read-only (" + image->second.origin +
                                  "), which DOS cannot write on: DOS could not have written " + dos(file.dosName)));
    } else if (image != table.images.end()) {
        out.push_back(warningLine(std::string(1, letter) + ": is the disk image " + image->second.image + " (" +
                                  image->second.origin + "), which this program cannot write into"));
    }
    if (!table.longNames.empty()) {
        out.push_back(noteLine("DOS has long file names here (" + table.longNames +
                               "): a directory's long name, such as Quest-Door, is the directory of that name"));
    }
    for (const auto& [drive, mapped] : table.drives) {
        // An empty base marks a drive with no relative directory to explain.
        if (mapped.relativeTo.empty()) continue;
        out.push_back(noteLine(std::string(1, drive) + ": is " + mapped.written + " (" + mapped.origin +
                               "), taken from " + mapped.relativeTo + "; " + relativeRule(mapped)));
    }
    for (const auto& [drive, image] : table.images) {
        if (drive == letter) continue;
        if (image.readOnly) {
            out.push_back(noteLine(std::string(1, drive) + ": is the disk image " + image.image + " (" + image.origin +
                                   "), mounted read-only: DOS cannot write on it"));
            continue;
        }
        out.push_back(noteLine(std::string(1, drive) + ": is the disk image " + image.image + " (" + image.origin +
                               "), which this program cannot write into"));
    }
    for (const SkippedLine& skipped : table.skipped) {
        out.push_back(noteLine(skipped.origin + ": " + skipped.line + ": " + skipped.why));
    }
    // What could not be decided may make the map another than DOSBox's.
    for (const LineRemark& remark : table.remarks) {
        if (remark.kind != LineRemark::Kind::Undecided) continue;
        out.push_back(noteLine(remark.origin + ": " + remark.line + ": not decided here: " + remark.why));
    }
    return out;
}

}  // namespace meridox
