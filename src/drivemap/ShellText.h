#pragma once
// A batch line as DOSBox's shell takes it apart: blanks, redirections, the
// command's name and its arguments, a word, a variable's %NAME%.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace meridox::shell {

bool isSpace(char ch);
std::string_view trimmed(std::string_view text);
// Blanks (and, for IF, '=') taken off the front.
std::string_view stripped(std::string_view text, char also = ' ');
bool startsNoCase(std::string_view text, std::string_view word);

// The line as the shell hands it to the command: a redirection ("> NUL",
// ">>LOG", "<IN") taken out, and what follows a pipe left for another
// program; inside quotes these are plain characters.
std::string withoutRedirection(std::string_view line);

// Whether the name is one of the shell's own commands.
bool internal(std::string_view name);

// A command's name (upper case) and its arguments as the shell splits them:
// the name ends at a blank, a tab, '/' or '='; at '.' or '\' too when what
// comes before is one of the shell's own commands ("cd\wc", "cd..").
std::pair<std::string, std::string_view> splitCommand(std::string_view line);

// A word as IF EXIST takes it: up to a blank, or quoted; and what follows.
std::pair<std::string, std::string_view> firstWord(std::string_view text);

// %% as %, %NAME% as the variable's value (nothing when it is not set), a
// lone % left out; `other` takes what follows a % that is none of these
// (%0 to %9 in a batch line) and says how much it took, 0 for none.
using Variable = std::function<std::optional<std::string>(std::string_view)>;
using OtherPercent = std::function<std::size_t(std::string_view, std::string&)>;
std::string expandedPercents(std::string_view text, const Variable& variable, const OtherPercent& other = {});

}  // namespace meridox::shell
