/*
 * Gathers from configuration text the [autoexec] lines and the last lfn and ver values of [dos],
 * and tells from a file's first line which DOSBox wrote it. The line readers share eachLine, which
 * cuts, unprefixes, trims and numbers the lines, while its callback keeps track of the current
 * section. linesOf reads one file, and autoexecLines then joins the files or keeps a single one.
 * Section state starts afresh with each file, but the overwrite flag and the settings carry over
 * in the order given.
 */
#include "drivemap/DosboxConfig.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "dos/AsciiCase.h"
#include "drivemap/ShellText.h"

namespace meridox {
namespace {

using shell::trimmed;

bool knownSection(std::string_view name, const DosboxDialect& dialect) {
    return std::any_of(dialect.sections.begin(), dialect.sections.end(),
                       [name](const char* section) { return sameIgnoringAsciiCase(name, section); });
}

// A line as the reader sees it: DOSBox-X reads "#DOSBOX-X:" and
// "#DOSBOX-X-ADV:" lines (its own way to keep settings from other DOSBoxes)
// without the prefix.
std::string_view unprefixed(std::string_view line, const DosboxDialect& dialect) {
    if (!dialect.prefixedLines) return line;
    for (const std::string_view prefix : {std::string_view("#DOSBOX-X:"), std::string_view("#DOSBOX-X-ADV:")}) {
        // The prefix must stand at the very start, in this case, since trimming comes later. A
        // line that is only the prefix stays whole, and its '#' then makes it a comment.
        if (line.size() > prefix.size() && line.starts_with(prefix)) return line.substr(prefix.size());
    }
    return line;
}

// "autoexec_section = overwrite" as a [dosbox] line: nullopt when the line
// sets no autoexec_section, else whether it is overwrite.
std::optional<bool> autoexecOverwrites(std::string_view line) {
    const auto equals = line.find('=');
    if (equals == std::string_view::npos || !sameIgnoringAsciiCase(trimmed(line.substr(0, equals)), "autoexec_section")) {
        return std::nullopt;
    }
    return sameIgnoringAsciiCase(trimmed(line.substr(equals + 1)), "overwrite");
}

struct FileLines {
    std::vector<AutoexecLine> lines;
    // Empty when the file does not set it, so that a value from an earlier file stands.
    std::optional<bool> overwrite;
};

// Each line of the file as the reader sees it, trimmed, with its number.
template <typename Each>
void eachLine(const DosboxFile& file, const DosboxDialect& dialect, Each each) {
    std::string_view text = file.text;
    // Blank and comment lines are counted too, so the number is the line's place in the file.
    for (int number = 1; !text.empty(); ++number) {
        const auto end = text.find('\n');
        each(trimmed(unprefixed(text.substr(0, end), dialect)), number);
        // Without a newline left, end + 1 would wrap to 0, nothing would be removed and the loop
        // would not end.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
}

FileLines linesOf(const DosboxFile& file, const DosboxDialect& dialect) {
    FileLines out;
    std::string section;
    eachLine(file, dialect, [&](std::string_view line, int number) {
        const bool inAutoexec = sameIgnoringAsciiCase(section, "autoexec");
        // The '%' test needs the section the line stands in: with percentLines set, such a line is
        // kept in [autoexec] and dropped elsewhere.
        if (line.empty() || line.front() == '#' || (line.front() == '%' && !(dialect.percentLines && inAutoexec))) {
            return;
        }
        if (line.front() == '[') {
            const auto close = line.find(']');
            if (close == std::string_view::npos) return;
            if (knownSection(line.substr(1, close - 1), dialect)) {
                section = std::string(line.substr(1, close - 1));
            } else if (dialect.unknownSectionsNowhere) {
                // An empty name matches neither autoexec nor dosbox, so lines are ignored until a
                // known header comes.
                section.clear();
            }
            return;
        }
        if (inAutoexec) out.lines.emplace_back(file.name + ":" + std::to_string(number), std::string(line));
        if (dialect.autoexecOverwrite && sameIgnoringAsciiCase(section, "dosbox")) {
            // Lines that are not the setting give nullopt and must not undo one read earlier.
            if (const auto overwrite = autoexecOverwrites(line)) out.overwrite = overwrite;
        }
    });
    return out;
}

}  // namespace

std::optional<DosboxKind> dosboxKindOfHeader(std::string_view text) {
    // Only the first line counts; a header further down is not looked for.
    const std::string_view first = trimmed(text.substr(0, text.find('\n')));
    constexpr std::string_view lead = "# This is the configuration file for ";
    if (!first.starts_with(lead)) return std::nullopt;
    const std::string_view which = first.substr(lead.size());
    if (which.starts_with("DOSBox-X ")) return DosboxKind::DosboxX;
    if (which.starts_with("DOSBox Staging ")) return DosboxKind::Staging;
    // A prefix test, so "DOSBox 0.74-3" is taken as well.
    if (which.starts_with("DOSBox 0.74")) return DosboxKind::Dosbox074;
    return std::nullopt;
}

std::vector<AutoexecLine> autoexecLines(const std::vector<DosboxFile>& files, const DosboxDialect& dialect) {
    std::vector<AutoexecLine> lines;
    std::vector<AutoexecLine> lastFile;  // the last file's [autoexec] that has lines
    bool overwrite = false;
    for (const DosboxFile& file : files) {
        FileLines read = linesOf(file, dialect);
        if (read.overwrite) overwrite = *read.overwrite;
        // A file without such lines leaves the earlier ones: if the first file has three and the
        // second only sets overwrite, the result is those three.
        if (!read.lines.empty()) lastFile = read.lines;
        lines.insert(lines.end(), read.lines.begin(), read.lines.end());
    }
    // The setting holds as the last file leaves it.
    return overwrite ? lastFile : lines;
}

DosSettings dosSettings(const std::vector<DosboxFile>& files, const DosboxDialect& dialect) {
    DosSettings settings;
    if (!dialect.longNames) return settings;
    for (const DosboxFile& file : files) {
        bool inDos = false;
        eachLine(file, dialect, [&](std::string_view line, int number) {
            if (line.empty() || line.front() == '#' || line.front() == '%') return;
            if (line.front() == '[') {
                const auto close = line.find(']');
                // Here any closed header ends [dos], known to the dialect or not, unlike in
                // linesOf; one without ']' changes nothing.
                if (close != std::string_view::npos) inDos = sameIgnoringAsciiCase(trimmed(line.substr(1, close - 1)), "dos");
                return;
            }
            const auto equals = line.find('=');
            if (!inDos || equals == std::string_view::npos) return;
            const std::string_view name = trimmed(line.substr(0, equals));
            const std::string value(trimmed(line.substr(equals + 1)));
            const std::string at = file.name + ":" + std::to_string(number);
            if (sameIgnoringAsciiCase(name, "lfn")) {
                settings.lfn.clear();
                // Lowered so that "AUTO" and "auto" compare alike later; ver keeps its case.
                for (const char ch : value) settings.lfn += ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
                settings.lfnAt = at;
            } else if (sameIgnoringAsciiCase(name, "ver")) {
                settings.ver = value;
                settings.verAt = at;
            }
        });
    }
    return settings;
}

}  // namespace meridox
