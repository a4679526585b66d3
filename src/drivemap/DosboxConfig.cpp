#include "drivemap/DosboxConfig.h"

#include <algorithm>
#include <string_view>

#include "dos/AsciiCase.h"

namespace meridox {
namespace {

// DOSBox's own Z: drive, there before any line runs.
constexpr char kDosboxDrive = 'Z';

std::string_view trimmed(std::string_view text) {
    const auto blank = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\v' || ch == '\f'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// A program's arguments as DOSBox's command line splits them: at blanks
// only, a quoted word whole and without its quotes, an unclosed quote taking
// the rest.
std::vector<std::string> dosboxWords(std::string_view args) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false, inQuote = false;
    for (const char ch : args) {
        if (inQuote) {
            if (ch != '"') {
                word += ch;
            } else {
                inQuote = false;
                words.push_back(std::exchange(word, {}));
            }
        } else if (inWord) {
            if (ch != ' ') {
                word += ch;
            } else {
                inWord = false;
                words.push_back(std::exchange(word, {}));
            }
        } else if (ch == '"') {
            inQuote = true;
        } else if (ch != ' ') {
            word += ch;
            inWord = true;
        }
    }
    if (inWord || inQuote) words.push_back(word);
    return words;
}

// The words of a program's command line, and what DOSBox's programs look
// them up with: an option found in any case, its value the next word.
class Words {
public:
    explicit Words(std::vector<std::string> words) : words_(std::move(words)) {}

    // The option's value; taken out with it when `remove`.
    std::optional<std::string> option(std::string_view name, bool remove) {
        for (auto it = words_.begin(); it != words_.end(); ++it) {
            if (!sameIgnoringAsciiCase(*it, name) || std::next(it) == words_.end()) continue;
            std::string value = *std::next(it);
            if (remove) words_.erase(it, std::next(it, 2));
            return value;
        }
        return std::nullopt;
    }
    bool has(std::string_view name) const {
        return std::any_of(words_.begin(), words_.end(), [name](const std::string& w) { return sameIgnoringAsciiCase(w, name); });
    }
    // The n-th word left (from 1).
    std::optional<std::string> word(std::size_t n) const {
        if (n < 1 || n > words_.size()) return std::nullopt;
        return words_[n - 1];
    }
    bool empty() const { return words_.empty(); }

private:
    std::vector<std::string> words_;
};

// A drive letter word as DOSBox takes it: one letter, a colon after it
// allowed. 0 otherwise.
char letterOf(const std::optional<std::string>& word) {
    if (!word || word->empty() || word->size() > 2 || (word->size() == 2 && (*word)[1] != ':')) return 0;
    const char letter = upperAscii((*word)[0]);
    return letter >= 'A' && letter <= 'Z' ? letter : 0;
}

// The line as the shell hands it to the program: a redirection ("> NUL",
// ">>LOG", "<IN") taken out, and what follows a pipe left for another
// program; inside quotes these are plain characters.
std::string withoutRedirection(std::string_view line) {
    std::string out;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char ch = line[i];
        if (ch == '"') quoted = !quoted;
        if (quoted || (ch != '>' && ch != '<' && ch != '|')) {
            out += ch;
            continue;
        }
        if (ch == '|') break;
        if (i + 1 < line.size() && line[i + 1] == '>') ++i;
        while (i + 1 < line.size() && line[i + 1] == ' ') ++i;
        while (i + 1 < line.size() && std::string_view(" <>|").find(line[i + 1]) == std::string_view::npos) ++i;
    }
    return out;
}

// The command of an [autoexec] line, upper case, and its arguments: the
// shell takes an '@' off first, and ends the command's name at a blank, a
// tab, a slash or '='.
std::pair<std::string, std::string_view> commandOf(std::string_view line) {
    if (!line.empty() && line.front() == '@') line = trimmed(line.substr(1));
    std::size_t end = 0;
    while (end < line.size() && std::string_view(" \t/=").find(line[end]) == std::string_view::npos) ++end;
    std::string name = upperAscii(line.substr(0, end));
    if (name.ends_with(".COM")) name.resize(name.size() - 4);
    if (name.starts_with("Z:\\")) name = name.substr(3);
    return {name, line.substr(end)};
}

// DOSBox's shell as far as the drives go: it runs a line's command, of
// which MOUNT and IMGMOUNT change the table.
class AutoexecShell {
public:
    AutoexecShell(HostDirectories& host, DriveTable& table) : host_(host), table_(table) {}

