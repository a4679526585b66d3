// The Windows file system seam: what Windows' error codes become, what
// stands at a path, directory listings, the claim on a file until its
// replace, and the path syntax the whole-file replace builds on.
#include "windows/WindowsFileSystem.h"

#include <windows.h>

#include <optional>

#include <gtest/gtest.h>

#include "WindowsFileScratch.h"
#include "dos/FileReplace.h"
#include "dos/RunError.h"

namespace meridox {
namespace {

using test::HeldHandle;
using test::WindowsScratch;

// The error number the file layer reports for a fault at a step.
int reportedNumber(FileStep step, FileFault fault) {
    // The fault goes through raiseFileFault itself, and the number is taken from the RunError it
    // throws, so the table below checks what a caller would see.
    try {
        raiseFileFault(step, fault);
    } catch (const RunError& error) {
        return error.number();
    }
    // Reached only when nothing was thrown; an expected error number then fails against 0.
    return 0;
}

// Each row is checked in two stages: the Windows code becomes a fault, then that fault, raised at
// the row's step, becomes an error number. The step matters as well as the fault: ERROR_DISK_FULL
// is NoSpace in both of its rows, but gives kDiskFull at Write and kTooManyFiles at Create.
TEST(WindowsFaultTest, ErrorCodesBecomeTheFaultsAndNumbersOfTheFileLayer) {
    struct Case {
        DWORD code;
        FileFault fault;
        FileStep step;
        int number;
    };
    const Case cases[] = {
        {ERROR_FILE_NOT_FOUND, FileFault::Missing, FileStep::Look, kPathNotFound},
        {ERROR_PATH_NOT_FOUND, FileFault::Missing, FileStep::Create, kPathNotFound},
        {ERROR_INVALID_DRIVE, FileFault::NoDevice, FileStep::Look, kDeviceUnavailable},
        {ERROR_BAD_UNIT, FileFault::NoDevice, FileStep::Create, kDeviceUnavailable},
        {ERROR_DEV_NOT_EXIST, FileFault::NoDevice, FileStep::Look, kDeviceUnavailable},
        {ERROR_BAD_NETPATH, FileFault::NoDevice, FileStep::Look, kDeviceUnavailable},
        {ERROR_NOT_READY, FileFault::NotReady, FileStep::Look, kDiskNotReady},
        {ERROR_WRITE_PROTECT, FileFault::ReadOnlyMedium, FileStep::Create, kPermissionDenied},
        {ERROR_SHARING_VIOLATION, FileFault::Locked, FileStep::Lock, kPermissionDenied},
        {ERROR_LOCK_VIOLATION, FileFault::Locked, FileStep::Lock, kPermissionDenied},
        {ERROR_DISK_FULL, FileFault::NoSpace, FileStep::Write, kDiskFull},
        {ERROR_HANDLE_DISK_FULL, FileFault::NoSpace, FileStep::Flush, kDiskFull},
        {ERROR_DISK_FULL, FileFault::NoSpace, FileStep::Create, kTooManyFiles},  // no room for the entry
        {ERROR_TOO_MANY_OPEN_FILES, FileFault::TooManyOpen, FileStep::Create, kTooManyFiles},
        {ERROR_FILE_EXISTS, FileFault::Exists, FileStep::Replace, kPathFileAccessError},
        {ERROR_ALREADY_EXISTS, FileFault::Exists, FileStep::Replace, kPathFileAccessError},
        {ERROR_WRITE_FAULT, FileFault::WriteFault, FileStep::Write, kDeviceFault},
        {ERROR_NOT_DOS_DISK, FileFault::UnknownMedia, FileStep::Look, kDiskMediaError},
        {ERROR_WRONG_DISK, FileFault::UnknownMedia, FileStep::Look, kDiskMediaError},
        {ERROR_UNRECOGNIZED_MEDIA, FileFault::UnknownMedia, FileStep::Look, kDiskMediaError},
        {ERROR_CRC, FileFault::IoError, FileStep::Write, kDeviceIoError},
        {ERROR_SEEK, FileFault::IoError, FileStep::Write, kDeviceIoError},
        {ERROR_SECTOR_NOT_FOUND, FileFault::IoError, FileStep::Write, kDeviceIoError},
        {ERROR_READ_FAULT, FileFault::IoError, FileStep::Look, kDeviceIoError},
        {ERROR_GEN_FAILURE, FileFault::IoError, FileStep::Flush, kDeviceIoError},
        {ERROR_IO_DEVICE, FileFault::IoError, FileStep::Write, kDeviceIoError},
        {ERROR_NO_MEDIA_IN_DRIVE, FileFault::NotReady, FileStep::Look, kDiskNotReady},
        {ERROR_NETNAME_DELETED, FileFault::IoError, FileStep::Write, kDeviceIoError},
        {ERROR_UNEXP_NET_ERR, FileFault::IoError, FileStep::Write, kDeviceIoError},
        {1295, FileFault::NoSpace, FileStep::Write, kDiskFull},  // ERROR_DISK_QUOTA_EXCEEDED
        {ERROR_BAD_NET_NAME, FileFault::NoDevice, FileStep::Look, kDeviceUnavailable},
        {ERROR_ACCESS_DENIED, FileFault::Refused, FileStep::Create, kPathFileAccessError},
        {ERROR_INVALID_NAME, FileFault::Refused, FileStep::Look, kPathFileAccessError},
        {ERROR_NOT_SAME_DEVICE, FileFault::Refused, FileStep::Replace, kPathFileAccessError},
    };
    for (const Case& c : cases) {
        // All rows share the same expectations, so the trace is what tells which code failed.
        SCOPED_TRACE(c.code);
        EXPECT_EQ(windowsFault(c.code), c.fault);
        // Takes the fault from windowsFault again, not from the row, so the whole chain from code
        // to number is tested.
        EXPECT_EQ(reportedNumber(c.step, windowsFault(c.code)), c.number);
    }
    // Success stands outside the table because every row there also expects an error number.
    EXPECT_EQ(windowsFault(ERROR_SUCCESS), FileFault::None);
}

// Each pair is converted in both directions, so two conversions that are wrong in matching ways
// cannot hide each other. The last row traced: U+1F600 less 0x10000 is 0xF600, whose upper ten
// bits (0x3D) give D83D and lower ten (0x200) give DE00.
TEST(WindowsTextTest, Utf8AndUtf16RoundTrip) {
    struct Case {
        std::string utf8;
        std::wstring utf16;
    };
    const Case cases[] = {
        {"", L""},
        {"DOORX.BAT", L"DOORX.BAT"},
        {"\xC3\xA9T\xC3\xA9", L"\u00E9T\u00E9"},
        {"\xE2\x95\x94\xE2\x82\xAC", L"\u2554\u20AC"},
        {"\xF0\x9F\x98\x80!", L"\xD83D\xDE00!"},  // beyond the first plane: a surrogate pair
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(utf16Of(c.utf8), c.utf16);
        EXPECT_EQ(utf8Of(c.utf16), c.utf8);
    }
}

// Both separators are understood when a path is split, and what remains keeps its own spelling:
// D:/WC30/X.BAT has the parent D:/WC30. A bare name has the parent "." and not an empty one.
TEST(WindowsPathTest, PathsAreJoinedAndTakenApartWithBackslashes) {
    WindowsFileSystem files;
    struct Split {
        std::string path;
        std::string parent;
        std::string base;
    };
    // The temporary file goes beside the file, so a file at a root must
    // keep its root's backslash.
    const Split splits[] = {
        {"D:\\X.BAT", "D:\\", "X.BAT"},
        {"D:\\WC30\\DOORS\\X.BAT", "D:\\WC30\\DOORS", "X.BAT"},
        {"D:/WC30/X.BAT", "D:/WC30", "X.BAT"},
        {"\\\\server\\share\\X.BAT", "\\\\server\\share", "X.BAT"},
        {"X.BAT", ".", "X.BAT"},
    };
    for (const Split& c : splits) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(files.parent(c.path), c.parent);
        EXPECT_EQ(files.baseName(c.path), c.base);
    }
    struct Join {
        std::string dir;
        std::string name;
        std::string path;
    };
    const Join joins[] = {
        {"D:\\", "X.BAT", "D:\\X.BAT"},
        {"D:\\WC30", "X.BAT", "D:\\WC30\\X.BAT"},
        {"D:/WC30/", "X.BAT", "D:/WC30/X.BAT"},
        {"\\\\server\\share\\", "X.BAT", "\\\\server\\share\\X.BAT"},
    };
    for (const Join& c : joins) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(files.join(c.dir, c.name), c.path);
    }
}

