// Every step of the file layer failing with the host errors it can meet, as
// this host reports them: the error number raised, the old file left exactly
// as it was and no temporary file left behind.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "dos/DosFileName.h"
#include "dos/PathParts.h"
#include "dos/RunError.h"
#include "posix/PosixFileHost.h"
#include "posix/PosixFileSystem.h"
#include "support/FaultyFileSystem.h"
#include "support/ScratchDir.h"

namespace meridox {
namespace {

using test::FaultyFileSystem;
using test::ScratchDir;

// Longer than kNew, so a new file written over the old bytes would leave a tail that the
// comparisons notice.
constexpr std::string_view kOld = "@ECHO OFF\r\nOLD CONTENT THAT IS LONGER THAN THE NEW\r\n";
constexpr std::string_view kNew = "@ECHO OFF\r\nD:\r\n";
// Checked again after each fault over an existing file, so a failed replace may not alter the
// permissions either.
constexpr mode_t kOldMode = 0640;

// Whether X.BAT is there before the write. Some steps are tried with one scene only; Both runs the
// fault once each way.
enum class Scene { Existing, New, Both };

struct Fault {
    FileStep step;
    // An errno value, turned into a FileFault by posixFault(). For Write, 0 is the case of a write
    // that reports no error and takes nothing.
    int error;
    // Which call of the step fails, counted from 1, for steps that run several times during one
    // replace.
    int nth;
    // The DOS error number the caller must see.
    int number;
    Scene scene;
};

const char* stepName(FileStep step) {
    switch (step) {
        case FileStep::Look: return "look";
        case FileStep::List: return "list";
        case FileStep::Lock: return "lock";
        case FileStep::Create: return "create";
        case FileStep::Write: return "write";
        case FileStep::Flush: return "flush";
        case FileStep::Keep: return "keep";
        case FileStep::Close: return "close";
        case FileStep::Replace: return "replace";
        case FileStep::Remove: return "remove";
    }
    // Reached only by a value outside the cases above. With no default label, compilers that check
    // switches over enums can warn when a new step has no name here.
    return "?";
}

// Each row is one step failing once. The same host error can give different numbers at different
// steps: ENOSPC while creating or replacing is kTooManyFiles, but while writing, flushing or
// closing it is kDiskFull.
const Fault kFaults[] = {
    {FileStep::Look, EIO, 1, kDeviceIoError, Scene::Both},
    {FileStep::Look, ENOTDIR, 1, kPathNotFound, Scene::Both},
    {FileStep::Look, EACCES, 1, kPathFileAccessError, Scene::Both},
    {FileStep::Look, ELOOP, 1, kPathFileAccessError, Scene::Both},
    {FileStep::Look, EROFS, 5, kPermissionDenied, Scene::Existing},  // the access test of the old file
    {FileStep::List, EIO, 1, kDeviceIoError, Scene::New},
    {FileStep::List, EMFILE, 1, kTooManyFiles, Scene::New},
    {FileStep::List, EACCES, 1, kPathFileAccessError, Scene::New},
    {FileStep::Lock, EMFILE, 1, kTooManyFiles, Scene::Existing},
    {FileStep::Lock, EIO, 1, kDeviceIoError, Scene::Existing},
    {FileStep::Lock, EWOULDBLOCK, 1, kPermissionDenied, Scene::Existing},
    {FileStep::Create, EACCES, 1, kPathFileAccessError, Scene::Both},
    {FileStep::Create, EPERM, 1, kPathFileAccessError, Scene::Both},
    {FileStep::Create, EROFS, 1, kPermissionDenied, Scene::Both},
    {FileStep::Create, EMFILE, 1, kTooManyFiles, Scene::Both},
    {FileStep::Create, ENFILE, 1, kTooManyFiles, Scene::Both},
    {FileStep::Create, ENOSPC, 1, kTooManyFiles, Scene::Both},
    {FileStep::Create, EDQUOT, 1, kTooManyFiles, Scene::Both},
    {FileStep::Create, EIO, 1, kDeviceIoError, Scene::Both},
    {FileStep::Create, ENXIO, 1, kDeviceUnavailable, Scene::Both},
    {FileStep::Create, ENODEV, 1, kDeviceUnavailable, Scene::Both},
    {FileStep::Create, ENOENT, 1, kPathNotFound, Scene::Both},
    {FileStep::Create, ENAMETOOLONG, 1, kPathFileAccessError, Scene::Both},
    {FileStep::Write, ENOSPC, 1, kDiskFull, Scene::Both},
    {FileStep::Write, EDQUOT, 1, kDiskFull, Scene::Both},
    {FileStep::Write, 0, 1, kDiskFull, Scene::Both},  // a write that takes no byte
    {FileStep::Write, EIO, 1, kDeviceIoError, Scene::Both},
    {FileStep::Write, EFBIG, 1, kPathFileAccessError, Scene::Both},
    {FileStep::Flush, EIO, 1, kDeviceIoError, Scene::Both},
    {FileStep::Flush, ENOSPC, 1, kDiskFull, Scene::Both},
    {FileStep::Flush, EDQUOT, 1, kDiskFull, Scene::Both},
    {FileStep::Flush, EROFS, 1, kPermissionDenied, Scene::Both},
    {FileStep::Flush, EINVAL, 1, kPathFileAccessError, Scene::Both},
    {FileStep::Keep, EPERM, 1, kPathFileAccessError, Scene::Existing},
    {FileStep::Keep, EROFS, 1, kPermissionDenied, Scene::Existing},
    {FileStep::Keep, EIO, 1, kDeviceIoError, Scene::Existing},
    {FileStep::Close, EIO, 1, kDeviceIoError, Scene::Both},
    {FileStep::Close, ENOSPC, 1, kDiskFull, Scene::Both},
    {FileStep::Close, EDQUOT, 1, kDiskFull, Scene::Both},
    {FileStep::Close, EINTR, 1, kPathFileAccessError, Scene::Both},
    {FileStep::Replace, EACCES, 1, kPathFileAccessError, Scene::Both},
    {FileStep::Replace, EPERM, 1, kPathFileAccessError, Scene::Both},
    {FileStep::Replace, EROFS, 1, kPermissionDenied, Scene::Both},
    {FileStep::Replace, EIO, 1, kDeviceIoError, Scene::Both},
    {FileStep::Replace, ENOSPC, 1, kTooManyFiles, Scene::Both},
    {FileStep::Replace, EDQUOT, 1, kTooManyFiles, Scene::Both},
    {FileStep::Replace, EBUSY, 1, kPathFileAccessError, Scene::Both},
    {FileStep::Replace, ENOENT, 1, kPathNotFound, Scene::Both},
};

class FileReplaceFaultTest : public ::testing::Test {
protected:
    ScratchDir dir;
    PosixFileSystem real;

