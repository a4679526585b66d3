#include "drivemap/DosboxConfig.h"

#include <algorithm>
#include <string_view>

#include "dos/AsciiCase.h"

namespace meridox {
namespace {

std::string_view trimmed(std::string_view text) {
    const auto blank = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\v' || ch == '\f'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

bool knownSection(std::string_view name, const DosboxDialect& dialect) {
    return std::any_of(dialect.sections.begin(), dialect.sections.end(),
                       [name](const char* section) { return sameIgnoringAsciiCase(name, section); });
}

}  // namespace

std::vector<AutoexecLine> autoexecLines(const std::vector<DosboxFile>& files, const DosboxDialect& dialect) {
    std::vector<AutoexecLine> lines;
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
                if (close != std::string_view::npos && knownSection(line.substr(1, close - 1), dialect)) {
                    inAutoexec = sameIgnoringAsciiCase(line.substr(1, close - 1), "autoexec");
                }
                continue;
            }
            if (inAutoexec) lines.emplace_back(file.name + ":" + std::to_string(number), std::string(line));
        }
    }
    return lines;
}

void runAutoexec(const std::vector<AutoexecLine>& lines, HostDirectories& host, DriveTable& table,
                 const DosboxDialect& dialect) {
    runShell(lines, host, table, dialect);
}

}  // namespace meridox
