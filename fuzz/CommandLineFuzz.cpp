// The command line on any argument vector: the input split at NUL bytes,
// one argument a piece (at most 64).
//
// Checked: it returns options or throws UsageError, nothing else; each
// error is one of the documented ones and names what it found on the
// command line ("needs a value" only for an option that ends it); the
// options returned are well formed (drive letters A-Z, no empty directory
// or file, a known code page), each set only by its own option, and said
// again in the long forms, with the values attached or as the next
// argument, they read back the same (--dosbox-auto with its value attached,
// the one form it takes); --dosbox-kind and --dosbox-auto never name two
// DOSBoxes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
// The command line's header.
#include "host/CommandLine.h"

namespace {

using meridox::HostOptions;
using meridox::UsageError;
using Args = std::vector<std::string_view>;

// Input past the 64th piece is dropped, not joined to the last argument. The cap also bounds the
// work, since the checks scan the whole vector again and again.
constexpr std::size_t kMaxArgs = 64;

// The separator goes before each number but the first, so numbers 437 and 850 would give "437,
// 850". checkError compares this with the end of a message, so order and spacing must match the
// parser's own list.
std::string codePageList() {
    std::string list;
    for (const int number : meridox::CodePage::numbers()) list += (list.empty() ? "" : ", ") + std::to_string(number);
    return list;
}

// A normal return fills options and a UsageError fills error. The entry point relies on this: it
// tests error alone and then dereferences options.
struct Outcome {
    std::optional<HostOptions> options;
    std::optional<std::string> error;
};

Outcome parse(const Args& args) {
    Outcome out;
    try {
        out.options = meridox::parseCommandLine(args);
    } catch (const UsageError& e) {
        // The message is copied out because the exception object ends with its handler.
        out.error = e.message;
    } catch (...) {
        FUZZ_CHECK(false, "the command line throws nothing but UsageError");
    }
    return out;
}

// A field added to HostOptions must be compared here and written in longForms, or the read-back
// check does not cover it. Code pages are compared by number, and only once both are known to be
// present or both absent, so an empty optional is not dereferenced.
bool same(const HostOptions& a, const HostOptions& b) {
    return a.help == b.help && a.version == b.version && a.listDrives == b.listDrives && a.quiet == b.quiet &&
           a.drives == b.drives && a.dosboxConfigs == b.dosboxConfigs && a.dosboxAuto == b.dosboxAuto &&
           a.dosboxKind == b.dosboxKind &&
           a.charset == b.charset && a.codePage.has_value() == b.codePage.has_value() &&
           (!a.codePage || a.codePage->number() == b.codePage->number());
}

bool given(const Args& args, std::string_view text) {
    return std::find(args.begin(), args.end(), text) != args.end();
}

// An argument is the text, or a long option with it attached after "=".
bool givenOrAttached(const Args& args, std::string_view text) {
    return std::any_of(args.begin(), args.end(), [&](std::string_view arg) {
        // The split is at the first "=", so a value may hold one itself: "--drive=C=/dos" has
        // "C=/dos" attached. An argument with a single dash counts only when it is the whole text.
        const std::size_t eq = arg.find('=');
        return arg == text || (arg.starts_with("--") && eq != std::string_view::npos && arg.substr(eq + 1) == text);
    });
}

// The quoted text in "...MARK'TEXT'...": from the quote after the mark to
// the last quote.
std::string_view quoted(std::string_view message, std::string_view mark = "") {
    // With no mark this is the first quote. In "option '-d' needs a value" the quotes stand at 7
    // and 10, and the two bytes between them are "-d". Ending at the last quote keeps a value
    // whole that has quotes in it. The result is a view into the message, which must outlive it.
    const std::size_t open = message.find(std::string(mark) + "'");
    const std::size_t close = message.rfind('\'');
    // A message whose only quote is the opening one gives an empty text; without this test the
    // length below would wrap around.
    if (open == std::string_view::npos || close <= open + mark.size()) return {};
    return message.substr(open + mark.size() + 1, close - open - mark.size() - 1);
}

// The message's opening words choose the branch, and each branch traces the quoted text back to
// the arguments. The text in found is right only where the message quotes one thing; the branches
// for messages with more after the value cut them first.
void checkError(const Args& args, const std::string& message) {
    const std::string_view found = quoted(message);
    if (message.starts_with("option '")) {
        FUZZ_CHECK(message.ends_with("' needs a value"), "the missing value's message");
        FUZZ_CHECK(!args.empty() && args.back() == found, "only an option that ends the command line lacks its value");
        // --dosbox-auto is not in this list because it takes its value only attached, so it cannot
        // lack a next argument.
        FUZZ_CHECK(found == "-d" || found == "--drive" || found == "--dosbox" || found == "--charset" ||
                       found == "--codepage" || found == "--dosbox-kind",
                   "only an option with a value lacks it");
    } else if (message.starts_with("--drive wants ")) {
        // The mark leads to the quote right after "not ", passing over any quotes earlier in the
        // message.
        FUZZ_CHECK(givenOrAttached(args, quoted(message, "not ")), "a bad --drive value is one given");
    } else if (message.starts_with("unknown character set '")) {
        FUZZ_CHECK(givenOrAttached(args, found), "an unknown character set is one given");
    } else if (message.starts_with("unknown code page '")) {
        // The list of known pages follows the value, so the message is cut after the value's
        // closing quote: "unknown code page '999' (437, 850)" becomes "unknown code page '999'".
        // The cut string is a temporary, and the view into it is good only until this expression
        // ends.
        FUZZ_CHECK(givenOrAttached(args, quoted(message.substr(0, message.rfind("' (") + 1))),
                   "an unknown code page is one given");
        FUZZ_CHECK(message.ends_with("(" + codePageList() + ")"), "an unknown code page's message lists the known ones");
    } else if (message.starts_with("unknown DOSBox '")) {
        // Cutting at the last "' for " keeps a value whole that contains those characters itself.
        // The + 1 leaves the closing quote in place for quoted to find.
        const std::string head = message.substr(0, message.rfind("' for ") + 1);
        const std::string value(quoted(head));
        if (message.ends_with("' for --dosbox-auto (0.74, x or staging)")) {
            FUZZ_CHECK(given(args, "--dosbox-auto=" + value), "an unknown DOSBox is one given");
        } else {
            FUZZ_CHECK(message.ends_with("' for --dosbox-kind (0.74, x or staging)"), "an unknown DOSBox's message");
            // Unlike --dosbox-auto above, this option may have its value in an argument of its
            // own.
            FUZZ_CHECK(given(args, "--dosbox-kind=" + value) || given(args, value),
                       "an unknown DOSBox is one given");
        }
    } else if (message == "--dosbox-auto given twice" || message == "--dosbox-kind given twice") {
        const std::string option = message.substr(0, message.find(' '));
        // At least two rather than exactly two, because arguments after the repeated one are
        // counted as well. Both the bare and the attached form count.
        FUZZ_CHECK(std::count_if(args.begin(), args.end(),
                                 [&option](std::string_view arg) {
                                     return arg == option || arg.starts_with(option + "=");
                                 }) >= 2,
                   "an option given twice is given twice");
    } else if (message == "--dosbox-kind and --dosbox-auto name different DOSBoxes") {
        const auto has = [&args](std::string_view option) {
            return std::any_of(args.begin(), args.end(), [option](std::string_view arg) {
                // What follows the option's name must be nothing or "=", so "--dosbox-kinds" does
                // not pass for "--dosbox-kind".
                return arg == option || (arg.starts_with(option) && arg.substr(option.size()).starts_with("="));
            });
        };
        FUZZ_CHECK(has("--dosbox-kind") && has("--dosbox-auto"), "two DOSBoxes only when both options are given");
    } else if (message.starts_with("unknown option '")) {
        // Whole arguments are compared, so the message must quote the option with any "=value"
        // still on it.
        FUZZ_CHECK(given(args, found) && found.starts_with("-"), "an unknown option is an argument given");
    } else if (message.starts_with("takes no operands, but was given '")) {
        FUZZ_CHECK(given(args, found), "an operand is an argument given");
        FUZZ_CHECK(!found.starts_with("-") || given(args, "--"), "an operand is no option unless after --");
    } else {
        // Whatever no branch above took must be this one fixed message. A new error in the parser
        // therefore needs a branch of its own here.
        FUZZ_CHECK(message == "--dosbox needs a configuration file", "a usage error is one of the documented ones");
        FUZZ_CHECK(given(args, "") || given(args, "--dosbox="), "an empty --dosbox value is one given");
    }
    const std::string text = meridox::usageErrorText(message);
    FUZZ_CHECK(text.starts_with("meridox: " + message + "\n") && text.ends_with("for more information.\n"),
               "the usage error's lines");
}

// The checks on flags go one way, from an option that is set back to an argument. The reverse is
// not asked, since text such as "-h" may also stand as another option's value.
void checkOptions(const Args& args, const HostOptions& options) {
    for (const auto& [letter, dir] : options.drives) {
        FUZZ_CHECK(letter >= 'A' && letter <= 'Z', "a drive letter is A-Z");
        FUZZ_CHECK(!dir.empty(), "a drive has a directory");
    }
    for (const std::string& file : options.dosboxConfigs) FUZZ_CHECK(!file.empty(), "a DOSBox file has a name");
    if (options.help) FUZZ_CHECK(given(args, "-h") || given(args, "--help"), "help only when asked");
    if (options.version) FUZZ_CHECK(given(args, "-V") || given(args, "--version"), "the version only when asked");
    if (options.quiet) FUZZ_CHECK(given(args, "-q") || given(args, "--quiet"), "quiet only when asked");
    if (options.listDrives) FUZZ_CHECK(given(args, "--list-drives"), "the drive list only when asked");
    if (options.dosboxAuto) {
        FUZZ_CHECK(std::any_of(args.begin(), args.end(),
                               [](std::string_view arg) {
                                   return arg == "--dosbox-auto" || arg.starts_with("--dosbox-auto=");
                               }),
                   "the DOSBox search only when asked");
    }
    if (options.dosboxKind) {
        FUZZ_CHECK(std::any_of(args.begin(), args.end(),
                               [](std::string_view arg) {
                                   return arg == "--dosbox-kind" || arg.starts_with("--dosbox-kind=");
                               }),
                   "a dialect only when asked");
        FUZZ_CHECK(!options.dosboxAuto || *options.dosboxAuto == *options.dosboxKind, "one DOSBox at a time");
    }
    // Unlike the code page, charset has a value even when none was given, so only Cp437 has to be
    // traced to an argument.
    if (options.charset == meridox::Charset::Cp437) {
        FUZZ_CHECK(givenOrAttached(args, "cp437") || givenOrAttached(args, "CP437") || givenOrAttached(args, "437"),
                   "code page 437 only when given");
    }
    // An upper bound: flags and values that start with "-" are counted too. For "-d C=/a --dosbox
    // x.conf" it is 2, enough for one drive and one file.
    const std::size_t valued = static_cast<std::size_t>(std::count_if(args.begin(), args.end(), [](std::string_view arg) {
        return arg.starts_with("-");
    }));
    FUZZ_CHECK(options.drives.size() + options.dosboxConfigs.size() <= valued, "each drive and file from an option");
    if (options.codePage) {
        const std::string number = std::to_string(options.codePage->number());
        FUZZ_CHECK(givenOrAttached(args, number) || givenOrAttached(args, "cp" + number) ||
                       givenOrAttached(args, "CP" + number),
                   "a code page only when given");
    }
}

// The options said again in the long forms.
std::vector<std::string> longForms(const HostOptions& options, bool attached) {
    std::vector<std::string> out;
    // Writes one argument, as "--codepage=437", or two, "--codepage" and "437", so that both ways
    // of passing a value are read back.
    const auto valued = [&](const std::string& name, const std::string& value) {
        if (attached) {
            out.push_back(name + "=" + value);
        } else {
            out.push_back(name);
            out.push_back(value);
        }
    };
    if (options.help) out.emplace_back("--help");
    if (options.version) out.emplace_back("--version");
    if (options.quiet) out.emplace_back("--quiet");
    if (options.listDrives) out.emplace_back("--list-drives");
    // The letter is made a string first, because adding "=" to a plain char would be pointer
    // arithmetic.
    for (const auto& [letter, dir] : options.drives) valued("--drive", std::string(1, letter) + "=" + dir);
    for (const std::string& file : options.dosboxConfigs) valued("--dosbox", file);
    if (options.dosboxAuto) out.push_back("--dosbox-auto=" + meridox::dosboxKindValue(*options.dosboxAuto));
    if (options.dosboxKind) valued("--dosbox-kind", meridox::dosboxKindValue(*options.dosboxKind));
    // Written even if the command line never named a character set. Any value other than Cp437 is
    // written as utf-8, so a further character set needs its own case here.
    valued("--charset", options.charset == meridox::Charset::Cp437 ? "cp437" : "utf-8");
    if (options.codePage) valued("--codepage", std::to_string(options.codePage->number()));
    return out;
}

void checkReadBack(const HostOptions& options) {
    for (const bool attached : {true, false}) {
        // Args holds only views, so these strings must stay alive while parse runs.
        const std::vector<std::string> again = longForms(options, attached);
        const Outcome back = parse(Args(again.begin(), again.end()));
        FUZZ_CHECK(back.options && same(*back.options, options), "the options said again read back the same");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Args args;
    // The test is <=, so that a NUL at the very end still gives an empty last argument: "a" and a
    // NUL make "a" and "".
    for (std::size_t start = 0; start <= text.size() && args.size() < kMaxArgs;) {
        // For the last piece find returns npos. Taking the text's size instead lets start pass the
        // end and stop the loop; npos + 1 would wrap to 0 and read the input again.
        const std::size_t end = std::min(text.find('\0', start), text.size());
        args.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    // The loop makes one empty argument from empty input, which is not the same as a command line
    // without arguments.
    if (size == 0) args.clear();  // no arguments at all

    const Outcome outcome = parse(args);
    if (outcome.error) {
        checkError(args, *outcome.error);
        return 0;
    }
    checkOptions(args, *outcome.options);
    checkReadBack(*outcome.options);
    return 0;
}
