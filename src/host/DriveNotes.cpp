#include "host/DriveNotes.h"

#include "dos/AsciiCase.h"

namespace meridox {

std::vector<std::string> drivesNotes(const DriveTable& table, const FileRecord& file) {
    std::vector<std::string> out;
    const char letter = file.dosName.size() >= 2 && file.dosName[1] == ':' ? upperAscii(file.dosName[0]) : 0;
    if (const auto drive = table.drives.find(letter); drive != table.drives.end() && drive->second.readOnly) {
        out.push_back("meridox: warning: " + std::string(1, letter) + ": is mounted as a CD-ROM (" +
                      drive->second.origin + "), which DOS cannot write on: DOS could not have written " +
                      file.dosName + "\n");
    }
    if (const auto image = table.images.find(letter); image != table.images.end()) {
        out.push_back("meridox: warning: " + std::string(1, letter) + ": is the disk image " + image->second.image +
                      " (" + image->second.origin + "), which this program cannot write into\n");
    }
    for (const auto& [drive, mapped] : table.drives) {
        if (mapped.relativeTo.empty()) continue;
        out.push_back("meridox: note: " + std::string(1, drive) + ": is " + mapped.written + " (" + mapped.origin +
                      "), taken from " + mapped.relativeTo +
                      "; DOSBox takes a relative directory from the one it is started in\n");
    }
    for (const auto& [drive, image] : table.images) {
        if (drive == letter) continue;
        out.push_back("meridox: note: " + std::string(1, drive) + ": is the disk image " + image.image + " (" +
                      image.origin + "), which this program cannot write into\n");
    }
    for (const SkippedLine& skipped : table.skipped) {
        out.push_back("meridox: note: " + skipped.origin + ": " + skipped.line + ": " + skipped.why + "\n");
    }
    // What could not be decided may make the map another than DOSBox's.
    for (const LineRemark& remark : table.remarks) {
        if (remark.kind != LineRemark::Kind::Undecided) continue;
        out.push_back("meridox: note: " + remark.origin + ": " + remark.line + ": not decided here: " + remark.why + "\n");
    }
    return out;
}

}  // namespace meridox
