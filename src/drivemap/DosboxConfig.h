#pragma once
// A DOSBox configuration as far as it says where the drives are: the lines
// of its [autoexec] section, gathered as DOSBox's configuration reader
// gathers them, then run as the batch program DOSBox's shell runs
// (drivemap/AutoexecShell.h), whose MOUNT and IMGMOUNT lines give drives
// (drivemap/DosboxMount.h).
//
// A line is trimmed; an empty one, or one that starts with '#' or '%', is
// no line. A section header names the section the lines after it go to,
// in any case; a header of a section DOSBox does not know leaves them in
// the section before it, so that [autoexec] goes on past it. Each file
// starts in no section. The forks' readers differ as their dialects say
// (drivemap/AutoexecShell.h): DOSBox-X reads "#DOSBOX-X:" lines, keeps '%'
// lines of [autoexec], and reads nothing after a section it does not know;
// Staging's "autoexec_section = overwrite" in [dosbox] leaves the last
// file's [autoexec] alone.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "drivemap/AutoexecShell.h"
#include "drivemap/DriveTable.h"

namespace meridox {

// A DOSBox configuration file: its name as given, and its text.
struct DosboxFile {
    std::string name;
    std::string text;
};

// The DOSBox that wrote a configuration file, as the header comment each
// writes at the top of its own files says ("# This is the configuration
// file for DOSBox-X ..."); nullopt when the text has no such line.
std::optional<DosboxKind> dosboxKindOfHeader(std::string_view text);

// The [autoexec] lines of the files, in order, each with its origin
// ("FILE:LINE").
std::vector<AutoexecLine> autoexecLines(const std::vector<DosboxFile>& files, const DosboxDialect& dialect = dosbox074());

// The [dos] settings lfn and ver as the files leave them, each with where it
// was set: DOSBox-X's long file names hang on them (a dialect without long
// names reads none).
DosSettings dosSettings(const std::vector<DosboxFile>& files, const DosboxDialect& dialect);

}  // namespace meridox