    void run(const std::string& origin, const std::string& line) {
        const std::string shellLine = withoutRedirection(line);
        const auto [command, args] = commandOf(trimmed(shellLine));
        if (command == "MOUNT") mount(origin, line, Words(dosboxWords(args)));
        if (command == "IMGMOUNT") imageMount(origin, line, Words(dosboxWords(args)));
    }

private:
    bool taken(char letter) const {
        return letter == kDosboxDrive || table_.drives.count(letter) != 0 || table_.images.count(letter) != 0;
    }
    void skip(const std::string& origin, const std::string& line, std::string why) {
        table_.skipped.push_back(SkippedLine{origin, line, std::move(why)});
    }
    // "-u X": the letter is free again.
    bool unmounted(Words& words) {
        const std::optional<std::string> which = words.option("-u", false);
        if (!which) return false;
        const char letter = upperAscii(which->empty() ? '\0' : (*which)[0]);
        table_.drives.erase(letter);
        table_.images.erase(letter);
        return true;
    }
    // What DOSBox finds at a path: as written, else with "~" expanded as
    // DOSBox on this system expands it.
    HostDirectories::Probe find(std::string& path, bool image) {
        HostDirectories::Probe found = host_.probe(path);
        if (found.kind == HostDirectories::Kind::Missing && path.starts_with("~")) {
            const std::string expanded = host_.dosboxHome(path, image);
            const HostDirectories::Probe again = host_.probe(expanded);
            if (again.kind != HostDirectories::Kind::Missing) {
                path = expanded;
                return again;
            }
        }
        return found;
    }

    void mount(const std::string& origin, const std::string& line, Words words) {
        if (words.empty()) return;  // the list of drives
        if (unmounted(words)) return;
        if (words.option("-z", false) || words.has("-cd")) return;  // moves Z:, lists CD-ROM drives
        const std::string type = words.option("-t", true).value_or("dir");
        if (type != "dir" && type != "floppy" && type != "cdrom") {
            return skip(origin, line, "DOSBox knows no mount type '" + type + "' (dir, floppy or cdrom)");
        }
        words.option("-freesize", true);
        words.option("-size", true);
        const char letter = letterOf(words.word(1));
        std::optional<std::string> dir = words.word(2);
        if (letter == 0 || !dir || dir->empty()) {
            return skip(origin, line, "DOSBox reads no drive letter and directory here and mounts nothing");
        }
        const std::string written = *dir;
        const HostDirectories::Probe found = find(*dir, false);
        if (found.kind == HostDirectories::Kind::Missing) {
            return skip(origin, line, "no such directory " + *dir + " (DOSBox mounts nothing for it)");
        }
        if (found.kind != HostDirectories::Kind::Directory) {
            return skip(origin, line, *dir + " is not a directory (DOSBox mounts nothing for it)");
        }
        if (taken(letter)) {
            return skip(origin, line, std::string("drive ") + letter + ": is mounted already (DOSBox keeps the first)");
        }
        MappedDrive drive{found.resolved, origin, type == "cdrom", {}, written};
        if (!host_.isAbsolute(*dir)) drive.relativeTo = host_.relativeBase(*dir);
        table_.drives[letter] = drive;
    }

    void imageMount(const std::string& origin, const std::string& line, Words words) {
        if (words.empty()) return;
        if (unmounted(words)) return;
        words.option("-t", true);
        const std::string fileSystem = words.option("-fs", true).value_or("fat");
        words.option("-size", true);
        if (fileSystem == "none") return;  // an image to boot, with no drive letter
        const char letter = letterOf(words.word(1));
        std::optional<std::string> image = words.word(2);
        if (letter == 0 || !image || image->empty()) {
            return skip(origin, line, "DOSBox reads no drive letter and image here and mounts nothing");
        }
        if (find(*image, true).kind == HostDirectories::Kind::Missing && !onDosDrive(*image)) {
            return skip(origin, line, "no such image " + *image + " (DOSBox mounts nothing for it)");
        }
        if (taken(letter)) {
            return skip(origin, line, std::string("drive ") + letter + ": is mounted already (DOSBox keeps the first)");
        }
        table_.images[letter] = ImageDrive{*image, origin};
    }
    // An image named by its DOS path on a drive mounted before.
    bool onDosDrive(const std::string& path) const {
        return path.size() >= 2 && path[1] == ':' && table_.drives.count(upperAscii(path[0])) != 0;
    }

    HostDirectories& host_;
    DriveTable& table_;
};

}  // namespace

std::vector<std::pair<std::string, std::string>> autoexecLines(const std::vector<DosboxFile>& files) {
    std::vector<std::pair<std::string, std::string>> lines;
    for (const DosboxFile& file : files) {
        std::string_view text = file.text;
        bool inAutoexec = false;
        for (int number = 1; !text.empty(); ++number) {
            const auto end = text.find('\n');
            const std::string_view line = trimmed(text.substr(0, end));
            text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
            if (line.empty() || line.front() == '#' || line.front() == '%') continue;
            if (line.front() == '[') {
                const auto close = line.find(']');
                if (close != std::string_view::npos) inAutoexec = sameIgnoringAsciiCase(line.substr(1, close - 1), "autoexec");
                continue;
            }
            if (inAutoexec) lines.emplace_back(file.name + ":" + std::to_string(number), std::string(line));
        }
    }
    return lines;
}

void runAutoexec(const std::vector<std::pair<std::string, std::string>>& lines, HostDirectories& host,
                 DriveTable& table) {
    AutoexecShell shell(host, table);
    for (const auto& [origin, line] : lines) shell.run(origin, line);
}

}  // namespace meridox
