// The notes after a run and the exit status they make with --strict: an
// answer the key script gave and the form refused is said once, right after
// the run, and is a warning like those about the file.
#include "host/Entry.h"

#include <gtest/gtest.h>

#include "console/ExitStatus.h"

namespace meridox {
namespace {

struct NoFiles : FileHost, DosLookup {
    HostFile resolve(std::string_view dosName) override { return HostFile{std::string(dosName), "/bbs/DOORX.BAT"}; }
    void replace(const HostFile&, std::string_view) override {}
    bool hasDriveMap() const override { return false; }
    DirectoryLookup lookDirectory(std::string_view) override { return {}; }
    std::optional<std::string> findFile(const std::string&, const std::string&) override { return std::nullopt; }
};

// A run that writes C:\BBS\DOORX.BAT from answers the notes find nothing
// wrong with, and whose key script had one answer refused when asked to.
struct OneRunHost : EntryHost {
    bool refusal = false;
    std::string boardDir = "\\BBS";
    NoFiles none;
    std::string said;  // standard error

    DriveKind driveKind() const override { return DriveKind::Mapped; }
    void write(Stream stream, const std::string& text) override {
        if (stream == Stream::Error) said += text;
    }
    void useOptions(const HostOptions&) override {}
    FileHost& files() override { return none; }
    DosLookup& lookup() override { return none; }
    std::vector<std::string> driveList() override { return {}; }
    std::vector<std::string> driveNotes(const FileRecord&) override { return {}; }
    int runOnConsole(const HostOptions&, FileHost& files, SetupAnswers& a, ScriptRecord& script) override {
        a.boardPath = "C:" + boardDir;
        a.boardDrive = "C";
        a.boardDir = boardDir;
        a.doorPath = "C:\\BBS\\QX";
        a.doorDrive = "C";
        a.doorDir = "\\BBS\\QX";
        a.nodeCount = "1";
        a.exeName = "QX";
        a.cfgName = "QX";
        if (refusal) script.refused.push_back(ScriptRefusal{3, "x", "Multi-Node (Y/N)?"});
        files.replace(files.resolve("C:\\BBS\\DOORX.BAT"), "@ECHO OFF\r\n");
        return kExitCompleted;
    }
};

TEST(Entry, ARefusedAnswerIsSaidOnceAndIsAWarningForStrict) {
    const std::string wrote = "meridox: wrote C:\\BBS\\DOORX.BAT as /bbs/DOORX.BAT (11 bytes)\n";
    const std::string refused =
        "meridox: warning: line 3 of the keys, \"x\", was refused at the question \"Multi-Node (Y/N)?\", which was "
        "asked again\n";
    const struct {
        bool refusal;
        std::vector<std::string_view> args;
        int status;
        std::string said;
    } cases[] = {
        {false, {"--strict"}, kExitCompleted, wrote},
        {true, {"--strict"}, kExitWarnings, refused + wrote},
        {true, {}, kExitCompleted, refused + wrote},
        {true, {"--strict", "-q"}, kExitWarnings, ""},
    };
    for (const auto& c : cases) {
        OneRunHost host;
        host.refusal = c.refusal;
        EXPECT_EQ(runEntry(c.args, host), c.status) << c.refusal << " " << c.args.size();
        EXPECT_EQ(host.said, c.said) << c.refusal << " " << c.args.size();
    }
}

// The notes quote the shell that runs the file: DOSBox's when a DOSBox
// configuration gave the map, whether named or found by --dosbox-auto.
TEST(Entry, TheNotesQuoteTheShellOfTheDosThatRunsTheFile) {
    const std::string msDos = "DOS says \"Bad command or file name\"";
    const std::string dosbox = "DOSBox says \"Illegal command: CDWC30.\"";
    const struct {
        std::vector<std::string_view> args;
        const std::string& answer;
    } cases[] = {
        {{}, msDos},
        {{"--drive", "C=/bbs"}, msDos},
        {{"--dosbox", "dosbox.conf"}, dosbox},
        {{"--dosbox-auto"}, dosbox},
        {{"--dosbox-auto=x"}, dosbox},
    };
    for (const auto& c : cases) {
        OneRunHost host;
        host.boardDir = "WC30";
        EXPECT_EQ(runEntry(c.args, host), kExitCompleted) << c.args.size();
        EXPECT_NE(host.said.find("its line CDWC30 is no DOS command: " + c.answer), std::string::npos) << host.said;
    }
}

}  // namespace
}  // namespace meridox
