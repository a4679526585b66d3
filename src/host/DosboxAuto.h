#pragma once
// --dosbox-auto: the configuration files that DOSBox reads when it is
// started in the current directory, handed to the drive table before the
// --dosbox files; and, with no drive options at all, a note naming such a
// file and the option that reads it.
#include <optional>
#include <string>
#include <vector>

#include "drivemap/DosboxSearch.h"
#include "drivemap/DriveTable.h"
#include "host/CommandLine.h"

namespace meridox {

// The files the drive table reads, in order. Throws DriveMapError when the
// DOSBox of --dosbox-auto would read none.
std::vector<std::string> dosboxFilesFor(const HostOptions& options, const DosboxFolders& folders,
                                        HostDirectories& host);

// The DOSBox whose reading of the configurations is followed: --dosbox-kind's,
// else --dosbox-auto's (the command line refuses two different ones);
// nullopt leaves it to the first file's header.
std::optional<DosboxKind> dosboxKindFor(const HostOptions& options);

// Whether the options map no drive at all.
bool noDriveOptions(const HostOptions& options);

// The notes (lines ended by a newline) for each configuration file with
// [autoexec] lines that a DOSBox started here reads, each file once, named
// with the first of 0.74, DOSBox-X and Staging that reads it.
std::vector<std::string> dosboxAutoNotes(const DosboxFolders& folders, HostDirectories& host);

}  // namespace meridox
