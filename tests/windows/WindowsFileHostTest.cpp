// The Windows file host on real drives: a scratch directory on the drive the
// test run names (MERIDOX_TEST_DRIVE) or in the temporary directory, the
// process's own current directory, and a share when the run names one
// (MERIDOX_TEST_SHARE).
#include "windows/WindowsFileHost.h"

#include <windows.h>

#include <functional>

#include <gtest/gtest.h>

#include "WindowsFileScratch.h"
#include "dos/RunError.h"
#include "support/FaultyFileSystem.h"
#include "windows/WindowsDirectories.h"
#include "windows/WindowsFileSystem.h"

namespace meridox {
namespace {

using test::CurrentDirectoryKept;
using test::DriveDirectoryKept;
using test::FaultyFileSystem;
using test::HeldHandle;
using test::WindowsScratch;

constexpr std::string_view kBytes = "@ECHO OFF\r\nD:\r\nCD\\WC30\r\nQX QX.CFG\r\nD:\r\nCD\\WC30\r\nCAT\r\n";

// The error a call raises; number 0 when it raises none.
struct Raised {
    int number = 0;
    std::string location;
    std::string detail;
    std::string hostPath;
};

Raised raisedBy(const std::function<void()>& call) {
    try {
        call();
    } catch (const RunError& error) {
        return Raised{error.number(), error.location(), error.detail(), error.hostPath()};
    }
    return Raised{};
}

std::string locationOf(RaiseSite site) { return RunError(0, site).location(); }

class WindowsFileHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty()) << "no scratch directory";
        ASSERT_TRUE(CurrentDirectoryKept::change(dir.path()));
    }

    // The resolved name, or a failure that says why there is none.
    HostFile resolved(const std::string& name) {
        try {
            return files.resolve(name);
        } catch (const RunError& error) {
            ADD_FAILURE() << name << ": " << error.what() << " (" << error.detail() << ")";
            return HostFile{};
        }
    }

    // Resolves and replaces, as the program writes its batch file.
    Raised write(const std::string& name, std::string_view bytes = kBytes) {
        return raisedBy([&] { files.replace(files.resolve(name), bytes); });
    }
    Raised writeThrough(FileSystem& fileSystem, const std::string& name) {
        WindowsFileHost host(fileSystem);
        return raisedBy([&] { host.replace(host.resolve(name), kBytes); });
    }

    // The scratch directory without its drive ("\Mx123400"), for names that
    // start at the root.
    std::string belowRoot(std::string_view below = "") const { return (dir / below).substr(2); }
    char drive() const { return dir.path()[0]; }

    WindowsScratch dir;
    CurrentDirectoryKept cwd;  // put back before the scratch directory goes
    WindowsFileSystem fileSystem;
    WindowsFileHost files{fileSystem};
};

TEST_F(WindowsFileHostTest, WritesTheFileWholeWhateverStoodThere) {
    struct Case {
        const char* what;
        std::optional<std::string> old;
    };
    const Case cases[] = {
        {"no file", std::nullopt},
        {"a longer file ended by Ctrl+Z", std::string(kBytes) + "REM the old door\r\nREM and more\r\n\x1A"},
        {"a shorter file", "CAT\r\n"},
        {"an empty file", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.old) dir.write("DOORX.BAT", *c.old);
        ASSERT_EQ(write("doorx.bat").number, 0);
        EXPECT_EQ(dir.read("DOORX.BAT"), std::string(kBytes));
        EXPECT_EQ(dir.entries(), std::vector<std::wstring>{L"DOORX.BAT"});
        DeleteFileW(dir.wide("DOORX.BAT").c_str());
    }
}