    DosFileName nameIn(const std::string& file) const {
        DosFileName name;
        name.parts = pathParts(dir.path(), "/");
        // Counted before the file is added, so the scratch directory's parts are marked as host
        // parts and only the file name is left as a DOS part.
        name.hostParts = name.parts.size();
        name.parts.push_back(file);
        return name;
    }

    // The error number writing X.BAT raises on this file system, or 0.
    int writeError(FileSystem& files) const {
        // A new host is built for each call over the file system passed in, so a test chooses the
        // failure just by choosing that file system.
        PosixFileHost host(files);
        try {
            host.replace(HostFile{"X.BAT", host.hostPath(nameIn("X.BAT"))}, kNew);
            return 0;
        } catch (const RunError& error) {
            return error.number();
        }
    }

    // Runs one fault against an empty directory or one holding the old X.BAT, and checks the
    // number raised and then the disk. It relies on the directory being empty at the start and
    // leaves it so when the checks hold: the old file is removed at the end, and a new one must
    // not have appeared.
    void runFault(const Fault& fault, bool existing) {
        const std::string file = dir / "X.BAT";
        if (existing) ScratchDir::write(file, std::string(kOld), kOldMode);
        FaultyFileSystem files(real, fault.step, posixFault(fault.error), fault.nth);
        const std::string what = std::string(stepName(fault.step)) + " " + std::strerror(fault.error) +
                                 (existing ? " over an existing file" : " for a new file");
        EXPECT_EQ(writeError(files), fault.number) << what;
        // Tells a fault that gave the wrong number from one that never happened because the step
        // ran fewer than nth times.
        EXPECT_GE(files.calls(fault.step), fault.nth) << what << ": the step was not reached";
        if (existing) {
            // The whole directory is compared, so a temporary file left under any name would show.
            EXPECT_EQ(dir.entries(), std::vector<std::string>{"X.BAT"}) << what;
            EXPECT_EQ(ScratchDir::read(file), kOld) << what;
            EXPECT_EQ(ScratchDir::mode(file), kOldMode) << what;
            ::unlink(file.c_str());
        } else {
            EXPECT_EQ(dir.entries(), std::vector<std::string>{}) << what;
        }
    }
};

TEST_F(FileReplaceFaultTest, EveryStepFailingLeavesTheOldFileAndNoTemporary) {
    ASSERT_FALSE(dir.path().empty());
    for (const auto& fault : kFaults) {
        // Two separate tests and no else, because Scene::Both has to pass through both of them.
        if (fault.scene != Scene::New) runFault(fault, true);
        if (fault.scene != Scene::Existing) runFault(fault, false);
    }
}

TEST_F(FileReplaceFaultTest, DiskFullAfterPartOfTheBytesKeepsTheOldFile) {
    ScratchDir::write(dir / "X.BAT", std::string(kOld), kOldMode);
    FaultyFileSystem files(real, FileStep::Write, FileFault::NoSpace);
    // The first write takes 5 of the 15 bytes of kNew without an error, and the second, for the
    // remaining 10, finds the disk full. That makes the two calls expected below.
    files.takeBeforeFailing(5);
    EXPECT_EQ(writeError(files), kDiskFull);
    EXPECT_EQ(files.calls(FileStep::Write), 2);
    EXPECT_EQ(ScratchDir::read(dir / "X.BAT"), kOld);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"X.BAT"});
}

