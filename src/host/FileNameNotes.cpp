/*
 * Checks the name of a file that was written against three things that keep DOS or DOSBox from
 * running it, and appends a warning for each one found. fileNameNotes takes the base name, the
 * host's name and the full DOS name out of the run's record and hands them to one helper per
 * check. The helpers are independent, so one file can draw several warnings, and the shell decides
 * which length limits apply.
 */
#include "host/FileNameNotes.h"

#include <array>
#include <string_view>

#include "dos/AsciiCase.h"
#include "drivemap/DosboxNames.h"

namespace meridox {
namespace {

// The names DOS keeps for its devices, with any extension.
constexpr std::array<std::string_view, 12> kDevices{"CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2",
                                                     "COM3", "COM4", "LPT1", "LPT2", "LPT3", "CLOCK$"};

// The longest full name and directory (drive included) of a batch file
// DOSBox 0.74 runs; MS-DOS holds 64 bytes of directory after the drive.
constexpr std::size_t kDosboxFullName = 79;
constexpr std::size_t kDosboxDirectory = 72;
// The 2 is the drive's letter and colon, counted because the directory is measured with its drive;
// the message takes it off again and speaks of 64.
constexpr std::size_t kMsDosDirectory = 2 + 64;

void deviceNote(std::vector<std::string>& out, const std::string& name, const NoteText& dos) {
    // Cuts at the first dot, so "nul.bat" and "NUL.X.BAT" both give "NUL"; without a dot the whole
    // name is compared.
    const std::string device = upperAscii(name.substr(0, name.find('.')));
    for (const std::string_view known : kDevices) {
        if (device != known) continue;
        std::string text = dos(name) + " has the name of the DOS device " + device + ": DOS takes " + device + " and " +
                           dos(name) + " for the device and never runs the file";
        if (device == "NUL") text += " (CALL " + dos(name) + " leaves DOSBox waiting without end)";
        out.push_back(warningLine(text));
        return;
    }
}

void blankNote(std::vector<std::string>& out, const std::string& name, const std::string& hostName, DosShell shell,
               const NoteText& dos) {
    if (name.find(' ') == std::string::npos) return;
    std::string text = dos(name) + " has a blank, which no DOS name holds: a board cannot run it by that name";
    if (shell == DosShell::Dosbox) {
        // The alias is worked out from the name on the host, not the DOS name, and is left out
        // when there is none.
        if (const auto alias = dosboxShortName(hostName, 1)) text += "; DOSBox shows it as " + *alias;
    }
    out.push_back(warningLine(text));
}

void lengthNote(std::vector<std::string>& out, const std::string& full, DosShell shell, const NoteText& dos) {
    const std::size_t dir = dosDirectoryOf(full).size();
    const std::string size = " has " + std::to_string(full.size()) + " bytes, its directory " + std::to_string(dir);
    // Both limits are inclusive: 79 bytes in all with a directory of 72 passes, 80 or 73 warns.
    // Under MS-DOS only the directory counts, from 67 bytes on.
    if (shell == DosShell::Dosbox && (full.size() > kDosboxFullName || dir > kDosboxDirectory)) {
        out.push_back(warningLine(dos(full) + size + ": DOSBox runs no batch file of more than " +
                                  std::to_string(kDosboxFullName) + " bytes or in a directory of more than " +
                                  std::to_string(kDosboxDirectory)));
    } else if (shell == DosShell::MsDos && dir > kMsDosDirectory) {
        out.push_back(warningLine(dos(full) + size + ": a DOS directory holds " + std::to_string(kMsDosDirectory - 2) +
                                  " bytes after its drive, so DOS cannot reach the file"));
    }
}

}  // namespace

void fileNameNotes(std::vector<std::string>& out, const NoteContext& run) {
    if (!run.file.written) return;
    const std::string name = dosBaseName(run.file.dosName);
    const std::size_t slash = run.file.path.find_last_of("/\\");
    const std::string hostName = slash == std::string::npos ? run.file.path : run.file.path.substr(slash + 1);
    deviceNote(out, name, run.dos);
    blankNote(out, name, hostName, run.shell, run.dos);
    lengthNote(out, run.file.dosName, run.shell, run.dos);
}

}  // namespace meridox
