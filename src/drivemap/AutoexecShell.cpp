/*
 * Follows the lines of a DOSBox [autoexec] section without running DOSBox, and records in a
 * DriveTable what they do to the drives, the prompt they end at and remarks on single lines. The
 * loop in run takes a line from the top batch frame, expands its percent signs and hands it to a
 * built-in command or to the search for a program. MOUNT and IMGMOUNT work on the table; a batch
 * file pushes a frame, which the same loop then reads. Environment, current directories and DOS
 * version are shared by all frames. Lines that were not reached are reported at the end.
 */
#include "drivemap/AutoexecShell.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string_view>

#include "dos/AsciiCase.h"
#include "dos/PathParts.h"
#include "drivemap/DosboxMount.h"
#include "drivemap/DosboxNames.h"
#include "drivemap/ShellText.h"

namespace meridox {
namespace {

using namespace shell;

// A DOS version as VER shows it: 7.10.
std::string versionText(std::pair<int, int> version) {
    // The minor number takes two digits: {7, 1} reads 7.01 and {7, 10} reads 7.10.
    return std::to_string(version.first) + "." + (version.second < 10 ? "0" : "") + std::to_string(version.second);
}

// Shared by the EXIST and == forms of IF; the ERRORLEVEL form has a remark of its own.
constexpr const char* kNotHeld = "its condition does not hold: DOSBox runs nothing of it";

// One batch file's lines, and which of them ran.
struct BatchSource {
    // Each is a pair: where the line comes from, then its text.
    std::vector<AutoexecLine> lines;
    // Runs parallel to lines, one mark for each; reportNotRun reads the marks after the loop has
    // stopped.
    std::vector<bool> ran;
};

// One batch file being run. The source is shared with sources_, so its lines and marks outlive the
// frame.
struct BatchFrame {
    std::shared_ptr<BatchSource> source;
    // The line to read next, already past the one being carried out; GOTO overwrites it.
    std::size_t next = 0;
    std::vector<std::string> args;  // %0 to %9
};

// A place on a drive: its letter and each directory below the root as the
// host spells it.
struct DosPlace {
    char letter = 0;
    // Empty means the root.
    std::vector<std::string> parts;
};

// The interpreter for one run: built, run once and dropped. What it finds out goes into the table
// it was given.
class Shell {
public:
    Shell(HostDirectories& host, DriveTable& table, const DosboxDialect& dialect, const std::string& lastConfig,
          const DosSettings& dos)
        : host_(host), table_(table), dialect_(dialect), mounts_{host, table, dialect, false, lastConfig}, dos_(dos) {
        // This PATH lets the program search find DOSBox's own programs while another drive is
        // current.
        env_["PATH"] = "Z:\\";
        env_["COMSPEC"] = "Z:\\COMMAND.COM";
        // The version is taken from ver= only in a dialect with long names; there too it stays 5.0
        // when ver= does not parse.
        if (const auto version = dosVersionOf(dos.ver); version && dialect.longNames) {
            version_ = *version;
            versionAt_ = "ver=" + dos.ver + " in [dos], " + dos.verAt;
        }
    }

    void run(const std::vector<AutoexecLine>& lines);

private:
    // Attaches a remark to the line being carried out. origin_ and line_ must be set, which run
    // does before it hands a line on.
    void remark(LineRemark::Kind kind, std::string why) {
        table_.remarks.push_back(LineRemark{kind, *origin_, *line_, std::move(why)});
    }
    std::string expanded(std::string_view line, const BatchFrame& frame) const;
    std::optional<std::string> variable(std::string_view name) const;
    void parseLine(std::string line);
    void doCommand(std::string_view line);
    void internalCommand(const std::string& name, std::string_view args);
    void ifCommand(std::string_view args);
    void gotoCommand(std::string_view args);
    void setCommand(std::string_view args);
    void changeDirectory(std::string_view args);
    void imageDirectory(char letter, const std::string& image, std::string_view path);
    void verCommand(std::string_view args);
    void execute(const std::string& name, std::string_view args);
    void runBatch(const std::string& dosPath, const std::string& hostPath, const std::string& typed,
                  std::string_view args);
    void afterMount();
    void reportNotRun();

    std::optional<DosPlace> placeOf(std::string_view dosPath, bool wantFile);
    std::optional<std::string> hostPath(const DosPlace& place) const;
    std::optional<std::string> findPart(const std::string& dir, const std::string& part) const;
    std::optional<std::string> which(const std::string& name);
    // Unknown is the answer for wildcards and for names on a disk image.
    enum class Exists { Yes, No, Unknown };
    Exists exists(const std::string& dosPath);

