#include "setup/BatchWriter.h"

#include "dos/AsciiCase.h"
#include "screens/ClosingScreens.h"

namespace meridox {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

void appendLine(std::string& file, std::string_view a, std::string_view b = {}) {
    file += a;
    file += b;
    file += kLineEnd;
}

std::string configurationLine(const SetupAnswers& answers) {
    // Only the one-character text "1" is a single node; 01, 1.0 or an
    // unanswered count name the configuration file through the node number.
    const std::string_view suffix = answers.nodeCount == "1" ? ".CFG" : "%WCNODEID%.CFG";
    return answers.exeName + " " + answers.cfgName + std::string(suffix);
}

}  // namespace

PathParts splitPath(std::string_view path) {
    PathParts parts;
    parts.drive = std::string(path.substr(0, 1));
    if (path.size() > 2) parts.dir = std::string(path.substr(2));
    return parts;
}

void deriveBatchFields(SetupAnswers& answers) {
    const PathParts door = splitPath(answers.doorPath);
    const PathParts board = splitPath(answers.boardPath);
    answers.doorDrive = door.drive;
    answers.doorDir = door.dir;
    answers.boardDrive = board.drive;
    answers.boardDir = board.dir;
    if (answers.boardVersion == "1") answers.restartCommand = "CAT";
}

std::string composeBatchFile(const SetupAnswers& answers) {
    std::string file;
    appendLine(file, "@ECHO OFF");
    appendLine(file, upperAscii(answers.doorDrive), ":");
    appendLine(file, "CD", upperAscii(answers.doorDir));
    appendLine(file, configurationLine(answers));
    appendLine(file, upperAscii(answers.boardDrive), ":");
    appendLine(file, "CD", upperAscii(answers.boardDir));
    appendLine(file, upperAscii(answers.restartCommand));
    return file;
}

void writeBatchFile(TextConsole& console, SetupAnswers& answers, FileHost& files) {
    console.clearScreen();
    deriveBatchFields(answers);
    const std::string content = composeBatchFile(answers);
    drawCreationScreen(console, answers);
    // Shown now, not at the next key wait: on a slow drive the operator
    // looks at this screen while the file is written.
    console.present();
    files.replace(files.resolve(answers.batchName), content);
}

}  // namespace meridox
