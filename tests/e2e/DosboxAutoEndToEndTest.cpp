// The real program finding the configuration DOSBox would read when started
// in the current directory: --dosbox-auto reads it, and with no drive
// option at all the notes after a run name it and the option.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/FileBytes.h"
#include "support/PtySession.h"
#include "support/RunDirectory.h"
#include "support/TypedRun.h"

namespace meridox {
namespace {

namespace fs = std::filesystem;
using test::PtySession;

class DosboxAutoEndToEnd : public ::testing::Test {
protected:
    DosboxAutoEndToEnd() {
        fs::create_directories(home());
        fs::create_directories(c());
    }
    std::string here() const { return fs::canonical(dir.path()).string(); }
    std::string home() const { return dir.beside("home"); }
    std::string c() const { return fs::canonical(dir.beside("")).string() + "/dos-c"; }

    test::PtyOptions options(std::vector<std::string> args) const {
        test::PtyOptions o;
        o.workdir = dir.path();
        o.stdoutPath = dir.beside("stdout");
        o.stderrPath = dir.beside("stderr");
        o.args = std::move(args);
        // A home of the test's own, so that no real user file is found.
        o.environment = {"HOME=" + home(), "XDG_CONFIG_HOME", "XDG_DATA_HOME"};
        return o;
    }
    std::string listed(std::vector<std::string> args, int status) const {
        PtySession list(MERIDOX_BINARY, options(std::move(args)));
        EXPECT_EQ(list.waitExit(), status);
        return test::readBytes(dir.beside("stdout")) + test::readBytes(dir.beside("stderr"));
    }

    test::RunDirectory dir{"dosbox-auto"};
};

TEST_F(DosboxAutoEndToEnd, TheFilesEachDosboxReadsHereGiveTheDrives) {
    const std::string local = here() + "/dosbox.conf";
    std::ofstream(local) << "[autoexec]\nmount c " << c() << "\n";
    EXPECT_NE(listed({"--dosbox-auto", "--list-drives"}, 0).find("C: " + c() + "  (" + local + ":2)\n"),
              std::string::npos);

    // The local file goes over Staging's primary one, which mounts D: first.
    fs::create_directories(home() + "/.config/dosbox");
    std::ofstream(home() + "/.config/dosbox/dosbox-staging.conf") << "[autoexec]\nmount d " << c() << "\n";
    const std::string staging = listed({"--dosbox-auto=staging", "--list-drives"}, 0);
    EXPECT_NE(staging.find("C: " + c() + "  (" + local + ":2)\n"), std::string::npos) << staging;
    EXPECT_NE(staging.find("D: " + c() + "  (" + home() + "/.config/dosbox/dosbox-staging.conf:2)\n"),
              std::string::npos)
        << staging;

    // Without the local file, 0.74 reads its user file; DOSBox-X has none.
    fs::remove(local);
    fs::create_directories(home() + "/.dosbox");
    std::ofstream(home() + "/.dosbox/dosbox-0.74-3.conf") << "[autoexec]\nmount e " << c() << "\n";
    EXPECT_NE(listed({"--dosbox-auto", "--list-drives"}, 0).find("E: " + c() + "  (" + home() +
                                                                "/.dosbox/dosbox-0.74-3.conf:2)\n"),
              std::string::npos);
    const std::string none = listed({"--dosbox-auto=x", "--list-drives"}, 2);
    EXPECT_NE(none.find("meridox: --dosbox-auto=x: DOSBox-X started in " + here() +
                        " reads no configuration file (it looks for " + here() + "/dosbox-x.conf, " + here() +
                        "/dosbox.conf, "),
              std::string::npos)
        << none;
}

TEST_F(DosboxAutoEndToEnd, WithNoDriveOptionTheNotesNameTheLocalFile) {
    std::ofstream(here() + "/dosbox.conf") << "[autoexec]\nmount c " << c() << "\n";
    test::TypedRun a;
    a.batchName = "doorx";
    std::string why;
    ASSERT_EQ(test::typeAWholeRun(MERIDOX_BINARY, options({}), a, &why), 0) << why;
    const std::string said = test::readBytes(dir.beside("stderr"));
    EXPECT_NE(said.find("meridox: note: no drive was mapped, but DOSBox 0.74 started here reads " + here() +
                        "/dosbox.conf: meridox --dosbox-auto reads the drives it mounts\n"),
              std::string::npos)
        << said;
}

}  // namespace
}  // namespace meridox