    HostDirectories& host_;
    DriveTable& table_;
    const DosboxDialect& dialect_;
    // Handed to each mount, so what one line sets holds for later ones, such as the secure flag
    // from CONFIG -securemode.
    MountContext mounts_;
    std::map<std::string, std::string> env_;  // names upper case
    std::vector<BatchFrame> frames_;
    std::vector<std::shared_ptr<BatchSource>> sources_;
    char current_ = kDosboxDrive;
    std::map<char, DosPlace> directories_;          // each drive's current directory
    // Shows whether a remembered directory still counts: it does only while the letter stands for
    // this same root.
    std::map<char, std::string> directoryRoots_;   // the root each was found below
    // True only while the rest of a CALL line is carried out; runBatch reads it to decide whether
    // the calling file will be resumed.
    bool call_ = false;
    bool exit_ = false;
    // Why the lines after the last one run were not reached; a later reason replaces an earlier
    // one.
    std::string endWhy_;
    DosSettings dos_;
    std::pair<int, int> version_{5, 0};  // DOS's version, as VER reports it
    std::string versionAt_;              // where it was set
    // This pointer and the next lead into a BatchSource held by sources_, so they stay valid when
    // the frame of that line is popped.
    const std::string* origin_ = nullptr;
    const std::string* line_ = nullptr;
};

// One loop serves all batch files. A called file adds a frame, the end of a file pops its frame,
// and the caller goes on at its own next line, so nesting batch files does not nest calls of this
// method.
void Shell::run(const std::vector<AutoexecLine>& lines) {
    auto autoexec = std::make_shared<BatchSource>(BatchSource{lines, std::vector<bool>(lines.size(), false)});
    sources_.push_back(autoexec);
    frames_.push_back(BatchFrame{autoexec, 0, {"AUTOEXEC.BAT"}});
    std::size_t count = 0;
    while (!frames_.empty() && !exit_) {
        BatchFrame& frame = frames_.back();
        if (frame.next >= frame.source->lines.size()) {
            frames_.pop_back();
            continue;
        }
        // Moved on before the line is carried out, because a GOTO in it overwrites next, and a
        // batch file it starts can pop this frame or move the vector's storage. For the same
        // reason the frame reference must not be used after parseLine.
        const std::size_t at = frame.next++;
        const AutoexecLine& line = frame.source->lines[at];
        if (!line.second.empty() && line.second.front() == ':') continue;  // a label
        frame.source->ran[at] = true;
        origin_ = &line.first;
        line_ = &line.second;
        // A GOTO back could loop without end. The line that goes over the limit is already marked
        // as run but is not carried out, so it gets this remark and no second one from
        // reportNotRun.
        if (++count > dialect_.lineLimit) {
            remark(LineRemark::Kind::Undecided, "DOSBox runs lines here again and again (a GOTO back?); stopped after " +
                                                    std::to_string(dialect_.lineLimit) + " lines");
            endWhy_ = "the lines before it loop";
            break;
        }
        // The percent signs are expanded before the line is split, so a variable can supply the
        // command word as well as its arguments.
        parseLine(expanded(line.second, frame));
    }
    // A prompt is recorded only for a letter in the table's drives or images. A letter without a
    // remembered directory yields empty parts, the root.
    if (const auto at = table_.drives.find(current_); at != table_.drives.end() || table_.images.count(current_) != 0) {
        table_.prompt = DrivePrompt{current_, directories_[current_].parts};
    }
    if (dialect_.longNames) table_.longNames = longNamesWhy(dos_, version_, versionAt_);
    reportNotRun();
}

void Shell::reportNotRun() {
    for (const auto& source : sources_) {
        for (std::size_t i = 0; i < source->lines.size(); ++i) {
            const auto& [origin, line] = source->lines[i];
            if (source->ran[i] || line.front() == ':') continue;
            const bool later = std::find(source->ran.begin() + static_cast<std::ptrdiff_t>(i), source->ran.end(), true) == source->ran.end();
            const std::string why = "DOSBox never runs this line (" +
                                    (later && !endWhy_.empty() ? endWhy_ : std::string("a GOTO passes over it")) + ")";
            const std::string command = splitCommand(trimmed(std::string_view(line).substr(line.front() == '@' ? 1 : 0))).first;
            // Mounts that were not reached go to a list of their own, apart from the remarks on
            // other lines.
            if (command == "MOUNT" || command == "IMGMOUNT") {
                table_.skipped.push_back(SkippedLine{origin, line, why});
            } else {
                table_.remarks.push_back(LineRemark{LineRemark::Kind::NotRun, origin, line, why});
            }
        }
    }
}

// %% is %, %0 to %9 the batch file's name and arguments, %NAME% the
// variable (nothing when it is not set); a lone % goes.
std::string Shell::expanded(std::string_view line, const BatchFrame& frame) const {
    // Returns how many characters after the % it used. A digit is used up even when there is no
    // such argument: for GO C, %1 gives C and %2 gives nothing.
    const auto argument = [&frame](std::string_view after, std::string& out) -> std::size_t {
        if (after.empty() || after[0] < '0' || after[0] > '9') return 0;
        const std::size_t n = static_cast<std::size_t>(after[0] - '0');
        if (n < frame.args.size()) out += frame.args[n];
        return 1;
    };
    return expandedPercents(line, [this](std::string_view name) { return variable(name); }, argument);
}

std::optional<std::string> Shell::variable(std::string_view name) const {
    // Names are stored in upper case, so %path% and %PATH% find the same variable.
    const auto it = env_.find(upperAscii(name));
    if (it == env_.end()) return std::nullopt;
    return it->second;
}

// Takes a line that run has already expanded. CALL and LH come back here with the rest of their
// line, so an @ in front of it is dropped too, but the expansion in run is not repeated.
void Shell::parseLine(std::string line) {
    if (!line.empty() && line.front() == '@') line.front() = ' ';
    doCommand(trimmed(withoutRedirection(trimmed(line))));
}

// IF enters here with the command behind its condition, so that command may itself be an IF, a
// GOTO or a program.
void Shell::doCommand(std::string_view line) {
    line = trimmed(line);
    const auto [name, args] = splitCommand(line);
    if (name.empty()) return;
    if (internal(name)) return internalCommand(name, args);
    execute(name, args);
}

// Carries out a command built into the shell. Those that affect drives, directories, variables or
// the order of lines have a branch of their own; REM passes silently, and what is left gets the
// remark that it changes no drive.
void Shell::internalCommand(const std::string& name, std::string_view args) {
    if (name == "IF") return ifCommand(args);
    if (name == "GOTO") return gotoCommand(args);
    if (name == "SET") return setCommand(args);
    if (name == "CD" || name == "CHDIR") return changeDirectory(args);
    // In a dialect without long names VER falls through to the last line, as a command that
    // changes no drive.
    if (name == "VER" && dialect_.longNames) return verCommand(args);
    if (name == "EXIT") {
        // Stops the loop in run, so the calling files end as well, not just the one this line
        // stands in.
        exit_ = true;
        endWhy_ = "an EXIT before it ends DOSBox's shell";
        return;
    }
    if (name == "LH" || name == "LOADHIGH") return parseLine(std::string(args));
    if (name == "CALL") {
        // A batch file found below is pushed as a frame and not run yet. The flag must be cleared
        // right after, or a batch file started from inside it without CALL would be treated as
        // called too.
        call_ = true;
        parseLine(std::string(args));
        call_ = false;
        return;
    }
    if (name == "PATH") {
        // PATH C:\WC and PATH=C:\WC are both carried out as SET PATH=C:\WC; a bare PATH changes
        // nothing.
        if (!trimmed(args).empty()) setCommand("PATH=" + std::string(stripped(args, '=')));
        return;
    }
    if (name == "SUBST") return remark(LineRemark::Kind::Undecided, "SUBST is not followed here: the drive it makes is not in the table");
    if (name == "CHOICE") return remark(LineRemark::Kind::Assumed, "CHOICE waits for a key; ERRORLEVEL is still taken as 0");
    if (name != "REM") remark(LineRemark::Kind::Passed, "changes no drive");
}

// Tests the condition and passes the rest of the line to doCommand when it holds. The forms are
// tried in order: ERRORLEVEL, EXIST, then the comparison with ==.
void Shell::ifCommand(std::string_view args) {
    args = stripped(args, '=');
    bool negated = false;
    // Each NOT flips the condition, so two cancel out. A word that only begins with NOT, as in
    // NOTE==NOTE, is left for the comparison.
    while (startsNoCase(args, "NOT") && args.size() > 3 && (isSpace(args[3]) || args[3] == '=')) {
        args = stripped(args.substr(3), '=');
        negated = !negated;
    }
    if (startsNoCase(args, "ERRORLEVEL")) {
        const auto [word, rest] = firstWord(stripped(args.substr(10), '='));
        if (word.empty() || !std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; })) return;
        unsigned n = 0;  // a byte, as DOSBox counts it
        // Keeping the low eight bits at each digit gives the number modulo 256: 256 goes 2, 25, 0,
        // and 300 goes 3, 30, 44.
        for (const char digit : word) n = (n * 10 + static_cast<unsigned>(digit - '0')) & 0xFFu;
        remark(LineRemark::Kind::Assumed, "ERRORLEVEL taken as 0, as no program has failed");
        // IF ERRORLEVEL n asks whether the level is at least n; with the level at 0 that holds for
        // n = 0 alone, and so for 256 as well.
        if ((n == 0) != negated) doCommand(rest);
        return;
    }
    if (startsNoCase(args, "EXIST ")) {
        const auto [word, rest] = firstWord(args.substr(6));
        if (word.empty()) return;
        const Exists there = exists(word);
        if (there == Exists::Unknown) {
            remark(LineRemark::Kind::Undecided, "whether " + word + " is there is not known here; taken as not there");
        }
        // Unknown counts as not there, so IF NOT EXIST with a wildcard runs its command. When the
        // command is not run, the remark above is the only one.
        if ((there == Exists::Yes) != negated) return doCommand(rest);
        if (there != Exists::Unknown) remark(LineRemark::Kind::Passed, kNotHeld);
        return;
    }
    std::size_t i = 0;
    while (i < args.size() && !isSpace(args[i]) && args[i] != '=') ++i;
    const std::string_view first = args.substr(0, i);
    while (i < args.size() && args[i] != '=') ++i;
    // The first = after the first word must have another directly behind it. In C == C CD WC both
    // words are C, and CD WC is carried out.
    if (i + 1 >= args.size() || args[i + 1] != '=') return remark(LineRemark::Kind::Passed, "DOSBox answers: syntax error");
    std::string_view rest = stripped(args.substr(i + 2), '=');
    std::size_t j = 0;
    while (j < rest.size() && !isSpace(rest[j]) && rest[j] != '=') ++j;
    // The line ends with the second word, so there is no command to run.
    if (j >= rest.size()) return;
    const std::string_view second = rest.substr(0, j);
    // The comparison is exact: upper and lower case differ, unlike in label and variable names.
    if ((first == second) != negated) return doCommand(stripped(rest.substr(j + 1), '='));
    remark(LineRemark::Kind::Passed, kNotHeld);
}