TEST_F(FileReplaceFaultTest, ShortWritesAreContinuedUntilEveryByteIsWritten) {
    // A file system that works but takes at most 3 bytes per call, reporting the smaller count
    // through written. The caller must go on from that count: 15 bytes of kNew take exactly 5
    // calls, and treating a short write as complete would leave "@EC" in the file.
    struct ThreeBytesAtATime : PosixFileSystem {
        int calls = 0;
        FileFault write(Handle file, const char* data, std::size_t size, std::size_t& written) override {
            ++calls;
            return PosixFileSystem::write(file, data, std::min<std::size_t>(size, 3), written);
        }
    } files;
    EXPECT_EQ(writeError(files), 0);
    EXPECT_EQ(files.calls, 5);
    EXPECT_EQ(ScratchDir::read(dir / "X.BAT"), kNew);
}

TEST_F(FileReplaceFaultTest, TemporaryNameTakenByAnotherFileIsTriedAgain) {
    // The first create reports that the name exists, although nothing is there. The write must
    // answer with a second attempt, not an error, hence two calls.
    FaultyFileSystem files(real, FileStep::Create, FileFault::Exists);
    EXPECT_EQ(writeError(files), 0);
    EXPECT_EQ(files.calls(FileStep::Create), 2);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"X.BAT"});
    EXPECT_EQ(ScratchDir::read(dir / "X.BAT"), kNew);
}

TEST_F(FileReplaceFaultTest, FailingFlushOfTheDirectoryIsNotAnErrorOnceTheFileIsInPlace) {
    // The file layer's last step only hastens the new entry to the disk.
    struct FlushlessFiles : PosixFileSystem {
        // By this step the new content already stands under its final name. Raising an error here
        // would tell the caller that the write failed when the file has in fact been replaced.
        FileFault flushDirectory(const std::string&) override { return FileFault::IoError; }
    } files;
    EXPECT_EQ(writeError(files), 0);
    EXPECT_EQ(ScratchDir::read(dir / "X.BAT"), kNew);
}

// A replace that stops half-way with the name empty: the temporary file is
// the only copy of the new content, so it stays, and the error names where
// the new and the old content are.
TEST_F(FileReplaceFaultTest, AReplaceStoppedHalfWayKeepsBothContentsAndNamesThem) {
    const std::string file = dir / "X.BAT";
    ScratchDir::write(file, std::string(kOld), kOldMode);
    FaultyFileSystem files(real, FileStep::Replace, FileFault::Refused);
    // Makes the failing replace leave the old file under its name with ".OLD" added and nothing at
    // X.BAT, unlike the other replace faults, which leave the old file in place.
    files.stopHalfWay(".OLD");
    PosixFileHost host(files);
    std::string detail;
    try {
        host.replace(HostFile{"X.BAT", file}, kNew);
        FAIL() << "no error";
    } catch (const RunError& error) {
        EXPECT_EQ(error.number(), kPathFileAccessError);
        detail = error.detail();
    }
    const std::vector<std::string> names = dir.entries();
    // Must stop the test when it fails, since the lines below index both entries.
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[1], "X.BAT.OLD");
    // The temporary file's name is not fixed, so it is taken from the directory: it is the entry
    // that is not X.BAT.OLD.
    const std::string kept = dir / names[0];
    EXPECT_EQ(ScratchDir::read(kept), kNew);
    EXPECT_EQ(ScratchDir::read(file + ".OLD"), kOld);
    // The text is compared in full because it is how the user learns where both contents are; the
    // paths in it must be the ones just read back.
    EXPECT_EQ(detail, "no file is left at " + file + "; the new content is kept in " + kept +
                          "; the old content is kept in " + file + ".OLD");
}

TEST_F(FileReplaceFaultTest, CurrentDirectoryGoneIsPathNotFound) {
    // The first look fails as if the entry were missing. As a bare name is resolved from the
    // current directory, this plays the case of a directory deleted under the running program.
    FaultyFileSystem files(real, FileStep::Look, FileFault::Missing);
    PosixFileHost host(files);
    try {
        host.resolve("X.BAT");
        FAIL() << "no error";
    } catch (const RunError& error) {
        EXPECT_EQ(error.number(), kPathNotFound);
    }
    // Resolving a name only looks; it must not have begun a temporary file before it failed.
    EXPECT_EQ(files.calls(FileStep::Create), 0);
}

}  // namespace
}  // namespace meridox