TEST_F(WindowsFileHostTest, AFileItMayNotReplaceIsLeftAsItWas) {
    const std::string old = "@ECHO OFF\r\nOLD\r\n";
    struct Case {
        const char* what;
        // Does to the file what another program or the operator did; what
        // it returns is held until the attempt is over.
        std::function<HeldHandle()> setUp;
        int number;
        RaiseSite site;
    };
    const auto lockBytes = [this] {
        HeldHandle file = dir.open("DOORX.BAT", FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
        OVERLAPPED first{};
        EXPECT_TRUE(LockFileEx(file.get(), LOCKFILE_EXCLUSIVE_LOCK, 0, 4, 0, &first));
        return file;
    };
    const Case cases[] = {
        {"the read-only attribute",
         [this] {
             dir.setAttributes("DOORX.BAT", FILE_ATTRIBUTE_READONLY);
             return HeldHandle(INVALID_HANDLE_VALUE);
         },
         kPathFileAccessError, RaiseSite::ReadOnlyFile},
        {"held open without sharing", [this] { return dir.open("DOORX.BAT", 0); }, kPermissionDenied,
         RaiseSite::FileLock},
        {"held open sharing reading only", [this] { return dir.open("DOORX.BAT", FILE_SHARE_READ); },
         kPermissionDenied, RaiseSite::FileLock},
        {"held open sharing all but deleting",
         [this] { return dir.open("DOORX.BAT", FILE_SHARE_READ | FILE_SHARE_WRITE); }, kPermissionDenied,
         RaiseSite::FileLock},
        {"four bytes locked", lockBytes, kPermissionDenied, RaiseSite::FileLock},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("DOORX.BAT", old);
        const DWORD attributes = dir.attributes("DOORX.BAT");
        {
            const HeldHandle held = c.setUp();
            const DWORD before = dir.attributes("DOORX.BAT");
            const Raised raised = write("DOORX.BAT");
            EXPECT_EQ(raised.number, c.number);
            EXPECT_EQ(raised.location, locationOf(c.site));
            EXPECT_EQ(dir.attributes("DOORX.BAT"), before);
        }
        EXPECT_EQ(dir.read("DOORX.BAT"), old);
        EXPECT_EQ(dir.entries(), std::vector<std::wstring>{L"DOORX.BAT"});
        dir.setAttributes("DOORX.BAT", attributes);
        // Nothing of the attempt holds the file: it is written now.
        EXPECT_EQ(write("DOORX.BAT").number, 0);
        EXPECT_EQ(dir.read("DOORX.BAT"), std::string(kBytes));
    }
}

// A program that holds the file open sharing everything, deleting
// included, lets it be replaced: the file is replaced whole, and that
// program reads on in the old one it has open.
TEST_F(WindowsFileHostTest, AFileHeldOpenSharingEverythingIsReplacedWhole) {
    dir.write("DOORX.BAT", "@ECHO OFF\r\nOLD\r\n");
    {
        const HeldHandle held = dir.open("DOORX.BAT", FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
        ASSERT_NE(held.get(), INVALID_HANDLE_VALUE);
        EXPECT_EQ(write("DOORX.BAT").number, 0);
    }
    EXPECT_EQ(dir.read("DOORX.BAT"), std::string(kBytes));
    EXPECT_EQ(dir.entries(), std::vector<std::wstring>{L"DOORX.BAT"});
}

TEST_F(WindowsFileHostTest, ADirectoryOrADeviceIsNoFileToWrite) {
    dir.makeDirectory("DOORX.BAT");
    for (const char* name : {"DOORX.BAT", "NUL", "CON.BAT", "com1.txt", "Lpt2.x"}) {
        SCOPED_TRACE(name);
        const Raised raised = write(name);
        EXPECT_EQ(raised.number, kPathFileAccessError);
        EXPECT_EQ(raised.location, locationOf(RaiseSite::NotAFile));
    }
    EXPECT_EQ(dir.entries(), std::vector<std::wstring>{L"DOORX.BAT"});
}

TEST_F(WindowsFileHostTest, NamesLandWhereDosPutsThem) {
    dir.makeDirectory("SUB");
    dir.makeDirectory("SUB\\DEEP");
    ASSERT_TRUE(CurrentDirectoryKept::change(dir / "SUB\\DEEP"));
    const std::string letter(1, drive());
    struct Case {
        std::string typed;
        std::string below;  // the file's place in the scratch directory
        bool fromRoot;      // every part typed, so upper case
    };
    const Case cases[] = {
        {"x.bat", "SUB\\DEEP\\X.BAT", false},
        {"..\\X.BAT", "SUB\\X.BAT", false},
        {"../deep/./X.BAT", "SUB\\DEEP\\X.BAT", false},
        {"..\\..\\SUB\\..\\X", "X", false},
        {letter + ":X.BAT", "SUB\\DEEP\\X.BAT", false},
        {"LONGFILENAME", "SUB\\DEEP\\LONGFILE.NAM", false},
        {belowRoot("SUB\\X.BAT"), "SUB\\X.BAT", true},
        {letter + ":" + belowRoot("x.bat"), "X.BAT", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const HostFile file = resolved(c.typed);
        const std::string expected = c.fromRoot ? upperAscii(dir / c.below) : dir / c.below;
        EXPECT_EQ(file.dosName, expected);
        EXPECT_EQ(file.path, expected);
    }
    ASSERT_EQ(write("X.BAT").number, 0);
    EXPECT_EQ(dir.read("SUB\\DEEP\\X.BAT"), std::string(kBytes));
}

TEST_F(WindowsFileHostTest, AMissingDirectoryIs76AndSaysWhichOne) {
    dir.write("FILE.TXT", "x");
    struct Case {
        std::string typed;
        std::string detail;
        std::string path;
    };
    const Case cases[] = {
        {"NODIR\\X.BAT", "no directory " + dir / "NODIR", dir / "NODIR\\X.BAT"},
        {"NODIR\\DEEPER\\X.BAT", "no directory " + dir / "NODIR", dir / "NODIR\\DEEPER\\X.BAT"},
        {"FILE.TXT\\X.BAT", dir / "FILE.TXT" + " is not a directory", dir / "FILE.TXT\\X.BAT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const Raised raised = raisedBy([&] { files.resolve(c.typed); });
        EXPECT_EQ(raised.number, kPathNotFound);
        EXPECT_EQ(raised.location, locationOf(RaiseSite::PathMissing));
        EXPECT_EQ(raised.detail, c.detail);
        EXPECT_EQ(raised.hostPath, c.path);
    }
    EXPECT_EQ(dir.entries(), std::vector<std::wstring>{L"FILE.TXT"});
}

TEST_F(WindowsFileHostTest, ALetterThatNamesNoDriveIs68) {
    const char missing = test::missingDrive();
    ASSERT_NE(missing, 0);
    const std::string letter(1, missing);
    for (const std::string& typed : {letter + ":X.BAT", letter + ":\\X.BAT", std::string(1, static_cast<char>(missing + 32)) + ":x"}) {
        SCOPED_TRACE(typed);
        const Raised raised = raisedBy([&] { files.resolve(typed); });
        EXPECT_EQ(raised.number, kDeviceUnavailable);
        EXPECT_EQ(raised.location, locationOf(RaiseSite::NameDrive));
        EXPECT_NE(raised.detail.find(std::string(1, drive()) + ":"), std::string::npos) << raised.detail;
        EXPECT_EQ(raised.detail.find(letter + ":"), std::string::npos) << raised.detail;
    }
}

// DOS counts the current directory in the full name's 129 bytes, in its own
// code page: an e acute is one byte there, though two in UTF-8.
TEST_F(WindowsFileHostTest, TheCurrentDirectoryCountsInThe129Bytes) {
    const std::string name = "ABCDEFGH.BAT";
    struct Case {
        const char* what;
        std::size_t cwdLength;  // of the current directory's full name, in code page 437
        std::string filler;     // one character of the directory's name, in UTF-8
        std::string dosFiller;  // the same in code page 437
        int number;
    };
    const Case cases[] = {
        {"129 bytes", 116, "a", "a", 0},
        {"130 bytes", 117, "a", "a", kBadFileName},
        {"129 bytes, e acute in the directory's name", 116, "\xC3\xA9", "\x82", 0},
        {"130 bytes, e acute in the directory's name", 117, "\xC3\xA9", "\x82", kBadFileName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t count = c.cwdLength - dir.path().size() - 1;
        std::string below;
        std::string dosBelow;
        for (std::size_t i = 0; i < count; ++i) below += c.filler, dosBelow += c.dosFiller;
        dir.makeDirectory(below);
        ASSERT_TRUE(CurrentDirectoryKept::change(dir / below));
        const Raised raised = raisedBy([&] {
            const HostFile file = files.resolve(name);
            EXPECT_EQ(file.dosName, dir / dosBelow + "\\" + name);
            EXPECT_EQ(file.dosName.size(), 129u);
            EXPECT_EQ(file.path, dir / below + "\\" + name);
        });
        EXPECT_EQ(raised.number, c.number);
        // From the root the current directory is not part of the name.
        EXPECT_EQ(raisedBy([&] { files.resolve(belowRoot(name)); }).number, 0);
    }
}

TEST_F(WindowsFileHostTest, CodePage437NamesBecomeTheirUnicodeNames) {
    struct Case {
        std::string typed;
        std::wstring name;
    };
    const Case cases[] = {
        {"\x82t.bat", L"\u00E9T.BAT"},
        {"\x9C\xE1.BAT", L"\u00A3\u00DF.BAT"},
        {"\x8E\x99\x9A", L"\u00C4\u00D6\u00DC"},
        {"A\xFF" "B", L"A\u00A0B"},
        {"\xB0\xDB.\xF8", L"\u2591\u2588.\u00B0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const HostFile file = resolved(c.typed);
        EXPECT_EQ(file.dosName, dir / upperAscii(c.typed));
        EXPECT_EQ(file.path, dir / utf8Of(c.name));
        files.replace(file, kBytes);
        EXPECT_EQ(dir.entries(), std::vector<std::wstring>{c.name});
        DeleteFileW(dir.wide(utf8Of(c.name)).c_str());
    }
}

// In another code page of the answers a typed name's bytes are that code
// page's characters, and so is the current directory's spelling in DOS.
TEST_F(WindowsFileHostTest, NamesInTheCodePageOfTheAnswersBecomeTheirUnicodeNames) {
    const struct {
        int codePage;
        std::string typed;
        std::wstring name;
    } cases[] = {
        {850, "\x9D\xD5.BAT", L"\u00D8\u0131.BAT"},
        {852, "\x9D\xA2" "D\xAB", L"\u0141\u00F3D\u017A"},
        {866, "\x80\x8F.\xE0", L"\u0410\u041F.\u0440"},
        {866, "\xB0\xDB", L"\u2591\u2588"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        WindowsFileHost host(fileSystem, {}, *CodePage::numbered(c.codePage));
        const HostFile file = host.resolve(c.typed);
        EXPECT_EQ(file.path, dir / utf8Of(c.name));
        host.replace(file, kBytes);
        EXPECT_EQ(dir.entries(), std::vector<std::wstring>{c.name});
        DeleteFileW(dir.wide(utf8Of(c.name)).c_str());
    }
    dir.makeDirectory("\u00D8L");
    ASSERT_TRUE(CurrentDirectoryKept::change(dir / "\u00D8L"));
    WindowsFileHost host(fileSystem, {}, *CodePage::numbered(850));
    EXPECT_EQ(host.resolve("X.BAT").dosName, dir / "\x9DL\\X.BAT") << "the current directory in code page 850";
}

TEST_F(WindowsFileHostTest, TheOldFilesAttributesStayAndTheArchiveBitIsSet) {
    constexpr DWORD kSeen = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                            FILE_ATTRIBUTE_READONLY;
    struct Case {
        std::optional<DWORD> old;
        DWORD expected;
    };
    const Case cases[] = {
        {std::nullopt, FILE_ATTRIBUTE_ARCHIVE},  // a new file
        {FILE_ATTRIBUTE_NORMAL, FILE_ATTRIBUTE_ARCHIVE},
        {FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE},
        {FILE_ATTRIBUTE_SYSTEM, FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE},
        {FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE,
         FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.old ? static_cast<int>(*c.old) : -1);
        if (c.old) {
            dir.write("DOORX.BAT", "old");
            dir.setAttributes("DOORX.BAT", *c.old);
        }
        ASSERT_EQ(write("DOORX.BAT").number, 0);
        EXPECT_EQ(dir.attributes("DOORX.BAT") & kSeen, c.expected);
        EXPECT_EQ(dir.read("DOORX.BAT"), std::string(kBytes));
        dir.setAttributes("DOORX.BAT", FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(dir.wide("DOORX.BAT").c_str());
    }
}

// Wine's file system keeps no creation time: this runs on real Windows
// only, and skips under wine (see RealWindowsOnly in tests/CMakeLists.txt).
class RealWindowsOnlyFileHostTest : public WindowsFileHostTest {};

// Replaced, the old file keeps what a move over it would lose: here its
// creation time.
TEST_F(RealWindowsOnlyFileHostTest, TheOldFilesCreationTimeStays) {
    dir.write("DOORX.BAT", "old");
    FILETIME created{};
    {
        HANDLE file = CreateFileW(dir.wide("DOORX.BAT").c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        SYSTEMTIME when{2001, 1, 1, 1, 12, 0, 0, 0};
        ASSERT_TRUE(SystemTimeToFileTime(&when, &created));
        ASSERT_TRUE(SetFileTime(file, &created, nullptr, nullptr));
        CloseHandle(file);
    }
    WIN32_FILE_ATTRIBUTE_DATA before{};
    ASSERT_TRUE(GetFileAttributesExW(dir.wide("DOORX.BAT").c_str(), GetFileExInfoStandard, &before));
    if (CompareFileTime(&before.ftCreationTime, &created) != 0) {
        GTEST_SKIP() << "real Windows only: this file system keeps no creation time (wine's keeps none), "
                        "so the test shows nothing here";
    }
    ASSERT_EQ(write("DOORX.BAT").number, 0);
    WIN32_FILE_ATTRIBUTE_DATA after{};
    ASSERT_TRUE(GetFileAttributesExW(dir.wide("DOORX.BAT").c_str(), GetFileExInfoStandard, &after));
    EXPECT_EQ(CompareFileTime(&after.ftCreationTime, &created), 0);
    EXPECT_EQ(dir.read("DOORX.BAT"), std::string(kBytes));
}

TEST_F(WindowsFileHostTest, AFailedStepRemovesTheTemporaryFileAndKeepsTheOldOne) {
    const std::string old = "@ECHO OFF\r\nOLD\r\n";
    struct Case {
        FileStep step;
        FileFault fault;
        std::size_t partial;  // bytes a failing write takes first
        int number;
        bool newFileToo;      // the step is reached for a new file as well
    };
    const Case cases[] = {
        {FileStep::Lock, FileFault::Locked, 0, kPermissionDenied, false},
        {FileStep::Create, FileFault::NoSpace, 0, kTooManyFiles, true},
        {FileStep::Create, FileFault::TooManyOpen, 0, kTooManyFiles, true},
        {FileStep::Write, FileFault::NoSpace, 0, kDiskFull, true},
        {FileStep::Write, FileFault::NoSpace, 10, kDiskFull, true},
        {FileStep::Write, FileFault::WriteFault, 0, kDeviceFault, true},
        {FileStep::Flush, FileFault::IoError, 0, kDeviceIoError, true},
        {FileStep::Keep, FileFault::Refused, 0, kPathFileAccessError, false},
        {FileStep::Close, FileFault::NoSpace, 0, kDiskFull, true},
        {FileStep::Replace, FileFault::Locked, 0, kPermissionDenied, true},
        {FileStep::Replace, FileFault::NotReady, 0, kDiskNotReady, true},
    };
    for (const Case& c : cases) {
        for (const bool existing : {true, false}) {
            if (!existing && !c.newFileToo) continue;
            SCOPED_TRACE(testing::Message() << "step " << static_cast<int>(c.step) << " fault "
                                            << static_cast<int>(c.fault) << (existing ? " over a file" : " new"));
            if (existing) dir.write("DOORX.BAT", old);
            FaultyFileSystem faulty(fileSystem, c.step, c.fault);
            if (c.partial != 0) faulty.takeBeforeFailing(c.partial);
            EXPECT_EQ(writeThrough(faulty, "DOORX.BAT").number, c.number);
            EXPECT_GE(faulty.calls(c.step), 1);
            if (existing) {
                EXPECT_EQ(dir.read("DOORX.BAT"), old);
                EXPECT_EQ(dir.entries(), std::vector<std::wstring>{L"DOORX.BAT"});
                // The failed attempt left no claim on the file.
                EXPECT_EQ(write("DOORX.BAT").number, 0);
                DeleteFileW(dir.wide("DOORX.BAT").c_str());
            } else {
                EXPECT_EQ(dir.entries(), std::vector<std::wstring>{});
            }
        }
    }
}

// Windows keeps a current directory for every drive; the one of a drive that
// is not current counts in the 129 bytes too.
TEST_F(WindowsFileHostTest, AnotherDriveStartsAtTheDirectoryWindowsKeepsForIt) {
    WindowsScratch other(test::temporaryDirectory());
    ASSERT_FALSE(other.path().empty());
    const char letter = other.path()[0];
    if (letter == drive()) GTEST_SKIP() << "no second drive: set MERIDOX_TEST_DRIVE";
    DriveDirectoryKept kept(letter);
    const std::string name = std::string(1, letter) + ":DOORX.BAT";

    kept.set(other.path());
    const HostFile file = resolved(name);
    EXPECT_EQ(file.dosName, other / "DOORX.BAT");
    EXPECT_EQ(file.path, other / "DOORX.BAT");

    kept.set(std::nullopt);
    EXPECT_EQ(resolved(name).path, std::string(1, letter) + ":\\DOORX.BAT");

    other.makeDirectory(std::string(120, 'x'));
    kept.set(other / std::string(120, 'x'));
    EXPECT_EQ(raisedBy([&] { files.resolve(name); }).number, kBadFileName);
}

TEST_F(WindowsFileHostTest, OnAShareNamesAreTakenFromItsDirectoryUncounted) {
    const std::optional<std::string> share = test::testShare();
    if (!share) GTEST_SKIP() << "no share: set MERIDOX_TEST_SHARE";
    WindowsScratch onShare(*share);
    ASSERT_FALSE(onShare.path().empty());
    const CurrentDirectoryKept leaveShare;  // before the scratch directory goes
    const std::string deep(130, 'd');  // longer than a DOS full name may be
    onShare.makeDirectory("SUB");
    onShare.makeDirectory("SUB\\" + deep);
    ASSERT_TRUE(CurrentDirectoryKept::change(onShare / "SUB"));
    const std::string scratchName = fileSystem.baseName(onShare.path());
    struct Case {
        std::string typed;
        std::string dosName;
        std::string below;
    };
    const Case cases[] = {
        {"x.bat", "X.BAT", "SUB\\X.BAT"},
        {"..\\Y.BAT", "..\\Y.BAT", "Y.BAT"},
        {"..\\..\\" + scratchName + "\\z.bat", "..\\..\\" + upperAscii(scratchName) + "\\Z.BAT", "Z.BAT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const HostFile file = resolved(c.typed);
        EXPECT_EQ(file.dosName, c.dosName);
        EXPECT_EQ(upperAscii(file.path), upperAscii(onShare / c.below));
        files.replace(file, kBytes);
        EXPECT_EQ(onShare.read(c.below), std::string(kBytes));
    }
    // The share's directory is not counted in the 129 bytes.
    ASSERT_TRUE(CurrentDirectoryKept::change(onShare / ("SUB\\" + deep)));
    EXPECT_EQ(upperAscii(resolved("x.bat").path), upperAscii(onShare / ("SUB\\" + deep + "\\X.BAT")));
    ASSERT_TRUE(CurrentDirectoryKept::change(onShare / "SUB"));
    // Above the share's root is above the root.
    EXPECT_EQ(raisedBy([&] { files.resolve("..\\..\\..\\X.BAT"); }).number, kBadFileName);
    // From the root, the name is on the current drive: C:, or the lowest.
    const HostFile rooted = resolved("\\X.BAT");
    EXPECT_EQ(rooted.path.substr(1), ":\\X.BAT");
    EXPECT_EQ(rooted.dosName, rooted.path);
}

TEST_F(WindowsFileHostTest, FindsDirectoriesAndProgramsForTheNotes) {
    dir.makeDirectory("DOORS");
    dir.makeDirectory("DOORS\\QX");
    dir.makeDirectory("DOORS\\QX\\SUB.EXE");
    dir.write("DOORS\\QX\\qx.exe", "MZ");
    dir.write("DOORS\\QX\\\xC3\xA9.COM", "");
    dir.write("FILE.TXT", "x");
    const std::string letter(1, drive());
    const char missing = test::missingDrive();
    EXPECT_TRUE(files.hasDriveMap());

    using Found = DirectoryLookup::Found;
    struct Directory {
        std::string dosPath;
        Found found;
        std::string hostPath;
    };
    const Directory directories[] = {
        {letter + ":" + belowRoot("DOORS\\QX"), Found::Yes, dir / "DOORS\\QX"},
        {letter + ":" + belowRoot("doors\\qx\\"), Found::Yes, dir / "DOORS\\QX"},
        {letter + ":\\", Found::Yes, letter + ":\\"},
        {letter + ":" + belowRoot("DOORS\\NONE"), Found::Missing, ""},
        {letter + ":" + belowRoot("FILE.TXT"), Found::Missing, ""},
        {std::string(1, missing) + ":\\", Found::NoDrive, ""},
        {letter + ":" + belowRoot("BAD|NAME"), Found::Missing, ""},
    };
    for (const Directory& c : directories) {
        SCOPED_TRACE(c.dosPath);
        const DirectoryLookup found = files.lookDirectory(c.dosPath);
        EXPECT_EQ(found.found, c.found);
        EXPECT_EQ(upperAscii(found.hostPath), upperAscii(c.hostPath));
        if (c.found == Found::NoDrive) {
            EXPECT_NE(found.drives.find(letter + ":"), std::string::npos) << found.drives;
        }
    }

    struct Program {
        std::string name;
        bool found;
    };
    const Program programs[] = {
        {"QX.EXE", true},     // on the disk in lower case
        {"\x82.COM", true},   // code page 437
        {"QX.COM", false},
        {"SUB.EXE", false},   // a directory
    };
    const std::string doorDir = dir / "DOORS\\QX";
    for (const Program& c : programs) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(files.findFile(doorDir, c.name).has_value(), c.found);
    }
}

}  // namespace
}  // namespace meridox

namespace meridox {
namespace {

// A board that runs in DOSBox on Windows: its drives are mounts of Windows
// folders, read from a configuration with Windows directories (a quoted one
// with a blank, forward slashes, a relative one). Names land in the mounted
// folders, never on the system's drive of the same letter.
TEST(WindowsMappedDrives, ADosboxConfigurationsMountsAreTheDrives) {
    WindowsScratch dir;
    ASSERT_FALSE(dir.path().empty());
    CurrentDirectoryKept cwd;
    for (const char* sub : {"DOSBOX", "DOSBOX\\C", "DOSBOX\\C\\WC30", "My BBS", "My BBS\\DOORS", "out", "out\\rel"}) {
        dir.makeDirectory(sub);
    }
    std::string slashed = dir / "DOSBOX\\C";
    for (char& ch : slashed) ch = ch == '\\' ? '/' : ch;
    dir.write("dosbox.conf", "[autoexec]\r\nmount c " + slashed + "\r\nmount d \"" + (dir / "My BBS") +
                                 "\"\r\nmount e rel\r\nmount f " + (dir / "NONE") + "\r\n");
    ASSERT_TRUE(CurrentDirectoryKept::change(dir / "out"));
    WindowsDirectories directories;
    DriveTable table;
    ASSERT_NO_THROW(table = driveTableFor({dir / "dosbox.conf"}, {}, directories));
    EXPECT_EQ(upperAscii(table.drives.at('C').dir), upperAscii(dir / "DOSBOX\\C"));
    EXPECT_EQ(upperAscii(table.drives.at('D').dir), upperAscii(dir / "My BBS"));
    EXPECT_EQ(upperAscii(table.drives.at('E').dir), upperAscii(dir / "out\\rel")) << "from the current directory";
    EXPECT_EQ(table.skipped.size(), 1u) << "F: is missing";

    WindowsFileSystem fileSystem;
    WindowsFileHost files(fileSystem, table.map());
    const HostFile file = files.resolve("\\WC30\\DOORX.BAT");
    EXPECT_EQ(file.dosName, "C:\\WC30\\DOORX.BAT") << "outside every mount, C: at its root";
    EXPECT_EQ(upperAscii(file.path), upperAscii(dir / "DOSBOX\\C\\WC30\\DOORX.BAT"));
    files.replace(file, "@ECHO OFF\r\n");
    EXPECT_EQ(dir.read("DOSBOX\\C\\WC30\\DOORX.BAT"), "@ECHO OFF\r\n");

    ASSERT_TRUE(CurrentDirectoryKept::change(dir / "My BBS\\DOORS"));
    const HostFile inside = files.resolve("X.BAT");
    EXPECT_EQ(upperAscii(inside.dosName), "D:\\DOORS\\X.BAT") << "inside a mount, its drive and directory";
    EXPECT_EQ(files.lookDirectory("G:\\").found, DirectoryLookup::Found::NoDrive);
    EXPECT_EQ(files.lookDirectory("G:\\").drives, "C: D: E:");
    EXPECT_EQ(files.lookDirectory("D:\\DOORS").found, DirectoryLookup::Found::Yes);
    EXPECT_EQ(raisedBy([&] { files.resolve("G:\\X.BAT"); }).number, kDeviceUnavailable);
}

// DOSBox calls a folder whose name is no DOS name by a short name (QUEST-~1
// for Quest-Door), which Windows does not know: on a drive map the name
// lands in the folder DOSBox means, as it does on a POSIX host, and where
// several folders may have it nothing is written.
TEST(WindowsMappedDrives, ADosboxShortNameLandsInItsFolder) {
    WindowsScratch dir;
    ASSERT_FALSE(dir.path().empty());
    CurrentDirectoryKept cwd;
    for (const char* sub : {"bbs", "bbs\\Quest-Door", "bbs\\WC", "bbs\\WC\\Quest-One", "bbs\\WC\\Quest-Two", "out"}) {
        dir.makeDirectory(sub);
    }
    ASSERT_TRUE(CurrentDirectoryKept::change(dir / "out"));
    WindowsFileSystem fileSystem;
    WindowsFileHost files(fileSystem, DriveMap{{'D', dir / "bbs"}});

    const HostFile file = files.resolve("D:\\QUEST-~1\\DOORX.BAT");
    EXPECT_EQ(file.dosName, "D:\\QUEST-~1\\DOORX.BAT");
    EXPECT_EQ(upperAscii(file.path), upperAscii(dir / "bbs\\Quest-Door\\DOORX.BAT"));
    files.replace(file, "@ECHO OFF\r\n");
    EXPECT_EQ(dir.read("bbs\\Quest-Door\\DOORX.BAT"), "@ECHO OFF\r\n");
    EXPECT_EQ(upperAscii(files.lookDirectory("D:\\QUEST-~1").hostPath), upperAscii(dir / "bbs\\Quest-Door"));

    const Raised undecided = raisedBy([&] { files.resolve("D:\\WC\\QUEST-~1\\DOORX.BAT"); });
    EXPECT_EQ(undecided.number, kPathNotFound);
    EXPECT_NE(undecided.detail.find("several directories may be the one DOSBox calls"), std::string::npos)
        << undecided.detail;
    EXPECT_EQ(files.lookDirectory("D:\\WC\\QUEST-~1").found, DirectoryLookup::Found::Unchecked);
    EXPECT_EQ(raisedBy([&] { files.resolve("D:\\QUEST-~2\\DOORX.BAT"); }).number, kPathNotFound)
        << "alone with its first letters, Quest-Door is number 1";
}

// Whether the written file is in the board's own directory: Windows' names
// are the same in any case, and with or without separators at the end, but
// a drive's root is C:\ and no shorter.
TEST(WindowsFileHostPaths, TwoSpellingsOfOneDirectoryAreTheSame) {
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"C:\\BBS", "C:\\BBS", true},
        {"C:\\BBS\\", "c:\\bbs", true},
        {"C:\\BBS\\\\", "C:\\BBS/", true},
        {"C:\\", "c:\\", true},
        {"C:\\", "C:", false},
        {"C:\\BBS", "C:\\BBS2", false},
        {"C:\\BBS", "D:\\BBS", false},
    };
    WindowsFileSystem fileSystem;
    WindowsFileHost host(fileSystem);
    for (const auto& c : cases) {
        EXPECT_EQ(host.sameDirectory(c.a, c.b), c.same) << c.a << " and " << c.b;
        EXPECT_EQ(host.sameDirectory(c.b, c.a), c.same) << c.b << " and " << c.a;
    }
}

}  // namespace
}  // namespace meridox
