#include "host/RunNotes.h"

#include "dos/AsciiCase.h"
#include "host/DoorNotes.h"
#include "host/FileNameNotes.h"

namespace meridox {
namespace {

bool isLetter(char ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); }

// Whether DOS takes "CD" glued to this directory as the CD command: it
// does when the directory starts with a backslash or a dot ("CD\WC30",
// "CD..", "CD."), or is empty ("CD" says where it is). DOSBox's shell
// takes a forward slash too ("CD/WC30").
bool cdLineWorks(const std::string& dir, DosShell shell) {
    return dir.empty() || dir[0] == '\\' || dir[0] == '.' || (shell == DosShell::Dosbox && dir[0] == '/');
}

// What the shell answers a line that is no command.
std::string noCommandAnswer(const std::string& line, DosShell shell) {
    return shell == DosShell::Dosbox ? "DOSBox says \"Illegal command: " + line + ".\""
                                     : "DOS says \"Bad command or file name\"";
}

// A door or board path: the batch file takes the first byte as the drive
// and the third on as the directory, whatever they are.
void pathWarnings(std::vector<std::string>& out, const std::string& what, const std::string& path,
                  const std::string& drive, const std::string& dir, DosShell shell, const NoteText& dos) {
    const bool hasDrive = path.size() >= 2 && path[1] == ':' && isLetter(path[0]);
    const std::string cd = dos("CD" + upperAscii(dir));
    const std::string fails = what == "door" ? "the door does not start" : "the batch file does not go back to the board";
    const std::string noCommand = "its line " + cd + " is no DOS command: " + noCommandAnswer(cd, shell) + " and " + fails;
    const std::string start = "the " + what + " path " + dos(path);
    if (!hasDrive && !drive.empty() && !isLetter(drive[0])) {
        const std::string driveLine = dos(upperAscii(drive)) + ":";
        out.push_back(warningLine(start + " has no drive letter and colon: its line " + driveLine +
                                  " is no DOS command: " + noCommandAnswer(driveLine, shell) + "; " +
                                  (cdLineWorks(dir, shell) ? "the batch file then changes to directory " + dos(upperAscii(dir)) + " of the drive it is on"
                                                           : noCommand)));
    } else if (!hasDrive) {
        out.push_back(warningLine(start + " has no drive letter and colon: the batch file changes to drive " +
                                  dos(upperAscii(drive)) + ": and " +
                                  (cdLineWorks(dir, shell) ? "to directory " + dos(upperAscii(dir)) : noCommand)));
    } else if (!cdLineWorks(dir, shell)) {
        out.push_back(warningLine(start + " has no backslash after the colon: " + noCommand));
    }
}

void controlCodeWarning(std::vector<std::string>& out, const std::string& what, const std::string& answer) {
    for (unsigned char ch : answer) {
        if (ch >= 32 && ch != 127) continue;
        std::string code = "control code " + std::to_string(ch);
        if (ch == 26) code += " (Ctrl+Z, where DOS stops reading a batch file)";
        out.push_back(warningLine("the " + what + " puts " + code + " into the file"));
        return;
    }
}

// A path the batch file changes to with a drive and its root: "D:\WC30"
// ("D:/WC30" in DOSBox).
bool hasDirectory(const std::string& path, const std::string& dir, DosShell shell) {
    return path.size() >= 3 && path[1] == ':' && isLetter(path[0]) && !dir.empty() &&
           (dir[0] == '\\' || (shell == DosShell::Dosbox && dir[0] == '/'));
}

// Looks the directory up and says what is wrong with it; its host path when
// it is there.
std::optional<std::string> checkDirectory(std::vector<std::string>& out, const std::string& what,
                                          const std::string& dosPath, DosLookup& drives, const NoteText& dos) {
    const DirectoryLookup found = drives.lookDirectory(dosPath);
    switch (found.found) {
        case DirectoryLookup::Found::Yes: return found.hostPath;
        case DirectoryLookup::Found::Missing:
            out.push_back(warningLine("the " + what + " directory " + dos(dosPath) + " does not exist on its drive"));
            break;
        case DirectoryLookup::Found::NoDrive:
            out.push_back(warningLine("the " + what + " directory " + dos(dosPath) + " is not on one of the drives " + found.drives));
            break;
        case DirectoryLookup::Found::Unchecked:
            out.push_back(warningLine("the " + what + " directory " + dos(dosPath) +
                                      " could not be checked: several directories may be the one DOSBox calls so"));
            break;
    }
    return std::nullopt;
}

// The door's and the board's directories looked up on the drives, with
// what is wrong with them; then what DOS does with the door's line.
void existenceWarnings(std::vector<std::string>& out, NoteContext& run) {
    const SetupAnswers& a = run.answers;
    if (!run.drives.hasDriveMap()) return;
    if (hasDirectory(a.doorPath, a.doorDir, run.shell)) run.doorHost = checkDirectory(out, "door", run.doorDos, run.drives, run.dos);
    if (hasDirectory(a.boardPath, a.boardDir, run.shell)) {
        run.boardHost = checkDirectory(out, "board", run.boardDos, run.drives, run.dos);
    }
    doorNotes(out, run);
}

// The host directory that holds a host path.
std::string hostParent(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    if (slash == std::string::npos) return {};
    return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

// The completion note asks the operator to move the file to the board's
// directory: where it is and where that is, unless it is there already
// (under any of the folder's DOS names: C:\WC and H:\ may be one folder).
void moveNote(std::vector<std::string>& out, const NoteContext& run) {
    const FileRecord& file = run.file;
    const SetupAnswers& a = run.answers;
    if (!file.written || !hasDirectory(a.boardPath, a.boardDir, run.shell)) return;
    const std::string dir = dosDirectoryOf(file.dosName);
    if (dir.empty() || sameIgnoringAsciiCase(dir, run.boardDos)) return;
    if (run.boardHost && !file.path.empty() && run.drives.sameDirectory(hostParent(file.path), *run.boardHost)) return;
    out.push_back(warningLine(run.dos(dosBaseName(file.dosName)) + " is in " + run.dos(dir) +
                              ", not in the board directory: move it to " + run.dos(run.boardDos) +
                              ", as the completion note says"));
}

std::string sizeText(std::uintmax_t bytes) { return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes"); }

void fileLines(std::vector<std::string>& out, const FileRecord& file, const NoteText& dos) {
    const std::string name = dos(file.dosName);
    const std::string as = file.path.empty() || file.path == name ? "" : " as " + file.path;
    if (file.written) {
        out.push_back("meridox: wrote " + name + as + " (" + std::to_string(file.bytes) + " bytes)\n");
        if (file.oldBytes) {
            out.push_back(noteLine("it replaced the file " + name + " that was there (" + sizeText(*file.oldBytes) + ")"));
        }
    } else {
        out.push_back("meridox: could not write " + name + as + ": " + file.failure + "\n");
    }
}

}  // namespace

std::vector<std::string> runNotes(const FileRecord& file, const SetupAnswers& a, DosLookup& drives, DosShell shell,
                                  const NoteText& dos) {
    std::vector<std::string> out;
    if (!file.attempted) return out;
    fileLines(out, file, dos);
    NoteContext run{file, a, drives, shell, dos, dosDirectory(a.doorDrive, a.doorDir), dosDirectory(a.boardDrive, a.boardDir),
                    {}, {}};
    // The drives are looked at once; what they say comes last.
    std::vector<std::string> existence;
    existenceWarnings(existence, run);
    fileNameNotes(out, run);
    moveNote(out, run);
    pathWarnings(out, "door", a.doorPath, a.doorDrive, a.doorDir, shell, dos);
    pathWarnings(out, "board", a.boardPath, a.boardDrive, a.boardDir, shell, dos);
    controlCodeWarning(out, "door path", a.doorPath);
    controlCodeWarning(out, "board path", a.boardPath);
    controlCodeWarning(out, "executable name", a.exeName);
    controlCodeWarning(out, "configuration name", a.cfgName);
    if (a.exeName.empty()) out.push_back(warningLine("the executable name is empty: the door's line starts with a blank"));
    if (a.cfgName.empty()) out.push_back(warningLine("the configuration name is empty: the door's configuration file has no name"));
    nodeNumberNote(out, a, dos);
    out.insert(out.end(), existence.begin(), existence.end());
    return out;
}

bool hasWarning(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        if (line.rfind("meridox: warning: ", 0) == 0) return true;
    }
    return false;
}

}  // namespace meridox
