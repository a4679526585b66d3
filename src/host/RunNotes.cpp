#include "host/RunNotes.h"

#include <algorithm>

#include "dos/AsciiCase.h"

namespace meridox {
namespace {

// The most node files looked for: a board has far fewer nodes.
constexpr int kMostNodesChecked = 255;

std::string warning(const std::string& text) { return "meridox: warning: " + text + "\n"; }

bool isLetter(char ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); }

// Whether DOS takes "CD" glued to this directory as the CD command: it
// does when the directory starts with a backslash or a dot ("CD\WC30",
// "CD..", "CD."), or is empty ("CD" says where it is).
bool cdLineWorks(const std::string& dir) { return dir.empty() || dir[0] == '\\' || dir[0] == '.'; }

// A door or board path: the batch file takes the first byte as the drive
// and the third on as the directory, whatever they are.
void pathWarnings(std::vector<std::string>& out, const std::string& what, const std::string& path,
                  const std::string& drive, const std::string& dir, const NoteText& dos) {
    const bool hasDrive = path.size() >= 2 && path[1] == ':' && isLetter(path[0]);
    const std::string cd = dos("CD" + upperAscii(dir));
    const std::string fails = what == "door" ? "the door does not start" : "the batch file does not go back to the board";
    const std::string noCommand = "its line " + cd + " is no DOS command: DOS says \"Bad command or file name\" and " + fails;
    if (!hasDrive) {
        out.push_back(warning("the " + what + " path " + dos(path) +
                              " has no drive letter and colon: the batch file changes to drive " + dos(upperAscii(drive)) +
                              ": and " + (cdLineWorks(dir) ? "to directory " + dos(upperAscii(dir)) : noCommand)));
    } else if (!cdLineWorks(dir)) {
        out.push_back(warning("the " + what + " path " + dos(path) + " has no backslash after the colon: " + noCommand));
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

// A path the batch file changes to with a drive and its root: "D:\WC30".
bool hasDirectory(const std::string& path, const std::string& dir) {
    return path.size() >= 3 && path[1] == ':' && isLetter(path[0]) && !dir.empty() && dir[0] == '\\';
}

// The DOS path of the door's or the board's directory, upper case and
// without a separator at its end (but for a root).
std::string dosDirectory(const std::string& drive, const std::string& dir) {
    std::string path = upperAscii(drive + ":" + dir);
    while (path.size() > 3 && (path.back() == '\\' || path.back() == '/')) path.pop_back();
    return path;
}

// Looks the directory up and says what is wrong with it; its host path when
// it is there.
std::optional<std::string> checkDirectory(std::vector<std::string>& out, const std::string& what,
                                          const std::string& dosPath, DosLookup& drives, const NoteText& dos) {
    const DirectoryLookup found = drives.lookDirectory(dosPath);
    switch (found.found) {
        case DirectoryLookup::Found::Yes: return found.hostPath;
        case DirectoryLookup::Found::Missing:
            out.push_back(warning("the " + what + " directory " + dos(dosPath) + " does not exist on its drive"));
            break;
        case DirectoryLookup::Found::NoDrive:
            out.push_back(warning("the " + what + " directory " + dos(dosPath) + " is not on one of the drives " +
                                  found.drives));
            break;
        case DirectoryLookup::Found::Unchecked:
            out.push_back(warning("the " + what + " directory " + dos(dosPath) +
                                  " could not be checked: several directories may be the one DOSBox calls so"));
            break;
    }
    return std::nullopt;
}

// The node count as a whole number of nodes; 0 when it is none.
int nodesOf(const std::string& count) {
    int nodes = 0;
    for (const char ch : count) {
        if (ch < '0' || ch > '9') return 0;
        nodes = nodes * 10 + (ch - '0');
        if (nodes > kMostNodesChecked) return 0;
    }
    return nodes;
}

// The configuration files the door's line names: QX.CFG for the fixed
// line, QX1.CFG up to the node count for the per-node one.
void configurationWarning(std::vector<std::string>& out, const SetupAnswers& a, const std::string& doorDir,
                          const std::string& doorDos, DosLookup& drives, const NoteText& dos) {
    if (a.cfgName.empty()) return;
    const std::string& name = a.cfgName;
    if (a.nodeCount == "1") {
        if (!drives.findFile(doorDir, name + ".CFG")) {
            out.push_back(warning("the door directory " + dos(doorDos) + " holds no " + dos(name) + ".CFG"));
        }
        return;
    }
    const int nodes = nodesOf(a.nodeCount);
    std::vector<std::string> missing;
    for (int node = 1; node <= nodes; ++node) {
        const std::string file = name + std::to_string(node) + ".CFG";
        if (!drives.findFile(doorDir, file)) missing.push_back(file);
    }
    if (missing.empty()) return;
    std::string list;
    for (std::size_t i = 0; i < missing.size(); ++i) {
        list += (i == 0 ? "" : i + 1 == missing.size() ? " and " : ", ") + missing[i];
    }
    out.push_back(warning("the door directory " + dos(doorDos) + " holds no " + dos(list) +
                          " for the nodes' configuration line"));
}

// Returns the board directory's host path when it was found.
std::optional<std::string> existenceWarnings(std::vector<std::string>& out, const SetupAnswers& a,
                                             DosLookup& drives, const NoteText& dos) {
    if (!drives.hasDriveMap()) return std::nullopt;
    std::optional<std::string> doorDir;
    std::optional<std::string> boardDir;
    const std::string doorDos = dosDirectory(a.doorDrive, a.doorDir);
    if (hasDirectory(a.doorPath, a.doorDir)) doorDir = checkDirectory(out, "door", doorDos, drives, dos);
    if (hasDirectory(a.boardPath, a.boardDir)) {
        boardDir = checkDirectory(out, "board", dosDirectory(a.boardDrive, a.boardDir), drives, dos);
    }
    if (!doorDir) return boardDir;
    if (!a.exeName.empty() && !drives.findFile(*doorDir, a.exeName + ".EXE") &&
        !drives.findFile(*doorDir, a.exeName + ".COM")) {
        out.push_back(warning("neither " + dos(a.exeName) + ".EXE nor " + dos(a.exeName) + ".COM is in the door directory " +
                              *doorDir));
    }
    configurationWarning(out, a, *doorDir, doorDos, drives, dos);
    return boardDir;
}

// The completion note asks the operator to move the file to the board's
// directory: where it is and where that is, unless it is there already.
void moveNote(std::vector<std::string>& out, const FileRecord& file, const SetupAnswers& a,
              const std::optional<std::string>& boardHostDir, const NoteText& dos) {
    if (!file.written || !hasDirectory(a.boardPath, a.boardDir)) return;
    const std::string board = dosDirectory(a.boardDrive, a.boardDir);
    const std::size_t slash = file.dosName.find_last_of('\\');
    if (slash == std::string::npos || file.dosName.size() < 2 || file.dosName[1] != ':') return;
    std::string dir = file.dosName.substr(0, std::max<std::size_t>(slash, 2));
    if (dir.size() == 2) dir += '\\';
    if (sameIgnoringAsciiCase(dir, board)) return;
    const std::string where = boardHostDir ? dos(board) + " (" + *boardHostDir + ")" : dos(board);
    out.push_back("meridox: " + dos(file.dosName.substr(slash + 1)) + " is in " + dos(dir) +
                  ", not in the board directory: move it to " + where + ", as the completion note says\n");
}

}  // namespace

std::vector<std::string> runNotes(const FileRecord& file, const SetupAnswers& a, DosLookup& drives,
                                  const NoteText& dos) {
    std::vector<std::string> out;
    if (!file.attempted) return out;
    const std::string as = file.path.empty() || file.path == dos(file.dosName) ? "" : " as " + file.path;
    if (file.written) {
        out.push_back("meridox: wrote " + dos(file.dosName) + as + " (" + std::to_string(file.bytes) + " bytes)\n");
    } else {
        out.push_back("meridox: could not write " + dos(file.dosName) + as + ": " + file.failure + "\n");
    }
    // The drives are looked at once; what they say comes last.
    std::vector<std::string> existence;
    const std::optional<std::string> boardHostDir = existenceWarnings(existence, a, drives, dos);
    moveNote(out, file, a, boardHostDir, dos);
    pathWarnings(out, "door", a.doorPath, a.doorDrive, a.doorDir, dos);
    pathWarnings(out, "board", a.boardPath, a.boardDrive, a.boardDir, dos);
    controlCodeWarning(out, "door path", a.doorPath);
    controlCodeWarning(out, "board path", a.boardPath);
    controlCodeWarning(out, "executable name", a.exeName);
    controlCodeWarning(out, "configuration name", a.cfgName);
    if (a.exeName.empty()) out.push_back(warning("the executable name is empty: the door's line starts with a blank"));
    if (a.cfgName.empty()) out.push_back(warning("the configuration name is empty: the door's configuration file has no name"));
    out.insert(out.end(), existence.begin(), existence.end());
    return out;
}

}  // namespace meridox
