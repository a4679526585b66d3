// The POSIX file host on this machine's own file system, in a scratch
// directory.
#include "posix/PosixFileHost.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "dos/AsciiCase.h"
#include "dos/AsciiCase.h"
#include "dos/RunError.h"
#include "posix/PosixFileSystem.h"
#include "support/ScratchDir.h"

namespace meridox {
namespace {

using test::dosNameOf;
using test::ScratchDir;

// These 24 bytes are the new content in every test; several old files are longer or hold other
// text, so a partial or skipped write shows in the comparison.
constexpr std::string_view kBytes = "@ECHO OFF\r\nD:\r\nCD\\WC30\r\n";

// GoogleTest builds a new fixture for each test, so each starts with its own scratch directory.
// The tests compare the directory's whole listing, so a leftover temporary file or a second
// spelling of a name fails them too.
class PosixFileHostTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test works from an empty path.
    void SetUp() override { ASSERT_FALSE(dir.path().empty()); }

    // The DOS name of a file below the scratch directory ("SUB\\X.BAT").
    std::string dosName(const std::string& below) const { return dosNameOf(dir.path()) + "\\" + below; }

    // The error number writing the DOS name raises, or 0.
    static int writeError(const std::string& name, std::string_view bytes = kBytes) {
        // Both objects are made anew for each call, so a later write sees the directory as it is
        // then and nothing remembered from an earlier one.
        PosixFileSystem fileSystem;
        PosixFileHost files(fileSystem);
        try {
            // Resolving and replacing share one try block, so the number returned may come from
            // either step; an exception of another type is not caught and fails the test.
            files.replace(files.resolve(name), bytes);
            return 0;
        } catch (const RunError& error) {
            return error.number();
        }
    }

    ScratchDir dir;
};

TEST_F(PosixFileHostTest, NewFileGetsTheUpperCaseNameAndTheModeTheUmaskGives) {
    // With mask 027 a file created with 0666 ends up 0640. The mask belongs to the whole process,
    // so it is put back before the first ASSERT, which could leave the test early.
    const mode_t old = ::umask(027);
    const int error = writeError(dosName("doorx.bat"));
    ::umask(old);
    ASSERT_EQ(error, 0);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"DOORX.BAT"});
    EXPECT_EQ(ScratchDir::read(dir / "DOORX.BAT"), kBytes);
    EXPECT_EQ(ScratchDir::mode(dir / "DOORX.BAT"), 0640u);
}

TEST_F(PosixFileHostTest, ExistingLongerFileIsReplacedExactlyAndKeepsItsMode) {
    // The old text begins with the very bytes to be written: overwriting in place without
    // truncating would leave all 54 bytes as they were.
    const std::string old = std::string(kBytes) + "QX QX.CFG\r\nD:\r\nCD\\WC30\r\nCAT\r\n\x1A";
    // 0604 differs from the 0644 that a new file gets under the common mask 022, so a mode that
    // was not carried over shows.
    ScratchDir::write(dir / "DOORX.BAT", old, 0604);
    ASSERT_EQ(writeError(dosName("DOORX.BAT")), 0);
    EXPECT_EQ(ScratchDir::read(dir / "DOORX.BAT"), kBytes);
    EXPECT_EQ(ScratchDir::mode(dir / "DOORX.BAT"), 0604u);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"DOORX.BAT"});
}

// Root replacing another user's file: owner, group and mode stay the old
// file's, the set-group-id bit included (a change of owner may clear it).
TEST_F(PosixFileHostTest, ExistingFileOfAnotherUserKeepsOwnerGroupAndMode) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
    // Owner and group have different numbers, so swapping them would be noticed.
    constexpr uid_t kOwner = 65534;
    constexpr gid_t kGroup = 65533;
    ScratchDir::write(dir / "DOORX.BAT", "old\r\n", 0664);
    ASSERT_EQ(::chown((dir / "DOORX.BAT").c_str(), kOwner, kGroup), 0);
    // The mode is set after the owner because chown may drop the set-group-id bit.
    ASSERT_EQ(::chmod((dir / "DOORX.BAT").c_str(), 02664), 0);
    ASSERT_EQ(writeError(dosName("DOORX.BAT")), 0);
    struct stat info {};
    ASSERT_EQ(::stat((dir / "DOORX.BAT").c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, kOwner);
    EXPECT_EQ(info.st_gid, kGroup);
    // The mask 07777 cuts off the file type but keeps the set-user-id, set-group-id and sticky
    // bits.
    EXPECT_EQ(info.st_mode & 07777, 02664u);
    EXPECT_EQ(ScratchDir::read(dir / "DOORX.BAT"), kBytes);
}