// Searches the running file from its top, so a jump can go forward or back, and the first matching
// label wins. A label line may hold more text: :MAPS FOR WC is found by GOTO maps.
void Shell::gotoCommand(std::string_view args) {
    args = stripped(args);
    if (!args.empty() && args.front() == ':') args.remove_prefix(1);
    std::size_t end = 0;
    while (end < args.size() && args[end] != ' ' && args[end] != '\t') ++end;
    const std::string label(args.substr(0, end));
    if (label.empty()) return;
    BatchFrame& frame = frames_.back();
    const auto& lines = frame.source->lines;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view text = trimmed(lines[i].second);
        if (text.empty() || text.front() != ':') continue;
        text = stripped(text.substr(1), '=');
        std::size_t e = 0;
        while (e < text.size() && !isSpace(text[e]) && text[e] != '=') ++e;
        if (sameIgnoringAsciiCase(text.substr(0, e), label)) {
            // Replaces the position run had already moved past the GOTO; reading goes on below the
            // label.
            frame.next = i + 1;
            return;
        }
    }
    remark(LineRemark::Kind::Passed, "there is no label " + label + ": DOSBox ends the batch file here");
    endWhy_ = "GOTO " + label + " before it finds no label and ends the batch file";
    // With next at the end, run pops this frame and goes on with the calling file, if there is
    // one.
    frame.next = lines.size();
}

