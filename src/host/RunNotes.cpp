#include "host/RunNotes.h"

#include "dos/RunError.h"

namespace meridox {
namespace {

std::string warning(const std::string& text) { return "meridox: warning: " + text + "\n"; }

// A door or board path: a drive letter, a colon, a backslash. The batch file
// takes the first byte as the drive and the third on as the directory
// whatever they are.
void pathWarnings(std::vector<std::string>& out, const std::string& what, const std::string& path,
                  const std::string& drive, const std::string& dir) {
    const bool hasDrive = path.size() >= 2 && path[1] == ':' &&
                          ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    if (!hasDrive) {
        out.push_back(warning("the " + what + " path " + path + " has no drive letter and colon: the batch file changes to drive " +
                              drive + ": and to directory " + dir));
    } else if (path.size() > 2 && path[2] != '\\') {
        out.push_back(warning("the " + what + " path " + path +
                              " has no backslash after the colon: CD" + dir + " starts from the drive's current directory"));
    }
}

void controlCodeWarning(std::vector<std::string>& out, const std::string& what, const std::string& answer) {
    for (unsigned char ch : answer) {
        if (ch >= 32 && ch != 127) continue;
        std::string code = "control code " + std::to_string(ch);
        if (ch == 26) code += " (Ctrl+Z, where DOS stops reading a batch file)";
        out.push_back(warning("the " + what + " puts " + code + " into the file"));
        return;
    }
}

bool hasDirectory(const std::string& path, const std::string& dir) {
    return path.size() >= 3 && path[1] == ':' && !dir.empty() && dir[0] == '\\';
}

void existenceWarnings(std::vector<std::string>& out, const SetupAnswers& a, DosLookup& drives) {
    if (!drives.hasDriveMap()) return;
    std::optional<std::string> doorDir;
    if (hasDirectory(a.doorPath, a.doorDir)) {
        const std::string dos = a.doorDrive + ":" + a.doorDir;
        doorDir = drives.findDirectory(dos);
        if (!doorDir) out.push_back(warning("the door directory " + dos + " does not exist on its drive"));
    }
    if (hasDirectory(a.boardPath, a.boardDir)) {
        const std::string dos = a.boardDrive + ":" + a.boardDir;
        if (!drives.findDirectory(dos)) out.push_back(warning("the board directory " + dos + " does not exist on its drive"));
    }
    if (doorDir && !a.exeName.empty() && !drives.findFile(*doorDir, a.exeName + ".EXE") &&
        !drives.findFile(*doorDir, a.exeName + ".COM")) {
        out.push_back(warning("neither " + a.exeName + ".EXE nor " + a.exeName + ".COM is in the door directory " +
                              *doorDir));
    }
}

}  // namespace

std::vector<std::string> runNotes(const FileRecord& file, const SetupAnswers& a, DosLookup& drives) {
    std::vector<std::string> out;
    if (!file.attempted) return out;
    if (file.written) {
        out.push_back("meridox: wrote " + file.dosName + " as " + file.path + " (" + std::to_string(file.bytes) +
                      " bytes)\n");
    } else {
        const std::string where = file.path.empty() ? file.dosName : file.dosName + " as " + file.path;
        out.push_back("meridox: could not write " + where + ": " + file.failure + "\n");
    }
    pathWarnings(out, "door", a.doorPath, a.doorDrive, a.doorDir);
    pathWarnings(out, "board", a.boardPath, a.boardDrive, a.boardDir);
    controlCodeWarning(out, "door path", a.doorPath);
    controlCodeWarning(out, "board path", a.boardPath);
    controlCodeWarning(out, "executable name", a.exeName);
    controlCodeWarning(out, "configuration name", a.cfgName);
    if (a.exeName.empty()) out.push_back(warning("the executable name is empty: the door's line starts with a blank"));
    if (a.cfgName.empty()) out.push_back(warning("the configuration name is empty: the door's configuration file has no name"));
    existenceWarnings(out, a, drives);
    return out;
}

}  // namespace meridox
