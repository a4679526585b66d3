#pragma once
// The command line of this host. With no arguments the program runs as it
// always has: one drive C: at the host's root, a UTF-8 terminal. The options
// say what DOS would know by itself: where its drives are, what the
// terminal's character set is, and which code page DOS reads the file in.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/CodePage.h"
#include "console/Cp437.h"
#include "console/ExitStatus.h"
#include "drivemap/DosboxSearch.h"

namespace meridox {

struct HostOptions {
    bool help = false;
    bool version = false;
    // --list-drives: say which drives there are, and run nothing.
    bool listDrives = false;
    // -q, --quiet: nothing said on standard error after the run.
    bool quiet = false;
    // --strict: a completed run whose notes warn ends with kExitWarnings.
    bool strict = false;
    // --drive X=DIR, in the order given (letters upper case).
    std::vector<std::pair<char, std::string>> drives;
    // --dosbox FILE, in the order given.
    std::vector<std::string> dosboxConfigs;
    // --dosbox-auto[=0.74|x|staging]: the files that DOSBox reads when it
    // is started in the current directory, read before the --dosbox ones.
    std::optional<DosboxKind> dosboxAuto;
    // --dosbox-kind 0.74|x|staging: the DOSBox whose dialect the
    // configurations are read in.
    std::optional<DosboxKind> dosboxKind;
    Charset charset = Charset::Utf8;
    // --codepage N: the DOS code page of the answers (nullopt: the host's
    // own, which the entry puts here before the host takes the options).
    std::optional<CodePage> codePage;
};

// Why the command line cannot be used: the text after "meridox: ".
struct UsageError {
    std::string message;
};

// Reads the arguments after the program's name. Checks their form only
// (whether a directory exists is the host's to say). Throws UsageError.
HostOptions parseCommandLine(const std::vector<std::string_view>& args);

// Whose drives the program writes on: directories standing in for DOS
// drives (a POSIX host), or the system's own (Windows).
enum class DriveKind { Mapped, System };

// The text of --help and of --version.
std::string usageText(DriveKind drives = DriveKind::Mapped);
std::string versionText();

// The lines a usage error writes on standard error.
std::string usageErrorText(const std::string& message);

}  // namespace meridox
