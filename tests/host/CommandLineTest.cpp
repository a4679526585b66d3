/*
 * Checks the path from an argument list to parsed options, and the texts shown to the user.
 * Accepted arguments are judged by the fields of the value parseCommandLine returns, refused ones
 * by the message of the UsageError it throws. The lists carry no program name, so their first
 * element is already an option or operand. Help, version and error texts come back as strings and
 * are searched or compared directly. The tests share no fixture or state, so their order does not
 * matter.
 */
#include "host/CommandLine.h"

#include <gtest/gtest.h>

namespace meridox {
namespace {

using Args = std::vector<std::string_view>;
using Drives = std::vector<std::pair<char, std::string>>;

// A text with its line ends and the blanks that indent its lines as one blank.
std::string oneLine(const std::string& text) {
    std::string out;
    for (const char ch : text) {
        const bool blank = ch == ' ' || ch == '\n';
        // A blank or line end is added only when the output does not already end in a blank, so
        // "page,\n    or" becomes "page, or". The empty() test must come before back(), which is
        // undefined on an empty string; it also lets one leading blank through.
        if (!blank || out.empty() || out.back() != ' ') out += blank ? ' ' : ch;
    }
    return out;
}

TEST(CommandLine, OptionsInEveryFormTheyAreGiven) {
    EXPECT_FALSE(parseCommandLine({}).help);
    EXPECT_TRUE(parseCommandLine({"-h"}).help);
    EXPECT_TRUE(parseCommandLine({"--help"}).help);
    EXPECT_TRUE(parseCommandLine({"-V"}).version);
    EXPECT_TRUE(parseCommandLine({"--version"}).version);
    // The letter is stored in upper case whichever way it was typed, and the drives keep the order
    // of the command line. Only the first '=' after the letter separates, so "e=/x=y" gives E the
    // directory "/x=y".
    EXPECT_EQ(parseCommandLine({"-d", "c=/dos/c", "--drive", "D=/srv/bbs", "--drive=e=/x=y"}).drives,
              (Drives{{'C', "/dos/c"}, {'D', "/srv/bbs"}, {'E', "/x=y"}}));
    using Files = std::vector<std::string>;
    EXPECT_EQ(parseCommandLine({"--dosbox", "dosbox.conf"}).dosboxConfigs, Files{"dosbox.conf"});
    // A blank inside a value does not split it, since each argument arrives whole.
    EXPECT_EQ(parseCommandLine({"--dosbox=my dosbox.conf", "--dosbox", "b.conf"}).dosboxConfigs,
              (Files{"my dosbox.conf", "b.conf"}))
        << "several, in order";
    EXPECT_TRUE(parseCommandLine({"-q"}).quiet);
    EXPECT_TRUE(parseCommandLine({"--quiet"}).quiet);
    EXPECT_FALSE(parseCommandLine({}).quiet);
    EXPECT_TRUE(parseCommandLine({"--strict"}).strict);
    EXPECT_FALSE(parseCommandLine({}).strict);
    EXPECT_TRUE(parseCommandLine({"--list-drives"}).listDrives);
    EXPECT_TRUE(parseCommandLine({"-q", "--"}).quiet) << "-- ends the options";
    EXPECT_EQ(parseCommandLine({}).charset, Charset::Utf8);
    EXPECT_FALSE(parseCommandLine({}).dosboxAuto);
    // The bare option stands for 0.74, and DOSBox-X may be written "x" or "dosbox-x".
    const struct {
        const char* arg;
        DosboxKind kind;
    } dosboxes[] = {
        {"--dosbox-auto", DosboxKind::Dosbox074},   {"--dosbox-auto=0.74", DosboxKind::Dosbox074},
        {"--dosbox-auto=x", DosboxKind::DosboxX},   {"--dosbox-auto=dosbox-x", DosboxKind::DosboxX},
        {"--dosbox-auto=staging", DosboxKind::Staging},
    };
    for (const auto& d : dosboxes) EXPECT_EQ(parseCommandLine({d.arg}).dosboxAuto, d.kind) << d.arg;
    EXPECT_EQ(parseCommandLine({"--dosbox-auto", "--dosbox", "b.conf"}).dosboxConfigs, std::vector<std::string>{"b.conf"})
        << "the value is never the next argument";
    EXPECT_FALSE(parseCommandLine({}).dosboxKind);
    const struct {
        std::vector<std::string_view> args;
        DosboxKind kind;
    } kinds[] = {
        {{"--dosbox-kind=0.74"}, DosboxKind::Dosbox074},
        {{"--dosbox-kind", "x"}, DosboxKind::DosboxX},
        {{"--dosbox-kind=staging", "--dosbox-auto=staging"}, DosboxKind::Staging},
        {{"--dosbox-auto=dosbox-x", "--dosbox-kind=x"}, DosboxKind::DosboxX},
    };
    // The two options may stand together in either order when they agree, and it is the kind that
    // is compared, not the spelling: "dosbox-x" for one and "x" for the other is accepted.
    for (const auto& k : kinds) EXPECT_EQ(parseCommandLine(k.args).dosboxKind, k.kind) << k.args.front();
    EXPECT_EQ(parseCommandLine({"--charset", "cp437"}).charset, Charset::Cp437);
    EXPECT_EQ(parseCommandLine({"--charset=utf-8"}).charset, Charset::Utf8);
}

// No --codepage leaves the choice to the host; each form names its page.
TEST(CommandLine, TheCodePageOfTheAnswers) {
    EXPECT_FALSE(parseCommandLine({}).codePage);
    // The number may carry a "cp" prefix in either case. A repeated --codepage is allowed and the
    // last one wins, so 858 followed by 437 gives 437; a second --dosbox-auto or --dosbox-kind is
    // refused instead.
    const struct {
        Args args;
        int number;
    } cases[] = {
        {{"--codepage", "850"}, 850}, {{"--codepage=852"}, 852}, {{"--codepage", "cp866"}, 866},
        {{"--codepage=CP437"}, 437},  {{"--codepage", "858", "--codepage", "437"}, 437},
    };
    for (const auto& c : cases) {
        const std::optional<CodePage> page = parseCommandLine(c.args).codePage;
        // ASSERT rather than EXPECT, because the next line reads through the optional, which is
        // undefined when it is empty.
        ASSERT_TRUE(page) << c.args[0];
        EXPECT_EQ(page->number(), c.number) << c.args[0];
    }
}

TEST(CommandLine, WhatIsWrongIsNamed) {
    // Each row pairs arguments with a fragment the message must contain, mostly the offending text
    // in quotes. Code pages are matched strictly: "0850" is refused although its value would be
    // 850, and "85O" ends in a letter, not a zero.
    const struct {
        Args args;
        const char* says;
    } cases[] = {
        {{"--drive", "Q"}, "not 'Q'"},
        {{"--drive", "Q="}, "not 'Q='"},
        {{"--drive", "1=/x"}, "not '1=/x'"},
        {{"-d", "CC=/x"}, "not 'CC=/x'"},
        {{"--drive"}, "option '--drive' needs a value"},
        {{"--dosbox"}, "option '--dosbox' needs a value"},
        {{"--dosbox="}, "--dosbox needs a configuration file"},
        {{"--charset", "ebcdic"}, "unknown character set 'ebcdic'"},
        {{"--codepage", "1252"}, "unknown code page '1252' (437, 737, 775, 850, 852,"},
        {{"--codepage", "85O"}, "unknown code page '85O'"},
        {{"--codepage", "cp"}, "unknown code page 'cp'"},
        {{"--codepage", "-850"}, "unknown code page '-850'"},
        {{"--codepage", "00000000850"}, "unknown code page '00000000850'"},
        {{"--codepage", "0850"}, "unknown code page '0850'"},
        {{"--codepage="}, "unknown code page ''"},
        {{"--codepage"}, "option '--codepage' needs a value"},
        {{"--dosbox-auto=0.73"}, "unknown DOSBox '0.73' for --dosbox-auto (0.74, x or staging)"},
        {{"--dosbox-auto="}, "unknown DOSBox ''"},
        {{"--dosbox-auto", "--dosbox-auto=x"}, "--dosbox-auto given twice"},
        {{"--dosbox-auto", "x"}, "takes no operands, but was given 'x'"},
        {{"--dosbox-kind=dosbox"}, "unknown DOSBox 'dosbox' for --dosbox-kind (0.74, x or staging)"},
        {{"--dosbox-kind"}, "option '--dosbox-kind' needs a value"},
        {{"--dosbox-kind=x", "--dosbox-kind", "x"}, "--dosbox-kind given twice"},
        {{"--dosbox-kind=x", "--dosbox-auto"}, "--dosbox-kind and --dosbox-auto name different DOSBoxes"},
        {{"--help=yes"}, "unknown option '--help=yes'"},
        {{"--quiet=yes"}, "unknown option '--quiet=yes'"},
        {{"--strict=yes"}, "unknown option '--strict=yes'"},
        {{"-x"}, "unknown option '-x'"},
        {{"DOORX"}, "takes no operands, but was given 'DOORX'"},
        {{"--version", "C:\\DOORX"}, "takes no operands"},
        {{"--", "--help"}, "takes no operands, but was given '--help'"},
    };
    for (const auto& c : cases) {
        try {
            parseCommandLine(c.args);
            // Reached only when the parse returned normally. ADD_FAILURE records the row and lets
            // the loop go on, so one run reports every row that was wrongly accepted. An exception
            // of another type is not caught here and ends the whole test as failed.
            ADD_FAILURE() << c.says << ": accepted";
        } catch (const UsageError& error) {
            EXPECT_NE(error.message.find(c.says), std::string::npos) << error.message;
        }
    }
}

TEST(CommandLine, HelpNamesEveryOptionOfItsHostAndTheExitStatuses) {
    // The host's kind of drives is an argument, so the help of both hosts is checked wherever the
    // tests run.
    const std::string posix = usageText(DriveKind::Mapped);
    for (const char* option : {"--drive", "-d,", "--dosbox", "--dosbox-auto[=WHICH]", "--dosbox-kind WHICH",
                               "--charset", "--codepage N", "(437 by default)", "--list-drives", "--quiet", "--help",
                               "--version", "--strict", "Exit status", "2 for", "3 with --strict"}) {
        EXPECT_NE(posix.find(option), std::string::npos) << option;
    }
    const std::string windows = usageText(DriveKind::System);
    for (const char* option :
         {"--drive", "--dosbox", "--dosbox-auto[=WHICH]", "--dosbox-kind WHICH", "--list-drives", "--charset", "key script",
          "--codepage N"}) {
        EXPECT_NE(windows.find(option), std::string::npos) << option;
    }
    // The help wraps this sentence over indented lines, so it is searched for in the folded text;
    // a search in the raw text would depend on where the lines break.
    EXPECT_NE(oneLine(windows).find("by default the system's OEM code page, or 437 when it is none of these"),
              std::string::npos)
        << windows;
    EXPECT_NE(windows.find("the drives are the system's own"), std::string::npos) << windows;
    for (const std::string& text : {posix, windows}) {
        // The numbers come from CodePage itself, so a page added there without being listed in the
        // help fails here, for both hosts.
        for (const int number : CodePage::numbers()) {
            EXPECT_NE(text.find(std::to_string(number)), std::string::npos) << number;
        }
        std::size_t start = 0;
        // Walks the text line by line, with end on each newline. The step sets start first,
        // because the next search begins from it. The length leaves out the newline and must stay
        // below 80, so the longest line allowed has 79 characters.
        for (std::size_t end = text.find('\n'); end != std::string::npos; start = end + 1, end = text.find('\n', start)) {
            EXPECT_LT(end - start, 80u) << text.substr(start, end - start);
        }
    }
    EXPECT_NE(posix.find("~/.dosbox/dosbox-0.74-3.conf"), std::string::npos) << posix;
    EXPECT_NE(windows.find("DOSBox\\dosbox-0.74-3.conf in %LOCALAPPDATA%"), std::string::npos) << windows;
    // Each host's help must name its own configuration path, and the home directory form must not
    // slip into the Windows text.
    EXPECT_EQ(windows.find("~/.dosbox"), std::string::npos) << windows;
    EXPECT_EQ(versionText(), "meridox 2.0\n");
    EXPECT_EQ(usageErrorText("unknown option '-x'"),
              "meridox: unknown option '-x'\nTry 'meridox --help' for more information.\n");
}

}  // namespace
}  // namespace meridox