void Shell::setCommand(std::string_view args) {
    args = stripped(args);
    const std::size_t equals = args.find('=');
    // SET alone, or with a name but no =, changes no variable.
    if (args.empty() || equals == std::string_view::npos) return;
    const std::string name = upperAscii(args.substr(0, equals));
    // A second expansion, after the one run gave the whole line: %%WC%% arrives here as %WC% and
    // becomes that variable's value.
    const std::string value =
        expandedPercents(args.substr(equals + 1), [this](std::string_view variableName) { return variable(variableName); });
    // An empty value removes the variable. After SET PATH= the program search covers the current
    // directory alone.
    if (value.empty()) {
        env_.erase(name);
    } else {
        env_[name] = value;
    }
}

// A directory's entry as DOSBox finds it: the one it names so, in the
// directory's order, where the host lists it; else tried as typed, in upper
// case and in lower case.
std::optional<std::string> Shell::findPart(const std::string& dir, const std::string& part) const {
    // names[i] is the DOSBox name of the entry at the same index, so a match gives back the host's
    // own spelling. When the listing works but holds no match, the three spellings below are not
    // tried.
    if (const std::optional<std::vector<std::string>> entries = host_.listDirectory(dir)) {
        const std::vector<std::string> names = dosboxNamesInOrder(*entries, dialect_.naming);
        const std::string wanted = upperAscii(part);
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i] == wanted && (*entries)[i] != "." && (*entries)[i] != "..") return (*entries)[i];
        }
        return std::nullopt;
    }
    std::string lower = part;
    for (char& ch : lower) ch = ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
    for (const std::string& spelling : {part, upperAscii(part), lower}) {
        // An entry of any kind will do here; placeOf checks at its end for a file or a directory.
        if (host_.probe(dir + "/" + spelling).kind != HostDirectories::Kind::Missing) return spelling;
    }
    return std::nullopt;
}

// The place a DOS path names, from the current drive and directories; the
// directories on the way found on the host, the last part (a file's name
// when `wantFile`) as well. Nullopt when it cannot be found.
std::optional<DosPlace> Shell::placeOf(std::string_view dosPath, bool wantFile) {
    DosPlace place{current_, {}};
    if (dosPath.size() >= 2 && dosPath[1] == ':') {
        place.letter = upperAscii(dosPath[0]);
        dosPath.remove_prefix(2);
    }
    const auto drive = table_.drives.find(place.letter);
    // A letter that is known only as a disk image ends here too, as there is no host directory to
    // search.
    if (drive == table_.drives.end()) return std::nullopt;
    if (dosPath.empty() || !isPathSeparator(dosPath.front())) {
        // A path without a leading separator starts at the drive's current directory, provided
        // that was found below the directory mounted now; otherwise it starts at the root.
        if (directoryRoots_[place.letter] == drive->second.dir) place.parts = directories_[place.letter].parts;
    }
    std::string dir = drive->second.dir;
    for (const std::string& part : place.parts) dir += "/" + part;
    for (const std::string& part : pathParts(dosPath)) {
        if (part == ".") continue;
        // At the root this changes nothing. The host path is rebuilt from the drive's directory
        // and the remaining parts, so .. does not lead above the mounted directory. With C:\WC
        // current, ..\DOORS gives the parts {DOORS}.
        if (part == "..") {
            if (!place.parts.empty()) place.parts.pop_back();
            dir = drive->second.dir;
            for (const std::string& p : place.parts) dir += "/" + p;
            continue;
        }
        const std::optional<std::string> found = findPart(dir, part);
        if (!found) return std::nullopt;
        place.parts.push_back(*found);
        dir += "/" + *found;
    }
    // The parts were matched by name alone, so the kind of the last one is checked here.
    const HostDirectories::Probe at = host_.probe(dir);
    if (at.kind != (wantFile ? HostDirectories::Kind::File : HostDirectories::Kind::Directory)) return std::nullopt;
    return place;
}

std::optional<std::string> Shell::hostPath(const DosPlace& place) const {
    const auto drive = table_.drives.find(place.letter);
    if (drive == table_.drives.end()) return std::nullopt;
    std::string path = drive->second.dir;
    for (const std::string& part : place.parts) path += "/" + part;
    return path;
}

