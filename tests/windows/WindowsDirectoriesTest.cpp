// A DOSBox configuration read on Windows as DOSBox on Windows reads it: its
// bytes in the ANSI code page, a drive-relative directory from the current
// directory of its drive, and "~" taken as MOUNT and IMGMOUNT take it there.
#include "windows/WindowsDirectories.h"

#include <windows.h>

#include <cstdlib>

#include <gtest/gtest.h>

#include "WindowsFileScratch.h"
#include "dos/AsciiCase.h"
#include "host/DriveNotes.h"
#include "support/FatFloppy.h"
#include "windows/WindowsFileSystem.h"

namespace meridox {
namespace {

using test::CurrentDirectoryKept;
using test::DriveDirectoryKept;
using test::WindowsScratch;

// Text as Notepad saves it in the ANSI code page; nullopt when that code
// page has no byte for one of its characters.
std::optional<std::string> inAnsi(const std::string& utf8) {
    const std::wstring wide = utf16Of(utf8);
    BOOL lost = FALSE;
    const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, &lost);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()), bytes.data(), size,
                        nullptr, &lost);
    if (lost) return std::nullopt;
    return bytes;
}

// An environment variable of the C runtime, which the program reads, set
// for a test and put back after it.
class VariableKept {
public:
    explicit VariableKept(const wchar_t* name) : name_(name) {
        if (const wchar_t* value = _wgetenv(name)) saved_ = value;
    }
    VariableKept(const VariableKept&) = delete;
    VariableKept& operator=(const VariableKept&) = delete;
    ~VariableKept() { _wputenv_s(name_.c_str(), saved_ ? saved_->c_str() : L""); }
    void set(const std::string& value) const { _wputenv_s(name_.c_str(), utf16Of(value).c_str()); }

private:
    std::wstring name_;
    std::optional<std::wstring> saved_;
};

DriveTable tableOf(const WindowsScratch& dir, const std::string& config) {
    dir.write("dosbox.conf", config);
    WindowsDirectories directories;
    DriveTable table;
    EXPECT_NO_THROW(table = driveTableFor({dir / "dosbox.conf"}, {}, directories)) << config;
    return table;
}

// D:\Café in a configuration saved in the ANSI code page is mounted, and a
// line that mounts nothing is told in UTF-8 like every other note.
TEST(WindowsDirectories, AConfigurationInTheAnsiCodePageMountsItsFolders) {
    WindowsScratch dir;
    ASSERT_FALSE(dir.path().empty());
    dir.makeDirectory("Caf\u00E9");
    const std::optional<std::string> cafe = inAnsi(dir / "Caf\u00E9");
    const std::optional<std::string> gone = inAnsi(dir / "Cr\u00E8me");
    if (!cafe || !gone) GTEST_SKIP() << "the ANSI code page " << GetACP() << " has no e acute or e grave";
    if (*cafe == dir / "Caf\u00E9") GTEST_SKIP() << "the ANSI code page is UTF-8";

    const DriveTable table =
        tableOf(dir, "[autoexec]\r\nmount d \"" + *cafe + "\"\r\nmount e \"" + *gone + "\"\r\n");
    ASSERT_EQ(table.drives.count('D'), 1u) << "the folder with the e acute is D:";
    EXPECT_EQ(upperAscii(table.drives.at('D').dir), upperAscii(dir / "Caf\u00E9"));
    ASSERT_EQ(table.skipped.size(), 1u);
    EXPECT_EQ(table.skipped[0].line, "mount e \"" + (dir / "Cr\u00E8me") + "\"");
    EXPECT_EQ(table.skipped[0].why, "no such directory " + (dir / "Cr\u00E8me") + " (DOSBox mounts nothing for it)");
}

// "mount d X:BBS" is BBS in the directory Windows keeps for X:, and the
// note names that directory, not the current one.
// What DOSBox reads of a disk image before it mounts it: the bytes as they
// are (no code page conversion shifts a boot sector's fields), the part asked
// for, and the image's own size.
TEST(WindowsDirectories, APartOfADiskImageIsReadByteForByte) {
    WindowsScratch dir;
    std::string image(3 * 512 + 100, '\0');
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<char>(0xFF - i % 256);
    image[510] = '\x55';
    image[511] = '\xAA';
    dir.write("hdd.img", image);
    WindowsDirectories directories;
    struct Case {
        std::uint64_t offset;
        std::size_t count;
    };
    for (const Case c : {Case{0, 512}, Case{1024, 512}, Case{1536, 512}, Case{4096, 512}}) {
        const auto got = directories.readBytes(dir / "hdd.img", c.offset, c.count);
        ASSERT_TRUE(got) << c.offset;
        EXPECT_EQ(got->size, image.size()) << c.offset;
        EXPECT_EQ(got->bytes, c.offset < image.size() ? image.substr(c.offset, c.count) : "") << c.offset;
    }
    EXPECT_FALSE(directories.readBytes(dir / "none.img", 0, 512));
}

