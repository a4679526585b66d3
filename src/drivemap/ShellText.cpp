#include "drivemap/ShellText.h"

#include <algorithm>
#include <iterator>

#include "dos/AsciiCase.h"

namespace meridox::shell {
namespace {

// The shell's own commands.
constexpr std::string_view kInternal[] = {"DIR",  "CHDIR", "ATTRIB", "CALL",   "CD",   "CHOICE", "CLS",   "COPY",
                                          "DEL",  "DELETE", "ERASE", "ECHO",   "EXIT", "GOTO",   "HELP",  "IF",
                                          "LOADHIGH", "LH", "MKDIR", "MD",     "PATH", "PAUSE",  "RMDIR", "RD",
                                          "REM",  "RENAME", "REN",   "SET",    "SHIFT", "SUBST", "TYPE",  "VER"};

}  // namespace

bool isSpace(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\v' || ch == '\f'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Blanks (and, for IF, '=') taken off the front.
std::string_view stripped(std::string_view text, char also) {
    while (!text.empty() && (isSpace(text.front()) || text.front() == also)) text.remove_prefix(1);
    return text;
}

bool startsNoCase(std::string_view text, std::string_view word) {
    return text.size() >= word.size() && sameIgnoringAsciiCase(text.substr(0, word.size()), word);
}

// The line as the shell hands it to the command: a redirection ("> NUL",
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

bool internal(std::string_view name) {
    return std::any_of(std::begin(kInternal), std::end(kInternal), [name](std::string_view c) { return sameIgnoringAsciiCase(c, name); });
}

// A command's name and its arguments as the shell splits them: the name
// ends at a blank, a tab, '/' or '='; at '.' or '\' too when what comes
// before is one of the shell's own commands ("cd\wc", "cd..").
std::pair<std::string, std::string_view> splitCommand(std::string_view line) {
    std::size_t end = 0;
    while (end < line.size() && std::string_view(" \t/=").find(line[end]) == std::string_view::npos) {
        if ((line[end] == '.' || line[end] == '\\') && internal(line.substr(0, end))) break;
        ++end;
    }
    return {upperAscii(line.substr(0, end)), line.substr(end)};
}

// A word as IF EXIST takes it: up to a blank, or quoted.
std::pair<std::string, std::string_view> firstWord(std::string_view text) {
    text = stripped(text);
    if (!text.empty() && text.front() == '"') {
        const std::size_t close = text.find('"', 1);
        if (close == std::string_view::npos) return {std::string(text.substr(1)), {}};
        return {std::string(text.substr(1, close - 1)), stripped(text.substr(close + 1))};
    }
    std::size_t end = 0;
    while (end < text.size() && !isSpace(text[end])) ++end;
    return {std::string(text.substr(0, end)), stripped(text.substr(end))};
}

std::string expandedPercents(std::string_view text, const Variable& variable, const OtherPercent& other) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] != '%') {
            out += text[i++];
            continue;
        }
        ++i;
        if (i < text.size() && text[i] == '%') {
            out += '%';
            ++i;
            continue;
        }
        if (other) {
            if (const std::size_t taken = other(text.substr(i), out); taken != 0) {
                i += taken;
                continue;
            }
        }
        const std::size_t close = text.find('%', i);
        if (close == std::string_view::npos) continue;
        if (const std::optional<std::string> value = variable(text.substr(i, close - i))) out += *value;
        i = close + 1;
    }
    return out;
}

}  // namespace meridox::shell