void Shell::changeDirectory(std::string_view args) {
    args = stripped(args);
    // CD alone, or with just a drive such as C:, moves nothing.
    if (args.empty() || (args.size() == 2 && args[1] == ':')) return;
    const char letter = args.size() >= 2 && args[1] == ':' ? upperAscii(args[0]) : current_;
    if (const auto image = table_.images.find(letter); image != table_.images.end()) {
        // The path goes on without its drive letter; imageDirectory gets the letter separately.
        imageDirectory(letter, image->second.image, args.substr(args.size() >= 2 && args[1] == ':' ? 2 : 0));
        return remark(LineRemark::Kind::Undecided,
                      "a directory on a disk image is not looked for here: taken as named, and looked for when the file is written");
    }
    const std::optional<DosPlace> place = placeOf(args, false);
    if (!place) return remark(LineRemark::Kind::Passed, "no such directory: DOSBox stays where it is");
    // Stored for the letter named, which need not be the current drive: CD D:\WC typed on C:
    // leaves the shell on C:.
    directories_[letter] = *place;
    // The lookup finds the letter, because placeOf gives no place for one that is not in drives.
    directoryRoots_[letter] = table_.drives.at(letter).dir;
}

// DOSBox-X's VER: "ver 7.1", "ver=7.1", "ver set 7.1" and "ver set 7 10"
// set the version, a bare "ver set" 5.0; "ver" and "ver /r" show it.
void Shell::verCommand(std::string_view args) {
    std::string rest;
    bool show = false;
    // Sorts the switches out from the other words, which are joined again with single blanks. A
    // switch other than /R ends the command before the version is touched.
    for (std::string_view words = stripped(args); !words.empty();) {
        const auto [word, after] = firstWord(words);
        if (sameIgnoringAsciiCase(word, "/R")) {
            show = true;
        } else if (!word.empty() && word.front() == '/') {
            return remark(LineRemark::Kind::Passed, "DOSBox-X answers: illegal switch " + word);
        } else {
            rest += (rest.empty() ? "" : " ") + word;
        }
        words = stripped(after);
    }
    if (show || rest.empty()) return remark(LineRemark::Kind::Passed, "shows the DOS version and changes nothing");
    // For VER SET 7 10, word is SET and more is 7 10, which is read as {7, 10}. For VER=7.1, word
    // is =7.1 and loses its = below.
    auto [word, after] = firstWord(rest);
    const std::string more(stripped(after));
    std::optional<std::pair<int, int>> version;
    if (!sameIgnoringAsciiCase(word, "set")) {
        if (!word.empty() && word.front() == '=') word = std::string(trimmed(std::string_view(word).substr(1)));
        // Without SET the version must be one word that begins with a digit: 7.1 is taken, 7 1 is
        // refused.
        if (word.empty() || word.front() < '0' || word.front() > '9' || !more.empty()) {
            return remark(LineRemark::Kind::Passed, "DOSBox-X answers: invalid parameter; the version stays");
        }
        version = dosVersionOf(word);
    } else {
        version = more.empty() ? std::optional<std::pair<int, int>>({5, 0}) : dosVersionOf(more);
    }
    if (!version) return remark(LineRemark::Kind::Passed, "DOSBox-X answers: invalid version; the version stays");
    version_ = *version;
    // longNamesWhy quotes this as the place the version came from.
    versionAt_ = *line_ + " at " + *origin_;
    remark(LineRemark::Kind::Passed, "sets the DOS version to " + versionText(version_) + " and changes no drive");
}

// CD on an image: the directory as named, its parts upper case, from the
// drive's current directory unless it starts at the root.
void Shell::imageDirectory(char letter, const std::string& image, std::string_view path) {
    DosPlace place{letter, {}};
    // The remembered directory counts only while the same image is on the letter. With WC current,
    // ..\save gives the parts {SAVE}.
    if (directoryRoots_[letter] == image && (path.empty() || !isPathSeparator(path.front()))) {
        place.parts = directories_[letter].parts;
    }
    for (const std::string& named : pathParts(path)) {
        const std::string part = upperAscii(named);
        if (part == ".") continue;
        if (part == "..") {
            if (!place.parts.empty()) place.parts.pop_back();
            continue;
        }
        place.parts.push_back(part);
    }
    directories_[letter] = place;
    directoryRoots_[letter] = image;
}

// Answers for one DOS path, with or without a drive letter. Only files count: a directory of that
// name is No on a mounted drive.
Shell::Exists Shell::exists(const std::string& dosPath) {
    if (dosPath.find_first_of("*?") != std::string::npos) return Exists::Unknown;
    const char letter = dosPath.size() >= 2 && dosPath[1] == ':' ? upperAscii(dosPath[0]) : current_;
    // This drive has no host directory behind it; its contents are the dialect's program list and
    // AUTOEXEC.BAT. One leading backslash is dropped, so \MOUNT.COM is compared as MOUNT.COM.
    if (letter == kDosboxDrive) {
        std::string name = upperAscii(dosPath.size() >= 2 && dosPath[1] == ':' ? dosPath.substr(2) : dosPath);
        if (!name.empty() && name.front() == '\\') name.erase(0, 1);
        if (name == "AUTOEXEC.BAT") return Exists::Yes;
        const auto program = std::find_if(dialect_.zPrograms.begin(), dialect_.zPrograms.end(),
                                          [&name](const char* p) { return name == p; });
        return program != dialect_.zPrograms.end() ? Exists::Yes : Exists::No;
    }
    if (table_.images.count(letter) != 0) return Exists::Unknown;
    if (table_.drives.count(letter) == 0) return Exists::No;
    return placeOf(dosPath, true) ? Exists::Yes : Exists::No;
}