// Gives each test a new scratch directory and its own file system object. Tests prepare and check
// files through dir, which calls Windows directly, and use files for the operation under test, so
// the code being tested does not vouch for itself.
class WindowsFileSystemTest : public ::testing::Test {
protected:
    // The scratch constructor reports failure only by an empty path. A fatal failure here keeps
    // the test body from running, which matters because joining a name to an empty directory would
    // call back() on an empty string.
    void SetUp() override { ASSERT_FALSE(dir.path().empty()) << "no scratch directory"; }

    // Declared before files, so it is destroyed after it, and the tree is removed last.
    WindowsScratch dir;
    WindowsFileSystem files;
};

TEST_F(WindowsFileSystemTest, TellsWhatStandsAtAPath) {
    dir.write("FILE.TXT", "x");
    dir.write("RO.TXT", "x");
    // Attributes are set after the content is written: write() opens with CREATE_ALWAYS, which
    // Windows refuses for an existing read-only file.
    dir.setAttributes("RO.TXT", FILE_ATTRIBUTE_READONLY);
    dir.write("HIDDEN.TXT", "x");
    dir.setAttributes("HIDDEN.TXT", FILE_ATTRIBUTE_HIDDEN);
    dir.makeDirectory("SUB");
    struct Case {
        std::string path;
        // When this is not None, the row's kind and readOnly are not compared.
        FileFault fault;
        FileKind kind;
        bool readOnly;
    };
    // file.txt has to find FILE.TXT, as Windows names ignore case. The root row takes the first
    // three characters of the scratch path, so it relies on that path starting with a drive
    // letter, as in D:\.
    const Case cases[] = {
        {dir / "FILE.TXT", FileFault::None, FileKind::File, false},
        {dir / "file.txt", FileFault::None, FileKind::File, false},
        {dir / "RO.TXT", FileFault::None, FileKind::File, true},
        {dir / "HIDDEN.TXT", FileFault::None, FileKind::File, false},
        {dir / "SUB", FileFault::None, FileKind::Directory, false},
        {dir.path().substr(0, 3), FileFault::None, FileKind::Directory, false},  // the drive's root
        {dir / "NONE.TXT", FileFault::Missing, FileKind::Other, false},
        {dir / "NODIR\\X.TXT", FileFault::Missing, FileKind::Other, false},
        // Windows opens a device for these, whatever the directory.
        {dir / "NUL", FileFault::None, FileKind::Other, false},
        {dir / "CON.BAT", FileFault::None, FileKind::Other, false},
        {dir / "com1.txt", FileFault::None, FileKind::Other, false},
        {dir / "LPT9", FileFault::None, FileKind::Other, false},
        {dir / "COM\xC2\xB9", FileFault::None, FileKind::Other, false},  // COM with a superscript one
        {dir / "lpt\xC2\xB3.txt", FileFault::None, FileKind::Other, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // No row is a link, so following links or not must give the same answer.
        for (const bool follow : {false, true}) {
            // A new object for each call, so that values from an earlier call cannot satisfy the
            // checks.
            FileInfo info;
            ASSERT_EQ(files.inspect(c.path, follow, info), c.fault);
            if (c.fault != FileFault::None) continue;
            EXPECT_EQ(info.kind, c.kind);
            EXPECT_EQ(info.readOnly, c.readOnly);
        }
    }
    // The table compares only kind and readOnly, so the raw attribute bits are checked here.
    FileInfo hidden;
    ASSERT_EQ(files.inspect(dir / "HIDDEN.TXT", false, hidden), FileFault::None);
    EXPECT_NE(hidden.attributes & FILE_ATTRIBUTE_HIDDEN, 0u);
}

TEST_F(WindowsFileSystemTest, ListsEveryEntryOfADirectoryButTheDots) {
    dir.makeDirectory("Sub");
    dir.write("a.txt", "");
    dir.write("B.TXT", "");
    dir.write("\xC3\xA9.TXT", "");
    std::vector<std::string> names;
    ASSERT_EQ(files.list(dir.path(), names), FileFault::None);
    // The test does not depend on the order in which list() gives the names. Sorting goes by byte
    // value, so capitals come before small letters and the UTF-8 lead byte C3 comes last.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"B.TXT", "Sub", "a.txt", "\xC3\xA9.TXT"}));
    // Made only after the first listing, which would otherwise have to include it.
    dir.makeDirectory("EMPTY");
    std::vector<std::string> none;
    EXPECT_EQ(files.list(dir / "EMPTY", none), FileFault::None);
    EXPECT_EQ(none, std::vector<std::string>{});
    EXPECT_EQ(files.list(dir / "NODIR", none), FileFault::Missing);
}

// Claimed, the file is open: nobody may open it without sharing. The replace
// lets the claim go and puts the new file in place.
TEST_F(WindowsFileSystemTest, AClaimHoldsTheFileUntilItIsReplaced) {
    dir.write("DOORX.BAT", "old");
    dir.write("NEW.TMP", "new");
    FileSystem::Handle claim = -1;
    ASSERT_EQ(files.claim(dir / "DOORX.BAT", claim), FileFault::None);
    {
        // Asking for no sharing fails while the claim's handle is open. The block closes this
        // handle before the replace, should the open have succeeded after all.
        const HeldHandle other = dir.open("DOORX.BAT", 0);
        // Read before the expectations, which may make Windows calls that overwrite the last
        // error.
        const DWORD error = GetLastError();
        EXPECT_EQ(other.get(), INVALID_HANDLE_VALUE);
        EXPECT_EQ(error, static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    }

    ReplaceLeftover left;
    // The claim is handed over here and must not be closed again by the test.
    ASSERT_EQ(files.replace(dir / "NEW.TMP", dir / "DOORX.BAT", claim, left), FileFault::None);
    // read() gives an empty optional for a file it cannot open, which also differs from the text,
    // so a missing file fails here too.
    EXPECT_EQ(dir.read("DOORX.BAT"), "new");
    EXPECT_EQ(dir.entries(), std::vector<std::wstring>{L"DOORX.BAT"});  // and no backup
    // An open without sharing succeeds only if the claim's handle is really gone.
    EXPECT_NE(dir.open("DOORX.BAT", 0).get(), INVALID_HANDLE_VALUE);
}

// The other way out of a claim: with no replace to release it, the caller closes the handle, and
// the file can then be opened without sharing.
TEST_F(WindowsFileSystemTest, AClaimClosedBeforeAnyReplaceLetsTheFileGo) {
    dir.write("DOORX.BAT", "old");
    FileSystem::Handle claim = -1;
    ASSERT_EQ(files.claim(dir / "DOORX.BAT", claim), FileFault::None);
    EXPECT_EQ(files.close(claim), FileFault::None);
    EXPECT_NE(dir.open("DOORX.BAT", 0).get(), INVALID_HANDLE_VALUE);
    EXPECT_EQ(files.claim(dir / "NONE.BAT", claim), FileFault::Missing);
}

TEST_F(WindowsFileSystemTest, ANewFileIsCreatedOnlyWhereNoneIs) {
    dir.write("TAKEN.TMP", "x");
    FileSystem::Handle file = -1;
    EXPECT_EQ(files.createExclusive(dir / "TAKEN.TMP", true, file), FileFault::Exists);
    EXPECT_EQ(files.createExclusive(dir / "NODIR\\X.TMP", false, file), FileFault::Missing);
    // Fatal on failure, because the write, flush and close below need a valid handle.
    ASSERT_EQ(files.createExclusive(dir / "FREE.TMP", false, file), FileFault::None);
    std::size_t written = 0;
    EXPECT_EQ(files.write(file, "abc", 3, written), FileFault::None);
    EXPECT_EQ(written, 3u);
    EXPECT_EQ(files.flush(file), FileFault::None);
    // Closed before the file is read back and removed, so those checks do not depend on how
    // createExclusive shares its handle.
    EXPECT_EQ(files.close(file), FileFault::None);
    EXPECT_EQ(dir.read("FREE.TMP"), "abc");
    EXPECT_EQ(files.remove(dir / "FREE.TMP"), FileFault::None);
    EXPECT_EQ(files.remove(dir / "FREE.TMP"), FileFault::Missing);
}

// ReplaceFileW's failures, each leaving the files as its documentation says
// it does, done here to the files by a stand-in for the call. Whatever the
// state, no content is lost: the old or the new one is under the batch
// file's name, and the error (or its absence) and its detail say which and
// where the rest is.
struct ReplaceState {
    const char* what;
    DWORD error;
    bool oldToBackup;  // the old file renamed to the backup name
    bool oldGone;      // the old file deleted (as with no backup name)
    bool newHeld;      // the new file held open by another program, which shares no deleting
    int number;        // the error raised, 0 for none
    // Whether the batch file's name ends up with the new content rather than the old; looked at
    // only when kept is false.
    bool newUnderName;
    bool kept;         // nothing under the name: the new file kept visible, the old one as the backup
};

// The state of the files decides the result. While the old file still has its name, 1175, 1176 and
// access denied raise an error and leave it alone. Once the name is free, the new file is put
// there and no error is raised, unless another program holds it. The two codes for an unsupported
// call also end with the new content in place.
constexpr ReplaceState kReplaceStates[] = {
    {"could not remove the replaced file", 1175, false, false, false, kPathFileAccessError, false, false},
    {"could not move the replacement, a backup named", 1176, false, false, false, kPathFileAccessError, false, false},
    {"could not move the replacement, the old file gone", 1176, false, true, false, 0, true, false},
    {"could not move the replacement after the backup", 1177, true, false, false, 0, true, false},
    {"the same, the new file held open", 1177, true, false, true, kPermissionDenied, false, true},
    {"not supported by the file system", ERROR_NOT_SUPPORTED, false, false, false, 0, true, false},
    {"an invalid function for the file system", ERROR_INVALID_FUNCTION, false, false, false, 0, true, false},
    {"access denied", ERROR_ACCESS_DENIED, false, false, false, kPathFileAccessError, false, false},
};

TEST_F(WindowsFileSystemTest, EveryHalfDoneReplaceKeepsBothContentsUnderKnownNames) {
    constexpr std::string_view kOld = "@ECHO OFF\r\nOLD\r\n";
    constexpr std::string_view kNew = "@ECHO OFF\r\nNEW\r\n";
    // Wine shows every name that starts with a dot as hidden, whatever its
    // attributes say; Windows does not.
    dir.write(".PROBE", "");
    // Probed once before the loop and deleted at once, because the loop compares complete
    // directory listings.
    const bool dotNamesHidden = (dir.attributes(".PROBE") & FILE_ATTRIBUTE_HIDDEN) != 0;
    DeleteFileW(dir.wide(".PROBE").c_str());
    for (const ReplaceState& state : kReplaceStates) {
        SCOPED_TRACE(state.what);
        dir.write("DOORX.BAT", kOld);
        // Marks the old file so that the loss of its attributes can be noticed after the replace.
        dir.setAttributes("DOORX.BAT", FILE_ATTRIBUTE_HIDDEN);
        std::wstring backupGiven;
        HeldHandle scanner(INVALID_HANDLE_VALUE);
        WindowsFileSystem failing([&](const std::wstring& replaced, const std::wstring& replacement,
                                      const std::wstring& backup) {
            backupGiven = backup;
            if (state.oldToBackup) MoveFileW(replaced.c_str(), backup.c_str());
            if (state.oldGone) DeleteFileW(replaced.c_str());
            if (state.newHeld) {
                // Without FILE_SHARE_DELETE, Windows refuses to rename or delete the file while
                // this handle is open.
                scanner.reset(CreateFileW(replacement.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                          nullptr, OPEN_EXISTING, 0, nullptr));
            }
            // Must come after the file calls above, since they set the last error themselves.
            SetLastError(state.error);
            return false;
        });
        int number = 0;
        std::string detail;
        try {
            replaceFileWhole(failing, dir / "DOORX.BAT", kNew);
        } catch (const RunError& error) {
            number = error.number();
            detail = error.detail();
        }
        // Let go before the clean-up below, which could not delete a file held this way.
        scanner.reset();
        EXPECT_EQ(number, state.number);
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(utf8Of(backupGiven).rfind(dir / ".DOORX.BAT.", 0), 0u) << "the backup is not beside the file";

        const std::vector<std::wstring> names = dir.entries();
        if (state.kept) {
            EXPECT_FALSE(dir.read("DOORX.BAT"));
            // Fatal on failure, as the next lines index both names.
            ASSERT_EQ(names.size(), 2u);
            // entries() sorts, and the test counts on the new file's name coming before the
            // backup's; the content checks below would fail if they were the other way round.
            const std::string newName = utf8Of(names[0]);
            const std::string oldName = utf8Of(names[1]);
            EXPECT_EQ(dir.read(newName), std::string(kNew));
            if (!dotNamesHidden) {
                EXPECT_EQ(dir.attributes(newName) & FILE_ATTRIBUTE_HIDDEN, 0u) << "the new file is kept hidden";
            }
            EXPECT_EQ(dir.read(oldName), std::string(kOld));
            EXPECT_EQ(dir / oldName, utf8Of(backupGiven));
            EXPECT_EQ(detail, "no file is left at " + dir / "DOORX.BAT" + "; the new content is kept in " +
                                  dir / newName + "; the old content is kept in " + dir / oldName);
        } else {
            // Nothing else may remain: neither the temporary file nor the backup.
            EXPECT_EQ(names, std::vector<std::wstring>{L"DOORX.BAT"});
            EXPECT_EQ(dir.read("DOORX.BAT"), std::string(state.newUnderName ? kNew : kOld));
            // Holds for both outcomes: an old file left in place keeps the attribute, and a new
            // one must have taken it over.
            EXPECT_NE(dir.attributes("DOORX.BAT") & FILE_ATTRIBUTE_HIDDEN, 0u) << "the old file's attributes are lost";
            EXPECT_EQ(detail, "");
        }
        // Empties the directory for the next state. A hidden DOORX.BAT left behind would make
        // write() fail, since CREATE_ALWAYS without the hidden attribute is refused for a hidden
        // file.
        for (const std::wstring& name : names) dir.setAttributes(utf8Of(name), FILE_ATTRIBUTE_NORMAL);
        for (const std::wstring& name : names) DeleteFileW(dir.wide(utf8Of(name)).c_str());
    }
}

// Past MAX_PATH (a share's directory is not held to DOS's 129 bytes) the
// file is still replaced whole, on a drive and on a share.
TEST_F(WindowsFileSystemTest, APathPastMaxPathIsReplacedWhole) {
    const std::optional<std::string> share = test::testShare();
    std::optional<WindowsScratch> onShare;
    // Built in place because a WindowsScratch can be neither copied nor moved; the loop below uses
    // pointers for the same reason.
    if (share) onShare.emplace(*share);
    for (const WindowsScratch* root : {&dir, onShare ? &*onShare : nullptr}) {
        if (root == nullptr) continue;
        SCOPED_TRACE(root->path());
        std::string below;
        // Four nested names of 80 characters, each short enough for one path component. They are
        // made level by level because CreateDirectoryW does not create missing parents. With three
        // separators they come to 323 characters, and \DOORX.BAT makes 333, past MAX_PATH (260)
        // even before the root is counted.
        for (char part = 'a'; part < 'e'; ++part) {
            below += std::string(below.empty() ? "" : "\\") + std::string(80, part);
            root->makeDirectory(below);
        }
        const std::string path = *root / (below + "\\DOORX.BAT");
        ASSERT_GT(path.size(), static_cast<std::size_t>(MAX_PATH));
        // The first round finds no file and creates it; the second replaces "new" with the longer
        // "newer".
        for (const std::string_view bytes : {"new", "newer"}) {
            try {
                replaceFileWhole(files, path, bytes);
            } catch (const RunError& error) {
                // Not fatal, so the remaining rounds and the other root are still tried.
                ADD_FAILURE() << error.what();
            }
            EXPECT_EQ(root->read(below + "\\DOORX.BAT"), std::string(bytes));
            EXPECT_EQ(root->entries(below), std::vector<std::wstring>{L"DOORX.BAT"});
        }
    }
    // Comes last, so the drive has been tested by now; a failure recorded above still counts as a
    // failure and not as a skip.
    if (!share) GTEST_SKIP() << "on a drive only: set MERIDOX_TEST_SHARE for a share";
}

}  // namespace
}  // namespace meridox
