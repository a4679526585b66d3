#pragma once
// The DOSBox processes that run with a given configuration file, found in
// /proc: DOSBox reads a mounted folder once and lists a file made there
// later only after RESCAN, so a file written while it runs needs a word.
#include <string>
#include <vector>

namespace meridox {

// The process numbers, in the order the directory lists them, of the
// processes whose program is called dosbox* and one of whose arguments
// names one of these files (an argument relative to the process's own
// current directory, as it took it). procRoot is /proc, or a stand-in.
std::vector<int> dosboxProcessesWith(const std::string& procRoot, const std::vector<std::string>& configs);

// The warning for a written file, when such a process runs; nothing when
// none does.
std::vector<std::string> rescanNotes(const std::string& procRoot, const std::vector<std::string>& configs,
                                     const std::string& dosName);

}  // namespace meridox