// Where the shell finds a command: as typed, then with .COM, .EXE and .BAT,
// from the current directory, then in each PATH directory; a DOS path.
std::optional<std::string> Shell::which(const std::string& name) {
    // The empty entry stands for the current directory, which is searched before PATH.
    std::vector<std::string> dirs{""};
    const std::string path = env_.count("PATH") != 0 ? env_["PATH"] : std::string();
    for (std::size_t start = 0; start < path.size();) {
        std::size_t end = path.find(';', start);
        if (end == std::string::npos) end = path.size();
        std::string dir = path.substr(start, end - start);
        start = end + 1;
        if (dir.empty()) continue;
        if (dir.back() != '\\') dir += '\\';
        dirs.push_back(dir);
    }
    for (const std::string& dir : dirs) {
        for (const char* ext : {"", ".COM", ".EXE", ".BAT"}) {
            const std::string candidate = dir + name + ext;
            // Unknown does not count as found. With C: current and PATH at Z:\, MOUNT is first
            // tried on C: with each of the four endings, then as Z:\MOUNT, and is found as
            // Z:\MOUNT.COM.
            if (exists(candidate) == Exists::Yes) return candidate;
        }
    }
    return std::nullopt;
}

// Carries out what is not built in: a change of drive, a batch file, or a program. Of the programs
// only MOUNT, IMGMOUNT and CONFIG on DOSBox's own drive have an effect here; a file of the same
// name on another drive gets a remark alone.
void Shell::execute(const std::string& name, std::string_view args) {
    if (name.size() >= 2 && name[1] == ':' && (name.size() == 2 || name == name.substr(0, 2) + "\\") &&
        name[0] >= 'A' && name[0] <= 'Z') {
        if (dosboxHasDrive(table_, name[0])) {
            current_ = name[0];
        } else {
            remark(LineRemark::Kind::Passed, std::string("there is no drive ") + name[0] + ": here; DOSBox stays on " + current_ + ":");
        }
        return;
    }
    const std::optional<std::string> found = which(name);
    if (!found) {
        // The search passes over images without an answer, so a miss on one is undecided and not a
        // missing program.
        const char letter = name.size() >= 2 && name[1] == ':' ? name[0] : current_;
        if (table_.images.count(letter) != 0) return remark(LineRemark::Kind::Undecided, "a program on a disk image is not looked for here");
        return remark(LineRemark::Kind::Passed, "DOSBox finds no such command or program");
    }
    const std::string full = upperAscii(*found);
    const std::size_t dot = full.rfind('.');
    // A dot before the last backslash belongs to a directory: C:\WC.1\GO has no extension.
    const std::string ext = dot == std::string::npos || full.find('\\', dot) != std::string::npos ? "" : full.substr(dot);
    const std::string base = full.substr(full.find_last_of("\\:") == std::string::npos ? 0 : full.find_last_of("\\:") + 1);
    // A path found without a letter lies on the current drive.
    const bool onZ = (full.size() >= 2 && full[1] == ':' ? full[0] : current_) == kDosboxDrive;
    if (ext == ".BAT" && !onZ) {
        const std::optional<DosPlace> place = placeOf(*found, true);
        // hostPath has a value here, since placeOf has just found the same letter in drives.
        if (place) return runBatch(*found, *hostPath(*place), name, args);
        return remark(LineRemark::Kind::Undecided, "the batch file is not found on the host");
    }
    if (onZ && base == "MOUNT.COM") {
        if (trimmed(args).empty()) return remark(LineRemark::Kind::Passed, "lists the drives and changes none");
        runMount(mounts_, LineAt{*origin_, *line_}, args);
        // A mount may have changed what a letter stands for, so remembered directories are checked
        // before the next line.
        return afterMount();
    }
    if (onZ && base == "IMGMOUNT.COM") {
        runImageMount(mounts_, LineAt{*origin_, *line_}, args);
        return afterMount();
    }
    if (onZ && base == "CONFIG.COM" && sameIgnoringAsciiCase(firstWord(args).first, "-securemode")) {
        // Holds for all later mounts of this run; no command here clears it.
        mounts_.secure = true;
        return;
    }
    if (ext != ".COM" && ext != ".EXE" && !onZ) return remark(LineRemark::Kind::Passed, "DOSBox runs no such file");
    remark(LineRemark::Kind::Assumed, "a program DOSBox runs, taken to change no drive and to fail in nothing");
}

// A drive mounted anew has its root as its current directory.
void Shell::afterMount() {
    for (auto it = directoryRoots_.begin(); it != directoryRoots_.end();) {
        const auto drive = table_.drives.find(it->first);
        const auto image = table_.images.find(it->first);
        // The letter still stands for the directory or image its current directory was found on.
        // Mounting the same root again therefore keeps C:\WC current, while another root drops it.
        const bool same = (drive != table_.drives.end() && drive->second.dir == it->second) ||
                          (image != table_.images.end() && image->second.image == it->second);
        if (!same) {
            directories_.erase(it->first);
            // erase returns the next entry, so the loop moves on itself only when nothing was
            // removed.
            it = directoryRoots_.erase(it);
        } else {
            ++it;
        }
    }
}

