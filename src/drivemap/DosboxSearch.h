#pragma once
// The configuration files a DOSBox reads when it is started with no -conf
// in a given directory, as each of the three reads them:
//
// - DOSBox 0.74 (Debian's 0.74-3): ./dosbox.conf; only when there is none,
//   its user file, ~/.dosbox/dosbox-0.74-3.conf (on Windows in the local
//   application data folder, DOSBox\dosbox-0.74-3.conf). One file at most.
// - DOSBox-X: the first there is of ./dosbox-x.conf, ./dosbox.conf, its
//   resource folder's dosbox-x.conf, then in its user folder
//   ($XDG_CONFIG_HOME/dosbox-x when that is absolute, else
//   ~/.config/dosbox-x; on Windows the local application data folder's
//   DOSBox-X) dosbox-x.conf, dosbox.conf and dosbox-x-2026.08.02.conf. One
//   file at most.
// - DOSBox Staging: its primary configuration, dosbox-staging.conf in
//   $XDG_CONFIG_HOME/dosbox (any value that is set, else ~/.config/dosbox;
//   ~/.dosbox when that name is taken by something not a folder; on Windows
//   the local application data folder's DOSBox), and then ./dosbox.conf
//   over it. Both when both are there, and a file once when both names
//   are the same file.
//
// A fork's own program folder, where a portable install keeps its file, is
// not known here and not looked in.
#include <optional>
#include <string>
#include <vector>

#include "drivemap/AutoexecShell.h"
#include "drivemap/DriveTable.h"

namespace meridox {

// What the host knows of the folders DOSBox looks in.
struct DosboxFolders {
    bool windows = false;
    std::string current;                       // the directory DOSBox would be started in
    std::optional<std::string> home;           // $HOME (POSIX)
    std::optional<std::string> xdgConfigHome;  // $XDG_CONFIG_HOME when set and not empty (POSIX)
    std::optional<std::string> xdgDataHome;    // $XDG_DATA_HOME when set and not empty (POSIX)
    std::optional<std::string> localAppData;   // %LOCALAPPDATA% (Windows)
};

struct DosboxSearch {
    std::vector<std::string> lookedAt;  // every name looked at, in order
    std::vector<std::string> read;      // the files DOSBox reads, in the order it reads them
};

// "DOSBox 0.74", "DOSBox-X", "DOSBox Staging".
std::string dosboxKindName(DosboxKind kind);

// The option's value for the kind: "0.74", "x", "staging".
std::string dosboxKindValue(DosboxKind kind);

// Which files the DOSBox reads, each probed through the host.
DosboxSearch searchDosboxConfigs(DosboxKind kind, const DosboxFolders& folders, HostDirectories& host);

}  // namespace meridox