// Not root, over a file of another user that anyone may write: the owner
// cannot be given, so the new file is the writer's, with the old mode.
TEST_F(PosixFileHostTest, FileOfAnotherUserReplacedByAnOrdinaryUserKeepsItsMode) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to become another user and to make the other user's file";
    // The child needs write permission on the directory itself to put a new file in the old one's
    // place.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
    ScratchDir::write(dir / "DOORX.BAT", "old\r\n", 0666);
    ASSERT_EQ(::chown((dir / "DOORX.BAT").c_str(), 65533, 65533), 0);
    const std::string name = dosName("DOORX.BAT");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first: once the user id is no longer root's, setgid would be refused.
        // _exit ends the child without running destructors or the rest of the test program, which
        // belong to the parent.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
        ::_exit(writeError(name) == 0 ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "3: could not become another user; 4: the write failed";
    struct stat info {};
    ASSERT_EQ(::stat((dir / "DOORX.BAT").c_str(), &info), 0);
    // The old file belonged to 65533, so owner 65534 shows that a new file took its place; writing
    // into the old one would have kept its owner.
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_mode & 07777, 0666u);
    EXPECT_EQ(ScratchDir::read(dir / "DOORX.BAT"), kBytes);
}

// What a name resolves to: its full DOS name and the host path it lands on.
TEST_F(PosixFileHostTest, ResolvedNameCarriesTheFullDosNameAndTheHostPath) {
    ASSERT_EQ(::mkdir((dir / "wc").c_str(), 0755), 0);
    PosixFileSystem fileSystem;
    PosixFileHost files(fileSystem);
    const HostFile file = files.resolve(dosName("WC\\doorx.bat"));
    EXPECT_EQ(file.dosName, "C:" + upperAscii(dosName("WC\\DOORX.BAT")));
    // The existing folder keeps its spelling on disk, while the file, which does not exist yet,
    // gets the upper-case name.
    EXPECT_EQ(file.path, dir / "wc/DOORX.BAT");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"wc"}) << "nothing is written by resolving";
}

TEST_F(PosixFileHostTest, ExistingFileDifferingOnlyInCaseIsReplacedNotTwinned) {
    ScratchDir::write(dir / "DoorX.bat", "old");
    ASSERT_EQ(writeError(dosName("DOORX.BAT")), 0);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"DoorX.bat"});
    EXPECT_EQ(ScratchDir::read(dir / "DoorX.bat"), kBytes);
}

// Folders that differ only in case are the ones DOSBox names so, in the
// order the system lists them: the first is DOORS, whatever its spelling,
// the next DOORS~1.
TEST_F(PosixFileHostTest, DirectoryIsFoundCaseInsensitivelyAndCaseTwinsAsDosboxNamesThem) {
    ASSERT_EQ(::mkdir((dir / "doors").c_str(), 0755), 0);
    ASSERT_EQ(writeError(dosName("DOORS\\QX.BAT")), 0);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"doors"});
    EXPECT_EQ(ScratchDir::entries(dir / "doors"), std::vector<std::string>{"QX.BAT"});

    ASSERT_EQ(::mkdir((dir / "DOORS").c_str(), 0755), 0);
    // The system decides which twin comes first, so the order is read here and not assumed. The
    // iterator leaves out . and .., hence two entries.
    std::vector<std::string> order;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) order.push_back(entry.path().filename().string());
    ASSERT_EQ(order.size(), 2u);
    ASSERT_EQ(writeError(dosName("Doors/QX2.BAT")), 0);
    ASSERT_EQ(writeError(dosName("DOORS~1\\QX3.BAT")), 0);
    EXPECT_EQ(ScratchDir::entries(dir / order[1]), std::vector<std::string>{"QX3.BAT"});
    std::vector<std::string> first = ScratchDir::entries(dir / order[0]);
    std::erase(first, std::string("QX.BAT"));
    EXPECT_EQ(first, std::vector<std::string>{"QX2.BAT"});
}

TEST_F(PosixFileHostTest, MissingDirectoryIsPathNotFound) {
    EXPECT_EQ(writeError(dosName("NOSUCH\\X.BAT")), kPathNotFound);
    ScratchDir::write(dir / "FILE", "x");
    EXPECT_EQ(writeError(dosName("FILE\\X.BAT")), kPathNotFound);  // a file where a directory is named
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"FILE"});
}

TEST_F(PosixFileHostTest, ReadOnlyFileIsRefusedEvenForRootAndStaysUnchanged) {
    // Whoever runs this (root here), no write permission bit means read-only.
    ScratchDir::write(dir / "RO.BAT", "keep me", 0444);
    // The kernel lets root write despite mode 0444, so trying to open the file is not enough: the
    // refusal has to come from the mode bits.
    EXPECT_EQ(writeError(dosName("RO.BAT")), kPathFileAccessError);
    EXPECT_EQ(ScratchDir::read(dir / "RO.BAT"), "keep me");
    EXPECT_EQ(ScratchDir::mode(dir / "RO.BAT"), 0444u);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"RO.BAT"});
}