// Reads a batch file and puts a frame for it on the stack; its lines are carried out when control
// is back in run. Each start reads the file again and has its own marks of what ran.
void Shell::runBatch(const std::string& dosPath, const std::string& hostPath, const std::string& typed,
                     std::string_view args) {
    // Only CALL makes the stack deeper, as a file started without it takes the place of the
    // running one. The first frame, AUTOEXEC.BAT, counts towards the depth.
    if (call_ && frames_.size() >= dialect_.callDepth) {
        return remark(LineRemark::Kind::Undecided, "batch files called " + std::to_string(dialect_.callDepth) +
                                                       " deep: this one is not followed here");
    }
    std::string why;
    const std::optional<std::string> text = host_.readFile(hostPath, why);
    if (!text) return remark(LineRemark::Kind::Undecided, "cannot read " + hostPath + ": " + why);
    auto source = std::make_shared<BatchSource>();
    std::string_view rest = *text;
    for (int number = 1; !rest.empty(); ++number) {
        const std::size_t end = rest.find('\n');
        std::string line;
        for (const char ch : rest.substr(0, end)) {
            // Drops control characters except tab, escape and backspace. The carriage return of a
            // CR LF line end goes with them.
            if (static_cast<unsigned char>(ch) > 31 || ch == '\t' || ch == 0x1b || ch == 8) line += ch;
        }
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        // The number has counted the empty line already, so origins match the file on the host.
        // Leaving it out also means that reportNotRun finds a first character on every batch line.
        if (line.empty()) continue;
        source->lines.emplace_back(hostPath + ":" + std::to_string(number) + " (" + dosPath + ")", line);
    }
    source->ran.assign(source->lines.size(), false);
    sources_.push_back(source);
    BatchFrame frame{source, 0, {typed}};
    for (const std::string& word : dosboxWords(args)) {
        // %0 is in place already, so nine words are kept, as %1 to %9; further ones are dropped.
        if (frame.args.size() < 10) frame.args.push_back(word);
    }
    // Without CALL the running file is given up here and its remaining lines are not reached.
    // sources_ still holds it for reportNotRun.
    if (!call_) frames_.pop_back();
    frames_.push_back(std::move(frame));
}

}  // namespace

// Built at the first call and kept until the program ends, so a Shell can hold a reference to it.
// The program names are in upper case with their extension because exists compares whole names.
const DosboxDialect& dosbox074() {
    static const DosboxDialect dialect{
        "DOSBox 0.74",
        {"sdl", "dosbox", "render", "cpu", "mixer", "midi", "sblaster", "gus", "speaker", "joystick", "serial", "dos",
         "ipx", "autoexec"},
        {"BOOT.COM", "COMMAND.COM", "CONFIG.COM", "IMGMOUNT.COM", "INTRO.COM", "IPXNET.COM", "KEYB.COM", "LOADFIX.COM",
         "MEM.COM", "MIXER.COM", "MOUNT.COM", "RESCAN.COM"},
        5000,
        16,
    };
    return dialect;
}

namespace {

DosboxDialect dosboxX() {
    DosboxDialect dialect{"DOSBox-X", {"autoexec"},
{
        "132X25.COM", "132X43.COM", "132X50.COM", "132X60.COM", "80X25.COM", "80X43.COM", "80X50.COM", "80X60.COM",
        "A20GATE.COM", "ADDKEY.COM", "AUTOTYPE.COM", "BIOSTEST.COM", "BOOT.COM", "CAPMOUSE.COM", "CFGTOOL.COM",
        "CGASNOW.COM", "CHOICE.COM", "COLOR.COM", "COMMAND.COM", "CONFIG.COM", "COUNTRY.COM", "DCGA.COM",
        "DELTREE.EXE", "ETHNET.COM", "FLAGSAVE.COM", "HELP.COM", "IMGMAKE.COM", "IMGMOUNT.COM", "IMGSWAP.COM",
        "INT2FDBG.COM", "INTRO.COM", "IPXNET.COM", "KEYB.COM", "LABEL.COM", "LOADFIX.COM", "LOADROM.COM", "LS.COM",
        "MIXER.COM", "MODE.COM", "MOUNT.COM", "MOUSE.COM", "NMITEST.COM", "PARALLEL.COM", "PC98UTIL.COM",
        "RESCAN.COM", "SERIAL.COM", "SETCOLOR.COM", "START.COM", "TITLE.COM", "TREE.COM", "UTF16.COM", "UTF8.COM",
        "VESAMOED.COM", "VFRCRATE.COM", "VHDMAKE.COM", "VTEXT.COM"},
        5000, 16};
    dialect.unknownSectionsNowhere = true;
    dialect.prefixedLines = true;
    dialect.percentLines = true;
    dialect.readOnlyOption = true;
    dialect.overlay = true;
    dialect.unmountAfterLetter = true;
    dialect.nextLetter = true;
    dialect.relativeToConfig = true;
    dialect.naming = DosboxNaming::DosboxX;
    // Switches on the VER command, the version from ver= and the long-name entry that run makes at
    // its end.
    dialect.longNames = true;
    dialect.colonReadOnly = true;
    dialect.moreImageOptions = true;
    return dialect;
}

DosboxDialect dosboxStaging() {
    DosboxDialect dialect{"DOSBox Staging",
                          {"sdl", "dosbox", "render", "composite", "cpu", "voodoo", "capture", "mouse", "mixer", "midi",
                           "fluidsynth", "mt32", "soundcanvas", "sblaster", "gus", "imfc", "innovation", "speaker",
                           "reelmagic", "joystick", "serial", "dos", "ipx", "ethernet", "disknoise", "drive", "log",
                           "debug", "webserver", "autoexec"},
                          {
                          "ATTRIB.COM", "AUTOTYPE.COM", "BIOSTEST.COM", "BOOT.COM", "CHOICE.COM", "CLIP.EXE", "COMMAND.COM",
                          "CONFIG.COM", "DBXDEBUG.COM", "DEBUG.COM", "FMPDRV.EXE", "GUIDE.COM", "HELP.COM", "IMGMOUNT.COM",
                          "IPXNET.COM", "KEYB.COM", "LOADFIX.COM", "LOADROM.COM", "LS.COM", "MAKEIMG.COM", "MANUAL.COM", "MEM.COM",
                          "MIXER.COM", "MODE.COM", "MORE.COM", "MOUNT.COM", "MOUSE.COM", "MOUSECTL.COM", "MOVE.EXE", "RESCAN.COM",
                          "SERIAL.COM", "SETVER.EXE", "SHOWPIC.EXE", "SUBST.EXE", "TREE.COM"},
                          5000,
                          16};
    dialect.autoexecOverwrite = true;
    dialect.driveFolders = true;
    dialect.readOnlyOption = true;
    dialect.overlay = true;
    dialect.unmountAfterLetter = true;
    dialect.relativeToConfig = true;
    dialect.tildeUser = false;
    dialect.imageMountsDirectory = true;
    dialect.mountsFloppyImage = true;
    dialect.moreImageOptions = true;
    return dialect;
}

}  // namespace

