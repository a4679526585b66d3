// Image files on POSIX: another process that has one open or locked is
// found and named, and the write lock is refused while it holds its lock.
#include "posix/PosixImageFiles.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/ScratchDir.h"

namespace meridox {
namespace {

// A child that holds the file as asked until it is killed.
class Holder {
public:
    enum class Hold { Open, PosixLock, OfdLock };
    Holder(const std::string& path, Hold hold) {
        int ready[2];
        if (pipe(ready) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            const int fd = ::open(path.c_str(), O_RDWR);
            struct flock lock {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            lock.l_start = 100;  // a byte range, as QEMU locks its images
            lock.l_len = 1;
            if (hold == Hold::PosixLock) fcntl(fd, F_SETLK, &lock);
            if (hold == Hold::OfdLock) fcntl(fd, F_OFD_SETLK, &lock);
            (void)!write(ready[1], "x", 1);
            pause();
            _exit(0);
        }
        char byte = 0;
        (void)!read(ready[0], &byte, 1);
        close(ready[0]);
        close(ready[1]);
    }
    ~Holder() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
};

TEST(PosixImageFiles, AnotherProcessHoldingTheImageIsNamedAndItsLockRefusesTheWrite) {
    test::ScratchDir scratch;
    const std::string path = scratch / "disk.img";
    test::ScratchDir::write(path, std::string(4096, '\0'));
    PosixImageFiles files;
    EXPECT_EQ(files.heldBy(path), "");
    std::string why;
    EXPECT_NE(files.open(path, true, why), nullptr) << why;

    struct Case {
        Holder::Hold hold;
        bool refusesTheLock;
    };
    for (const Case& c : {Case{Holder::Hold::Open, false}, Case{Holder::Hold::PosixLock, true},
                          Case{Holder::Hold::OfdLock, true}}) {
        SCOPED_TRACE(static_cast<int>(c.hold));
        Holder holder(path, c.hold);
        const std::string named = "(pid " + std::to_string(holder.pid()) + ")";
        EXPECT_NE(files.heldBy(path).find(named), std::string::npos) << files.heldBy(path);
        std::string refused;
        const bool opened = files.open(path, true, refused) != nullptr;
        EXPECT_EQ(opened, !c.refusesTheLock);
        if (c.refusesTheLock) {
            EXPECT_NE(refused.find(named), std::string::npos) << refused;
        }
    }
}

}  // namespace
}  // namespace meridox