TEST_F(PosixFileHostTest, DirectoryOrOtherNonFileOfThatNameIsRefused) {
    ASSERT_EQ(::mkdir((dir / "X.BAT").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((dir / "y.bat").c_str(), 0755), 0);
    // Opening a FIFO for writing blocks until a reader comes, so the file type has to be known
    // before any such open or this test would hang.
    ASSERT_EQ(::mkfifo((dir / "P.BAT").c_str(), 0644), 0);
    EXPECT_EQ(writeError(dosName("X.BAT")), kPathFileAccessError);
    EXPECT_EQ(writeError(dosName("Y.BAT")), kPathFileAccessError);
    EXPECT_EQ(writeError(dosName("P.BAT")), kPathFileAccessError);
    EXPECT_EQ(writeError("\\."), kPathFileAccessError);  // the root directory itself
    EXPECT_EQ(ScratchDir::entries(dir / "X.BAT"), std::vector<std::string>{});
    // The extra parentheses keep the macro from taking the commas inside the braces as separators
    // between its arguments.
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"P.BAT", "X.BAT", "y.bat"}));
}

TEST_F(PosixFileHostTest, FileLockedByAnotherProgramIsPermissionDenied) {
    const std::string file = dir / "L.BAT";
    ScratchDir::write(file, "locked");
    {
        const int other = ::open(file.c_str(), O_RDONLY);
        ASSERT_GE(other, 0);
        // An flock lock belongs to the open file, not the process, so this second descriptor can
        // stand for another program. Even a shared lock has to stop the write.
        ASSERT_EQ(::flock(other, LOCK_SH), 0);
        EXPECT_EQ(writeError(dosName("L.BAT")), kPermissionDenied);
        ::close(other);
    }
    {
        const int other = ::open(file.c_str(), O_RDWR);
        ASSERT_GE(other, 0);
        // A record lock belongs to the process: a plain F_SETLK attempt by the host in this same
        // process would succeed and miss it. Only byte 2 is locked, so a check of the first byte
        // alone would miss it as well. A write lock needs the descriptor open for writing, hence
        // O_RDWR.
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = 2;
        lock.l_len = 1;
        ASSERT_EQ(::fcntl(other, F_SETLK, &lock), 0);
        EXPECT_EQ(writeError(dosName("L.BAT")), kPermissionDenied);
        ::close(other);
    }
    EXPECT_EQ(ScratchDir::read(file), "locked");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"L.BAT"});
    EXPECT_EQ(writeError(dosName("L.BAT")), 0);  // once the locks are gone
    EXPECT_EQ(ScratchDir::read(file), kBytes);
}

TEST_F(PosixFileHostTest, SymbolicLinkIsWrittenThroughAndStaysALink) {
    ScratchDir::write(dir / "target.txt", "old", 0600);
    // The relative target is looked up from the link's own directory, not from the current one.
    ASSERT_EQ(::symlink("target.txt", (dir / "LINK.BAT").c_str()), 0);
    ASSERT_EQ(::symlink("nowhere.txt", (dir / "DANGLE.BAT").c_str()), 0);
    ASSERT_EQ(writeError(dosName("LINK.BAT")), 0);
    EXPECT_EQ(ScratchDir::read(dir / "target.txt"), kBytes);
    EXPECT_EQ(ScratchDir::mode(dir / "target.txt"), 0600u);
    struct stat info {};
    // lstat describes the link itself; stat would follow it and report a regular file in either
    // case.
    ASSERT_EQ(::lstat((dir / "LINK.BAT").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(writeError(dosName("DANGLE.BAT")), kPathFileAccessError);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"DANGLE.BAT", "LINK.BAT", "target.txt"}));
}

TEST_F(PosixFileHostTest, RelativeNameLandsInTheCurrentDirectory) {
    ASSERT_EQ(::mkdir((dir / "sub").c_str(), 0755), 0);
    std::string home(4096, '\0');
    ASSERT_NE(::getcwd(home.data(), home.size()), nullptr);
    // The current directory is shared by the whole process, so both results are only stored until
    // it is restored; an ASSERT in between could leave later tests in the scratch directory.
    ASSERT_EQ(::chdir((dir / "sub").c_str()), 0);
    const int plain = writeError("doorx.bat");
    // A drive letter without a backslash after it still means a relative name, so .. leads from
    // sub to the scratch directory.
    const int above = writeError("C:..\\up.bat");
    ASSERT_EQ(::chdir(home.c_str()), 0);
    EXPECT_EQ(plain, 0);
    EXPECT_EQ(above, 0);
    EXPECT_EQ(ScratchDir::entries(dir / "sub"), std::vector<std::string>{"DOORX.BAT"});
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"UP.BAT", "sub"}));
}

TEST_F(PosixFileHostTest, NameCheckFailsBeforeAnythingIsTouched) {
    // Nine characters before the dot are one more than a DOS name allows.
    EXPECT_EQ(writeError(dosName("ABCDEFGHI.BAT")), kBadFileName);
    EXPECT_EQ(writeError("D:" + dosName("X.BAT")), kDeviceUnavailable);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{});
}

}  // namespace
}  // namespace meridox