const DosboxDialect& dosboxDialect(DosboxKind kind) {
    // Both dialects are built at the first call, whichever kind is asked for, and the same objects
    // are handed out from then on.
    static const DosboxDialect x = dosboxX();
    static const DosboxDialect staging = dosboxStaging();
    switch (kind) {
        case DosboxKind::DosboxX: return x;
        case DosboxKind::Staging: return staging;
        case DosboxKind::Dosbox074: break;
    }
    return dosbox074();
}

// The results are left in table; the Shell and all it remembered are gone when this returns.
void runShell(const std::vector<AutoexecLine>& lines, HostDirectories& host, DriveTable& table,
              const DosboxDialect& dialect, const std::string& lastConfig, const DosSettings& dos) {
    Shell(host, table, dialect, lastConfig, dos).run(lines);
}

namespace {

bool isDigit(char ch) { return ch >= '0' && ch <= '9'; }

// Digits at the front as strtoul reads them, held below overflow.
long long leadingNumber(std::string_view& text) {
    long long n = 0;
    while (!text.empty() && isDigit(text.front())) {
        // The largest result is 9,999,999,999,999; digits beyond that are taken off the text but
        // no longer counted.
        if (n < 1000000000000LL) n = n * 10 + (text.front() - '0');
        text.remove_prefix(1);
    }
    return n;
}

}  // namespace

// Reads a major number, then optionally a dot or a blank and a minor number. "7.1" gives {7, 10},
// "7.01" and "7 1" give {7, 1}, and "5" gives {5, 0}.
std::optional<std::pair<int, int>> dosVersionOf(std::string_view text) {
    text = trimmed(text);
    if (text.empty() || !isDigit(text.front())) return std::nullopt;
    const long long major = leadingNumber(text);
    if (major >= 100) return std::nullopt;
    if (!text.empty() && (text.front() == '.' || text.front() == ' ')) {
        const bool dot = text.front() == '.';
        text.remove_prefix(1);
        // After a dot two digits at most; one alone is tens (7.1 is 7.10).
        if (dot && text.size() > 2 && isDigit(text.front())) text = text.substr(0, 2);
        if (text.empty() || !isDigit(text.front())) return std::nullopt;
        const long long factor = dot && text.size() == 1 ? 10 : 1;
        // Cut down to two digits below: "7 123" gives 123 and then 12.
        long long minor = factor * leadingNumber(text);
        while (minor > 99) minor /= 10;
        if (major == 0 && minor == 0) return std::nullopt;
        return std::make_pair(static_cast<int>(major), static_cast<int>(minor));
    }
    // A major number alone has minor 0. A lone 0, or a number followed by some other character, is
    // no version.
    if (text.empty() && major != 0) return std::make_pair(static_cast<int>(major), 0);
    return std::nullopt;
}

// Gives the reason long names are on, or an empty string when they are off. A fixed lfn setting
// decides alone; otherwise the DOS version must be 7 or higher.
std::string longNamesWhy(const DosSettings& settings, std::pair<int, int> version, const std::string& versionAt) {
    const std::string lfnAt = settings.lfnAt.empty() ? std::string(" (the default)") : " in [dos], " + settings.lfnAt;
    if (settings.lfn == "true" || settings.lfn == "1") return "lfn=" + settings.lfn + lfnAt;
    if (settings.lfn == "false" || settings.lfn == "0") return {};
    if (settings.lfn == "autostart") {
        // VER in [autoexec] changes the version but not long names.
        const auto start = dosVersionOf(settings.ver).value_or(std::make_pair(5, 0));
        if (start.first < 7) return {};
        return "DOS version " + versionText(start) + " at the start (ver=" + settings.ver + " in [dos], " +
               settings.verAt + ") with lfn=autostart" + lfnAt;
    }
    // Any other lfn value follows the version as VER left it: with ver=7.1 and a later VER 5.0,
    // long names are off here but on under autostart. The Shell's default of 5.0 stops here, so
    // its empty versionAt is not quoted.
    if (version.first < 7) return {};
    return "DOS version " + versionText(version) + " (" + versionAt + ") with lfn=" + settings.lfn + lfnAt;
}

}  // namespace meridox
