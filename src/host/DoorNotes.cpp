#include "host/DoorNotes.h"

#include <algorithm>
#include <map>
#include <optional>

#include "dos/AsciiCase.h"

namespace meridox {
namespace {

// The most node files looked for: a board has far fewer nodes.
constexpr int kMostNodesChecked = 255;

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

bool perNodeLine(const SetupAnswers& a) { return a.nodeCount != "1"; }

std::string perNodeText(const SetupAnswers& a, const NoteText& dos) {
    return dos(a.exeName + " " + a.cfgName + "%WCNODEID%.CFG");
}

// What DOS cuts off a name, said after the name it looks for.
std::string cutText(const std::string& typed, const std::string& cut, const NoteText& dos) {
    return upperAscii(typed) == cut ? "" : " (DOS cuts " + dos(upperAscii(typed)) + " to " + dos(cut) + ")";
}

// "node 10" or "nodes 10 to 12".
std::string nodeRange(int first, int last) {
    return first == last ? "node " + std::to_string(first) : "nodes " + std::to_string(first) + " to " + std::to_string(last);
}

// Whether the file written is the batch file at this host path.
bool isTheFile(const NoteContext& run, const std::string& hostPath) {
    return run.file.written && !run.file.path.empty() && run.file.path == hostPath;
}

// The batch file named as the door's program and standing where DOS looks
// for the program when the CD to the door's directory fails: the board's
// directory, current on the door's drive when the board runs the file.
void restartNote(std::vector<std::string>& out, const NoteContext& run) {
    const SetupAnswers& a = run.answers;
    if (!run.file.written || a.exeName.empty()) return;
    const std::string name = dosBaseName(run.file.dosName);
    if (!sameIgnoringAsciiCase(name, dosFileName(a.exeName, "BAT"))) return;
    if (!sameIgnoringAsciiCase(a.doorDrive, a.boardDrive)) return;
    const std::string fileDir = dosDirectoryOf(run.file.dosName);
    if (!sameIgnoringAsciiCase(fileDir, run.boardDos) || sameIgnoringAsciiCase(fileDir, run.doorDos)) return;
    if (run.boardHost && (run.drives.findFile(*run.boardHost, dosFileName(a.exeName, "COM")) ||
                          run.drives.findFile(*run.boardHost, dosFileName(a.exeName, "EXE")))) {
        return;  // DOS takes a .COM or .EXE before the batch file
    }
    const NoteText& dos = run.dos;
    out.push_back(warningLine(dos(name) + " is named for the door's program and lies in the board directory " +
                              dos(fileDir) + ": when " + dos("CD" + upperAscii(a.doorDir)) + " fails, DOS runs " +
                              dos(name) + " for " + dos(upperAscii(a.exeName)) +
                              " there, and the batch file starts itself again without end"));
}

// The door's program as DOS finds it in the door's directory.
void programNote(std::vector<std::string>& out, const NoteContext& run) {
    const SetupAnswers& a = run.answers;
    if (a.exeName.empty()) return;
    const std::string com = dosFileName(a.exeName, "COM");
    const std::string exe = dosFileName(a.exeName, "EXE");
    if (run.drives.findFile(*run.doorHost, com) || run.drives.findFile(*run.doorHost, exe)) return;
    const std::string bat = dosFileName(a.exeName, "BAT");
    const NoteText& dos = run.dos;
    if (const std::optional<std::string> batch = run.drives.findFile(*run.doorHost, bat)) {
        if (isTheFile(run, *batch)) {
            out.push_back(warningLine("the door's program " + dos(upperAscii(a.exeName)) + " is " + dos(bat) +
                                      " itself: with no " + dos(com) + " or " + dos(exe) + " in " + dos(run.doorDos) +
                                      ", DOS runs the batch file again, without end"));
            return;
        }
        std::string skipped = "the batch file never changes back to the board directory";
        if (!a.restartCommand.empty()) skipped += " nor runs " + dos(a.restartCommand);
        out.push_back(warningLine("the door's program is the batch file " + dos(bat) + " in " + dos(run.doorDos) +
                                  ": DOS runs it without CALL and does not come back, so " + skipped));
        return;
    }
    out.push_back(warningLine("neither " + dos(exe) + " nor " + dos(com) + " is in the door directory " +
                              dos(run.doorDos) + cutText(a.exeName, exe.substr(0, exe.size() - 4), dos)));
}

// The fixed line's one file.
void fixedFileNote(std::vector<std::string>& out, const NoteContext& run) {
    const std::string& name = run.answers.cfgName;
    const std::string file = dosFileName(name, "CFG");
    if (run.drives.findFile(*run.doorHost, file)) return;
    out.push_back(warningLine("the door directory " + run.dos(run.doorDos) + " holds no " + run.dos(file) +
                              cutText(name + ".CFG", file, run.dos)));
}

// Node n's file as the line names it, and as DOS opens it.
std::string nodeFile(const std::string& name, int node) { return upperAscii(name + std::to_string(node)) + ".CFG"; }
std::string nodeDosFile(const std::string& name, int node) { return dosFileName(name + std::to_string(node), "CFG"); }

// Nodes whose file name DOS cuts, each run of them by the file they open
// instead: "nodes 10 to 12 open QUESTDR1.CFG (node 1's)".
void cutNodesNote(std::vector<std::string>& out, const SetupAnswers& a, int nodes, const NoteText& dos) {
    const std::string& name = a.cfgName;
    std::map<std::string, int> ownerOf;  // a DOS name that is some node's own
    for (int node = 1; node <= nodes; ++node) {
        if (nodeDosFile(name, node) == nodeFile(name, node)) ownerOf.emplace(nodeFile(name, node), node);
    }
    std::vector<std::string> groups;
    int first = 0;
    const auto close = [&](int last) {
        if (first == 0) return;
        const std::string opened = nodeDosFile(name, first);
        std::string group = nodeRange(first, last) + (first == last ? " opens " : " open ") + dos(opened);
        if (const auto owner = ownerOf.find(opened); owner != ownerOf.end()) {
            group += " (node " + std::to_string(owner->second) + "'s)";
        }
        groups.push_back(group);
        first = 0;
    };
    for (int node = 1; node <= nodes; ++node) {
        const bool cut = nodeDosFile(name, node) != nodeFile(name, node);
        if (first != 0 && (!cut || nodeDosFile(name, node) != nodeDosFile(name, first))) close(node - 1);
        if (cut && first == 0) first = node;
    }
    close(nodes);
    if (groups.empty()) return;
    out.push_back(warningLine("DOS cuts a file name to 8 characters before its extension: with the line " +
                              perNodeText(a, dos) + ", " + listed(groups)));
}

// Each node's file, by the name DOS opens: QX1.CFG up to the node count.
void nodeFilesNote(std::vector<std::string>& out, const NoteContext& run, int nodes) {
    const std::string& name = run.answers.cfgName;
    cutNodesNote(out, run.answers, nodes, run.dos);
    std::vector<std::string> missing;
    for (int node = 1; node <= nodes; ++node) {
        const std::string file = nodeDosFile(name, node);
        if (std::find(missing.begin(), missing.end(), file) != missing.end()) continue;
        if (!run.drives.findFile(*run.doorHost, file)) missing.push_back(file);
    }
    if (missing.empty()) return;
    out.push_back(warningLine("the door directory " + run.dos(run.doorDos) + " holds no " + run.dos(listed(missing)) +
                              " for the nodes' configuration line"));
}

// A per-node line with no count to check by (multi-node N): the one file
// there is, where each node looks for its own.
void uncountedNodesNote(std::vector<std::string>& out, const NoteContext& run) {
    const std::string& name = run.answers.cfgName;
    const std::string fixed = dosFileName(name, "CFG");
    if (!run.drives.findFile(*run.doorHost, fixed) || run.drives.findFile(*run.doorHost, nodeDosFile(name, 1))) return;
    const NoteText& dos = run.dos;
    out.push_back(warningLine("the line " + perNodeText(run.answers, dos) + " opens a file for each node (" +
                              dos(nodeDosFile(name, 1)) + " for node 1, " + dos(nodeDosFile(name, 2)) +
                              " for node 2, and so on), but the door directory " + dos(run.doorDos) + " holds only " +
                              dos(fixed)));
}

void configurationNotes(std::vector<std::string>& out, const NoteContext& run) {
    const SetupAnswers& a = run.answers;
    if (a.cfgName.empty()) return;
    if (!perNodeLine(a)) return fixedFileNote(out, run);
    const int nodes = nodesOf(a.nodeCount);
    if (nodes > 0) return nodeFilesNote(out, run, nodes);
    if (a.nodeCount.empty()) uncountedNodesNote(out, run);
}

}  // namespace

// Only a run with a drive map gets here; kept out of line and apart from the
// code every run calls, with the notes it writes.
[[gnu::cold, gnu::noinline]] void doorNotes(std::vector<std::string>& out, const NoteContext& run) {
    restartNote(out, run);
    if (!run.doorHost) return;
    programNote(out, run);
    configurationNotes(out, run);
}

void nodeNumberNote(std::vector<std::string>& out, const SetupAnswers& a, const NoteText& dos) {
    if (a.boardChoice != "3" || !perNodeLine(a) || a.cfgName.empty()) return;
    out.push_back(warningLine("the line " + perNodeText(a, dos) +
                              " takes the node's number from WCNODEID, which a Wildcat board sets and other boards "
                              "do not: set it for each node (SET WCNODEID=1 on node 1) before the batch file runs"));
}

}  // namespace meridox