TEST(WindowsDirectories, ADriveRelativeMountIsTakenFromItsDrivesDirectory) {
    WindowsScratch dir;
    WindowsScratch other(test::temporaryDirectory());
    ASSERT_FALSE(dir.path().empty());
    ASSERT_FALSE(other.path().empty());
    const char letter = other.path()[0];
    if (letter == dir.path()[0]) GTEST_SKIP() << "no second drive: set MERIDOX_TEST_DRIVE";
    CurrentDirectoryKept cwd;
    ASSERT_TRUE(CurrentDirectoryKept::change(dir.path()));
    DriveDirectoryKept kept(letter);
    kept.set(other.path());
    other.makeDirectory("BBS");
    dir.makeDirectory("BBS");

    const std::string written = std::string(1, letter) + ":BBS";
    const DriveTable table = tableOf(dir, "[autoexec]\r\nmount d " + written + "\r\nmount e BBS\r\n");
    ASSERT_EQ(table.drives.count('D'), 1u);
    EXPECT_EQ(upperAscii(table.drives.at('D').dir), upperAscii(other / "BBS"));
    EXPECT_EQ(upperAscii(table.drives.at('D').relativeTo), upperAscii(other.path()));
    EXPECT_EQ(upperAscii(table.drives.at('E').relativeTo), upperAscii(dir.path())) << "BBS alone: the current one";

    FileRecord file;
    file.dosName = "C:\\DOORX.BAT";
    const std::vector<std::string> notes = drivesNotes(table, file);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_NE(notes[0].find("D: is " + written + " (" + (dir / "dosbox.conf") + ":2), taken from " +
                            table.drives.at('D').relativeTo + "; DOSBox takes it from the current directory of " +
                            upperAscii(written.substr(0, 2))),
              std::string::npos)
        << notes[0];
}

// DOSBox on Windows mounts "~\DOSC" as written, the folder "~" in the
// current directory; IMGMOUNT puts %HOME% for "~" before a backslash, and
// neither knows %USERPROFILE% or "~/".
TEST(WindowsDirectories, ATildeIsTakenAsDosboxOnWindowsTakesIt) {
    WindowsScratch dir;
    ASSERT_FALSE(dir.path().empty());
    for (const char* sub : {"home", "home\\DOSC", "profile", "profile\\DOSC", "out", "with"}) dir.makeDirectory(sub);
    // Floppy images DOSBox reads, so that only where each is looked for
    // decides whether it mounts.
    const std::string floppy = test::FatFloppy({}).bytes();
    dir.write("home\\disk.img", floppy);
    dir.write("profile\\disk.img", floppy);
    VariableKept home(L"HOME");
    VariableKept profile(L"USERPROFILE");
    home.set(dir / "home");
    profile.set(dir / "profile");
    CurrentDirectoryKept cwd;
    // D: so that some drive results whatever the others do.
    const std::string config = "[autoexec]\r\nmount d " + (dir / "out") +
                               "\r\nmount c ~\\DOSC\r\nimgmount e ~\\disk.img -t floppy\r\nimgmount f ~/disk.img -t floppy\r\n";

    ASSERT_TRUE(CurrentDirectoryKept::change(dir / "out"));
    DriveTable table = tableOf(dir, config);
    EXPECT_EQ(table.drives.count('C'), 0u) << "no folder ~ here";
    ASSERT_EQ(table.images.count('E'), 1u);
    EXPECT_EQ(table.images.at('E').image, (dir / "home") + "\\disk.img");
    EXPECT_EQ(table.images.count('F'), 0u) << "~/ is no home on Windows";
    ASSERT_EQ(table.skipped.size(), 2u);
    EXPECT_EQ(table.skipped[0].why, "no such directory ~\\DOSC (DOSBox mounts nothing for it)");

    dir.makeDirectory("with\\~");
    dir.makeDirectory("with\\~\\DOSC");
    ASSERT_TRUE(CurrentDirectoryKept::change(dir / "with"));
    table = tableOf(dir, config);
    ASSERT_EQ(table.drives.count('C'), 1u);
    EXPECT_EQ(upperAscii(table.drives.at('C').dir), upperAscii(dir / "with\\~\\DOSC"));
}

}  // namespace
}  // namespace meridox
