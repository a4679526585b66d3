/*
 * Reads the command line in one pass from front to back and builds the help, version and
 * usage-error texts. The parser draws arguments from a small cursor, splits "--name=value" at its
 * first '=', and passes the value's text to the converter for that option. The converters and the
 * loop refuse bad input by throwing UsageError, so options come back only when every argument was
 * accepted. The help text is joined from fixed pieces chosen by the drive kind, except for one
 * entry wrapped at run time because its list of code pages is computed.
 */
#include "host/CommandLine.h"

#include <algorithm>

#include "version/Version.h"

namespace meridox {
namespace {

// An option's value: the rest of "--name=value", or the next argument.
class Arguments {
public:
    explicit Arguments(const std::vector<std::string_view>& args) : args_(args) {}

    // Must be asked before take(), which indexes the vector without a check of its own.
    bool done() const { return next_ >= args_.size(); }
    std::string_view take() { return args_[next_++]; }
    // An attached value wins even when it is empty, so "--charset=" yields "" and leaves the next
    // argument alone. Otherwise the next argument is taken whatever it looks like: "--drive
    // --quiet" makes "--quiet" the drive's value.
    std::string_view value(std::string_view option, std::optional<std::string_view> attached) {
        if (attached) return *attached;
        if (done()) throw UsageError{"option '" + std::string(option) + "' needs a value"};
        return take();
    }

private:
    // A reference, not a copy: the caller's vector has to outlive this object, and the views
    // handed out point into the caller's text.
    const std::vector<std::string_view>& args_;
    // Index of the first argument not yet taken. The parse loop and value() share it, so an
    // option's separate value is not read again as an argument.
    std::size_t next_ = 0;
};

// Splits at the fixed position 1, so the directory may itself contain '=': "c=/a=b" gives 'C' and
// "/a=b". "C=" with nothing after it is refused.
std::pair<char, std::string> driveValue(std::string_view value) {
    // The length is tested first, so that value[0] here and value[1] in the next test exist.
    const bool letter = value.size() >= 2 && ((value[0] >= 'A' && value[0] <= 'Z') || (value[0] >= 'a' && value[0] <= 'z'));
    if (!letter || value[1] != '=' || value.size() == 2) {
        throw UsageError{"--drive wants a drive letter, '=' and a directory (C=DIR), not '" + std::string(value) + "'"};
    }
    // Only letters get this far, and in ASCII the lower-case ones all lie above the upper-case
    // ones, so comparing with 'a' is enough to tell them apart.
    const char upper = value[0] >= 'a' ? static_cast<char>(value[0] - 'a' + 'A') : value[0];
    return {upper, std::string(value.substr(2))};
}

// Only these exact spellings match; a mixed one such as "Utf-8" is refused.
Charset charsetValue(std::string_view value) {
    if (value == "utf-8" || value == "UTF-8" || value == "utf8") return Charset::Utf8;
    if (value == "cp437" || value == "CP437" || value == "437") return Charset::Cp437;
    throw UsageError{"unknown character set '" + std::string(value) + "' (utf-8 or cp437)"};
}

// Serves both the error for an unknown code page and the help text, so the two name the same
// pages.
std::string codePageList() {
    std::string list;
    for (const int number : CodePage::numbers()) {
        if (!list.empty()) list += ", ";
        list += std::to_string(number);
    }
    return list;
}

// "850", or "cp850" as the code pages are often written.
CodePage codePageValue(std::string_view value) {
    std::string_view digits = value;
    // A bare "cp" keeps its letters and then fails the digit test. The prefix is cut from digits
    // only, so the error can still quote value as it was typed.
    if (digits.size() > 2 && (digits.substr(0, 2) == "cp" || digits.substr(0, 2) == "CP")) digits.remove_prefix(2);
    int number = 0;
    // Five digits keep number at 99999 or less, well inside an int. A leading zero is refused, so
    // "0850" is not taken for 850.
    bool valid = !digits.empty() && digits.size() <= 5 && digits[0] != '0';
    for (const char ch : digits) {
        // Once false, valid stays false, and number stops growing at the first character that is
        // not a digit.
        valid = valid && ch >= '0' && ch <= '9';
        if (valid) number = number * 10 + (ch - '0');
    }
    // A badly formed value and a well-formed number that CodePage does not know both end as
    // nullopt, and so share one error.
    const std::optional<CodePage> page = valid ? CodePage::numbered(number) : std::nullopt;
    if (!page) throw UsageError{"unknown code page '" + std::string(value) + "' (" + codePageList() + ")"};
    return *page;
}

// An option of --help and what it does, in lines of at most 72 columns.
std::string optionText(std::string_view option, std::string_view what) {
    // The column where descriptions start, the same as in the fixed pieces of usageText, so that
    // the wrapped entry lines up with them.
    constexpr std::size_t kIndent = 22;
    constexpr std::size_t kWidth = 72;
    std::string line = "      ";
    line.append(option);
    // At least one blank follows even an option that reaches past the column. "--codepage N" ends
    // at 18 characters and is padded to 22.
    line.resize(std::max(line.size() + 1, kIndent), ' ');
    std::string text;
    bool lineEmpty = true;
    while (!what.empty()) {
        // For the last word find() returns npos, which min() turns into the rest of the text.
        const std::size_t end = std::min(what.find(' '), what.size());
        const std::string_view word = what.substr(0, end);
        // Drops the word and the blank after it; the last word has no such blank, and
        // remove_prefix must not be given more than the view holds.
        what.remove_prefix(std::min(end + 1, what.size()));
        // The 1 counts the blank before the word, and a line of exactly 72 characters is still
        // allowed. A word too long for any line goes on a line by itself, because an empty line is
        // not broken again.
        if (!lineEmpty && line.size() + 1 + word.size() > kWidth) {
            text += line + "\n";
            line = std::string(kIndent, ' ');
            lineEmpty = true;
        }
        if (!lineEmpty) line += ' ';
        line.append(word);
        lineEmpty = false;
    }
    // The loop stores a line only when the next word overflows it, so the last one is still
    // waiting here.
    return text + line + "\n";
}

// No value means 0.74, which is how a bare --dosbox-auto arrives; --dosbox-kind always passes a
// value.
DosboxKind dosboxKindOf(std::optional<std::string_view> value, std::string_view option) {
    if (!value || *value == "0.74") return DosboxKind::Dosbox074;
    if (*value == "x" || *value == "X" || *value == "dosbox-x") return DosboxKind::DosboxX;
    if (*value == "staging" || *value == "dosbox-staging") return DosboxKind::Staging;
    throw UsageError{"unknown DOSBox '" + std::string(*value) + "' for " + std::string(option) +
                     " (0.74, x or staging)"};
}

}  // namespace

HostOptions parseCommandLine(const std::vector<std::string_view>& args) {
    HostOptions options;
    Arguments in(args);
    bool optionsEnded = false;
    while (!in.done()) {
        const std::string_view arg = in.take();
        // "--" ends the options: what follows is operands, of which there are none.
        if (optionsEnded) throw UsageError{"takes no operands, but was given '" + std::string(arg) + "'"};
        if (arg == "--") {
            // A "--" at the very end is accepted; with anything after it, the next turn of the
            // loop throws.
            optionsEnded = true;
            continue;
        }
        std::string_view name = arg;
        std::optional<std::string_view> attached;
        // Only long options are split, at the first '=': "--drive=C=/a" becomes "--drive" and
        // "C=/a". A short option takes its value from the next argument, so "-d=C=/a" is an
        // unknown option.
        if (arg.rfind("--", 0) == 0) {
            if (const auto eq = arg.find('='); eq != std::string_view::npos) {
                name = arg.substr(0, eq);
                attached = arg.substr(eq + 1);
            }
        }
        // A flag given a value, such as "--help=x", fails the !attached test here and in the other
        // flag branches, and falls through to the unknown-option error.
        if ((name == "-h" || name == "--help") && !attached) {
            options.help = true;
        } else if ((name == "-V" || name == "--version") && !attached) {
            options.version = true;
        } else if (name == "-d" || name == "--drive") {
            options.drives.push_back(driveValue(in.value(name, attached)));
        } else if (name == "--dosbox") {
            options.dosboxConfigs.emplace_back(in.value(name, attached));
            // Catches "--dosbox=" as well as an empty separate argument. The entry already stored
            // does not matter, since the throw discards options.
            if (options.dosboxConfigs.back().empty()) throw UsageError{"--dosbox needs a configuration file"};
        } else if (name == "--dosbox-auto") {
            if (options.dosboxAuto) throw UsageError{"--dosbox-auto given twice"};
            // Uses attached directly instead of in.value(), because the value is optional: in
            // "--dosbox-auto x" the x stays a separate argument and is refused as an operand.
            options.dosboxAuto = dosboxKindOf(attached, name);
        } else if (name == "--dosbox-kind") {
            if (options.dosboxKind) throw UsageError{"--dosbox-kind given twice"};
            options.dosboxKind = dosboxKindOf(in.value(name, attached), name);
        } else if ((name == "-q" || name == "--quiet") && !attached) {
            options.quiet = true;
        } else if (name == "--strict" && !attached) {
            options.strict = true;
        } else if (name == "--list-drives" && !attached) {
            options.listDrives = true;
        } else if (name == "--charset") {
            // A repeated --charset or --codepage replaces the earlier value, unlike the two DOSBox
            // kind options, which refuse a second one.
            options.charset = charsetValue(in.value(name, attached));
        } else if (name == "--codepage") {
            options.codePage = codePageValue(in.value(name, attached));
        } else if (!arg.empty() && arg[0] == '-') {
            throw UsageError{"unknown option '" + std::string(arg) + "'"};
        } else {
            throw UsageError{"takes no operands, but was given '" + std::string(arg) + "'"};
        }
    }
    // Checked after the loop so that the order of the two options makes no difference. A bare
    // --dosbox-auto counts as 0.74 here, so it conflicts with "--dosbox-kind x".
    if (options.dosboxKind && options.dosboxAuto && *options.dosboxKind != *options.dosboxAuto) {
        throw UsageError{"--dosbox-kind and --dosbox-auto name different DOSBoxes"};
    }
    return options;
}

std::string versionText() { return "meridox " + std::string(kProgramVersion) + "\n"; }

std::string usageErrorText(const std::string& message) {
    return "meridox: " + message + "\nTry 'meridox --help' for more information.\n";
}

std::string usageText(DriveKind drives) {
    std::string text =
        "Usage: meridox [OPTION]...\n"
        "Asks, on an 80x25 text screen, how a BBS starts a door program and writes\n"
        "the DOS batch file that does it.\n"
        "\n"
        "  -d, --drive X=DIR   DOS drive X: is the directory DIR (repeatable); or\n"
        "                      X=IMAGE, a FAT disk image (raw or fixed VHD),\n"
        "                      X=IMAGE@N its partition N (1-4 primary, 5 on\n"
        "                      logical)\n"
        "      --dosbox FILE   the drives a DOSBox configuration's [autoexec]\n"
        "                      section mounts, read as DOSBox reads it\n"
        "                      (repeatable, in order); --drive given as well\n"
        "                      overrides the same letters\n"
        "      --dosbox-auto[=WHICH]\n"
        "                      the configuration files DOSBox reads when it\n"
        "                      is started in the current directory, read\n"
        "                      before any --dosbox FILE; WHICH is 0.74 (the\n"
        "                      default: ./dosbox.conf, else\n";
    // The piece before this stops inside an open parenthesis; each alternative has to close it and
    // lead on to the "or staging" line.
    text += drives == DriveKind::Mapped ? "                      ~/.dosbox/dosbox-0.74-3.conf), x (DOSBox-X)\n"
                                        : "                      DOSBox\\dosbox-0.74-3.conf in %LOCALAPPDATA%),\n"
                                          "                      x (DOSBox-X)\n";
    text += "                      or staging (DOSBox Staging)\n"
            "      --dosbox-kind WHICH\n"
            "                      read the configurations as that DOSBox reads\n"
            "                      them (0.74, x or staging); by default the one\n"
            "                      --dosbox-auto names, else the one whose header\n"
            "                      comment the first file begins with, else 0.74\n";
    text += drives == DriveKind::Mapped
                ? "      --charset SET   the terminal's character set: utf-8 (default)\n"
                  "                      or cp437\n"
                : "      --charset SET   the character set of a key script's bytes:\n"
                  "                      utf-8 (default) or cp437 (the console itself\n"
                  "                      takes Unicode characters either way)\n";
    text += optionText("--codepage N",
                       "the DOS code page of the answers: the batch file's bytes, and the characters that can be "
                       "typed; " +
                           codePageList() +
                           (drives == DriveKind::Mapped
                                ? " (437 by default)"
                                : " (by default the system's OEM code page, or 437 when it is none of these)"));
    text +=
        "      --list-drives   show the drives it would use, and the lines it\n"
        "                      could not use, then exit\n"
        "  -q, --quiet         say nothing on standard error after the run\n"
        "      --strict        end with status 3 when the file was written but\n"
        "                      the notes after the run warn of something\n"
        "  -h, --help          show this text and exit\n"
        "  -V, --version       show the version and exit\n"
        "\n";
    text += drives == DriveKind::Mapped
                ? "Without a drive map there is one drive, C:, the host's root directory.\n"
                : "Without a drive map the drives are the system's own; the current drive\n"
                  "and directory are where the program is started.\n";
    text +=
        "After a run that got as far as writing the file, the program says on\n"
        "standard error where it went, and what it cannot do, once the screen\n"
        "is handed back.\n"
        "\n"
        "Exit status: 0 after a completed run, 1 after a run-time error report\n"
        "or without a terminal, 2 for a bad command line, 3 with --strict after\n"
        "a completed run with warnings, 130 after a break,\n";
    // Finishes the exit status sentence, which the piece above leaves at a comma.
    text += drives == DriveKind::Mapped ? "128+N after signal N (129 when the terminal hangs up).\n"
                                        : "129 when the console window is closed.\n";
    return text;
}

}  // namespace meridox
