/*
 * Builds a process tree in a scratch directory and checks which of its processes count as a DOSBox
 * using a given configuration file. Each entry pairs an argument list with a working directory,
 * since a relative argument names a file only together with that directory. The finder gets the
 * tree's root as a parameter, so the processes running on the host play no part. The warning text
 * is then checked against the same kind of tree, before and after a matching process appears.
 */
#include "posix/DosboxProcesses.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/ScratchDir.h"

namespace meridox {
namespace {

namespace fs = std::filesystem;

// A stand-in for /proc: a directory per process with its cmdline (NULs
// between the arguments) and its cwd link.
struct Processes {
    // Must stay the first member: the initializers of the paths below use it, and members are
    // initialized in order of declaration.
    test::ScratchDir dir;
    std::string proc = dir / "proc";
    std::string board = dir / "board";
    std::string config = dir / "board/dosbox.conf";
    Processes() {
        fs::create_directories(proc);
        fs::create_directories(board);
        test::ScratchDir::write(config, "[autoexec]\n");
        test::ScratchDir::write(dir / "other.conf", "[autoexec]\n");
    }
    void process(const std::string& pid, const std::string& cmdline, const std::string& cwd) const {
        fs::create_directories(proc + "/" + pid);
        test::ScratchDir::write(proc + "/" + pid + "/cmdline", cmdline);
        if (!cwd.empty()) fs::create_symlink(cwd, proc + "/" + pid + "/cwd");
    }
};

TEST(DosboxProcesses, ADosboxWhoseArgumentsNameTheConfiguration) {
    Processes p;
    p.process("100", std::string("dosbox\0-conf\0dosbox.conf\0", 26), p.board);          // relative to its cwd
    // The length is passed because a plain C string would end at the first NUL. Here it is 15 + 1
    // for the program and 5 + 1 for the option, 22 bytes.
    p.process("200", std::string("/usr/bin/dosbox\0-conf\0", 22) + p.config + '\0', "/");  // absolute
    p.process("300", std::string("vim\0dosbox.conf\0", 16), p.board);                      // not DOSBox
    p.process("400", std::string("dosbox\0-conf\0other.conf\0", 24), p.dir.path());       // another file
    p.process("500", std::string("dosbox\0-conf\0dosbox.conf\0", 26), p.dir.path());      // no such file there
    p.process("self", std::string("dosbox\0dosbox.conf\0", 19), p.board);                 // no process number
    std::vector<int> found = dosboxProcessesWith(p.proc, {p.config});
    // Directory entries come in no fixed order, so the numbers are sorted before the comparison.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<int>{100, 200}));
    EXPECT_TRUE(dosboxProcessesWith(p.proc, {}).empty());
    // A process directory that does not exist gives an empty result, not an exception.
    EXPECT_TRUE(dosboxProcessesWith(p.dir / "none", {p.config}).empty());
}

TEST(DosboxProcesses, TheWarningNamesTheFileAndTheProcess) {
    Processes p;
    EXPECT_TRUE(rescanNotes(p.proc, {p.config}, "C:\\WC\\DOORX.BAT").empty()) << "no DOSBox runs";
    p.process("100", std::string("dosbox\0-conf\0dosbox.conf\0", 26), p.board);
    EXPECT_EQ(rescanNotes(p.proc, {p.config}, "C:\\WC\\DOORX.BAT"),
              (std::vector<std::string>{"meridox: warning: DOSBox runs with this configuration (process 100): its DIR "
                                        "lists DOORX.BAT only after RESCAN is typed there\n"}));
    EXPECT_TRUE(rescanNotes(p.proc, {}, "C:\\WC\\DOORX.BAT").empty()) << "no configuration given";
}

}  // namespace
}  // namespace meridox
