// Where a DOS name lands on a drive map, on a small file system in memory: a
// table of names typed from a current directory and where they land (or the
// error), on a system that tells names apart by case and on one that finds
// them in any case and has short names of its own.
#include "drivemap/DriveResolver.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "dos/AsciiCase.h"
#include "dos/PathParts.h"
#include "dos/RunError.h"

namespace meridox {
namespace {

// Paths as on POSIX: one root, parts between slashes.
class SlashPaths final : public PathSpelling {
public:
    explicit SlashPaths(bool caseBlind) : caseBlind_(caseBlind) {}
    SplitPath split(std::string_view path) const override { return SplitPath{"/", pathParts(path, "/")}; }
    bool caseBlind() const override { return caseBlind_; }

private:
    bool caseBlind_;
};

// Directories and files in memory. A case-blind one finds a path in any case
// and also by the short names it gives some entries itself.
class MemoryFiles final : public FileSystem {
public:
    MemoryFiles(std::set<std::string> dirs, std::set<std::string> files, bool caseBlind)
        : dirs_(std::move(dirs)), files_(std::move(files)), caseBlind_(caseBlind) {}

    std::string cwd = "/";
    std::map<std::string, std::string> systemShortNames;  // path -> the path it stands for
    // A directory's entries in the order the system lists them (else byte
    // order).
    std::map<std::string, std::vector<std::string>> listOrder;

    FileFault currentDirectory(std::string& path) override {
        path = cwd;
        return FileFault::None;
    }
    FileFault inspect(const std::string& path, bool, FileInfo& info) override {
        const std::string found = lookUp(path);
        if (dirs_.count(found) != 0) info.kind = FileKind::Directory;
        else if (files_.count(found) != 0) info.kind = FileKind::File;
        else return FileFault::Missing;
        return FileFault::None;
    }
    FileFault list(const std::string& dir, std::vector<std::string>& names) override {
        if (dirs_.count(dir) == 0) return FileFault::Missing;
        if (const auto order = listOrder.find(dir); order != listOrder.end()) {
            names = order->second;
            return FileFault::None;
        }
        for (const auto* set : {&dirs_, &files_}) {
            for (const std::string& path : *set) {
                if (path != "/" && parent(path) == dir) names.push_back(baseName(path));
            }
        }
        return FileFault::None;
    }
    std::string join(const std::string& dir, const std::string& name) const override {
        return dir == "/" ? "/" + name : dir + "/" + name;
    }
    std::string parent(const std::string& path) const override {
        const std::size_t slash = path.rfind('/');
        return slash == 0 ? "/" : path.substr(0, slash);
    }
    std::string baseName(const std::string& path) const override { return path.substr(path.rfind('/') + 1); }

    // Nothing is written here.
    FileFault resolveLink(const std::string&, std::string&) override { return FileFault::Refused; }
    FileFault checkWritable(const std::string&) override { return FileFault::Refused; }
    FileFault claim(const std::string&, Handle&) override { return FileFault::Refused; }
    FileFault createExclusive(const std::string&, bool, Handle&) override { return FileFault::Refused; }
    FileFault write(Handle, const char*, std::size_t, std::size_t&) override { return FileFault::Refused; }
    FileFault flush(Handle) override { return FileFault::Refused; }
    FileFault keepAttributes(Handle, const FileInfo&) override { return FileFault::Refused; }
    FileFault close(Handle) override { return FileFault::Refused; }
    FileFault replace(const std::string&, const std::string&, Handle, ReplaceLeftover&) override {
        return FileFault::Refused;
    }
    FileFault remove(const std::string&) override { return FileFault::Refused; }
    FileFault flushDirectory(const std::string&) override { return FileFault::Refused; }

private:
    std::string lookUp(const std::string& path) const {
        if (!caseBlind_) return path;
        for (const auto& [shortName, target] : systemShortNames) {
            if (sameIgnoringAsciiCase(shortName, path)) return target;
        }
        for (const auto* set : {&dirs_, &files_}) {
            for (const std::string& entry : *set) {
                if (sameIgnoringAsciiCase(entry, path)) return entry;
            }
        }
        return path;
    }

    std::set<std::string> dirs_;
    std::set<std::string> files_;
    bool caseBlind_;
};

const DriveMap kMap{{'C', "/dos/c"}, {'D', "/dos/c/games"}, {'E', "/srv"}};

const std::set<std::string> kDirs{"/",
                                  "/dos",
                                  "/dos/c",
                                  "/dos/c/WC",
                                  "/dos/c/doors",
                                  "/dos/c/doors/qx",
                                  "/dos/c/games",
                                  "/dos/c/games/qx",
                                  "/dos/c/games/Quest-Door",
                                  "/srv",
                                  "/srv/Quest-One",
                                  "/srv/Quest-Two",
                                  "/home"};
const std::set<std::string> kFiles{"/dos/c/WC/config.bat", "/dos/c/FILE"};

// Where a name lands ("C:\WC\X.BAT /dos/c/WC/X.BAT"), or its error ("error 76:
// no directory /dos/c/NONE").
std::string landing(DriveResolver& resolver, const std::string& dosName) {
    try {
        const PlacedName placed = resolver.place(dosName);
        const std::string path = resolver.filePath(placed);
        return placed.name.fullName() + " " + path;
    } catch (const RunError& error) {
        return "error " + std::to_string(error.number()) + ": " + error.detail();
    }
}

struct Landing {
    const char* cwd;
    const char* dosName;
    std::string lands;
};

TEST(DriveResolver, NamesLandAsDosboxFindsThem) {
    const Landing cases[] = {
        // exactly as spelled, and the current directory counted
        {"/dos/c/WC", "X.BAT", "C:\\WC\\X.BAT /dos/c/WC/X.BAT"},
        // a directory in another case; a file in another case is that file
        {"/home", "\\DOORS\\QX\\X.BAT", "C:\\DOORS\\QX\\X.BAT /dos/c/doors/qx/X.BAT"},
        {"/home", "\\WC\\CONFIG.BAT", "C:\\WC\\CONFIG.BAT /dos/c/WC/config.bat"},
        // DOSBox's short name of a folder alone with its first letters
        {"/home", "D:\\QUEST-~1\\X.BAT", "D:\\QUEST-~1\\X.BAT /dos/c/games/Quest-Door/X.BAT"},
        {"/home", "D:\\QUEST-~2\\X.BAT", "error 76: no directory /dos/c/games/QUEST-~2"},
        // two folders that may be QUEST-~1
        {"/home", "E:\\QUEST-~1\\X.BAT", "error 76: several directories may be the one DOSBox calls /srv/QUEST-~1"},
        // nested roots: the deepest holding the current directory
        {"/dos/c/games/qx", "X.BAT", "D:\\qx\\X.BAT /dos/c/games/qx/X.BAT"},  // as the host spells it
        {"/dos/c/games/qx", "C:X.BAT", "C:\\X.BAT /dos/c/X.BAT"},
        // a current folder whose name is no DOS name: DOSBox's short name
        // where it can be told, else as the host spells it
        {"/dos/c/games/Quest-Door", "X.BAT", "D:\\QUEST-~1\\X.BAT /dos/c/games/Quest-Door/X.BAT"},
        {"/srv/Quest-One", "X.BAT", "E:\\Quest-One\\X.BAT /srv/Quest-One/X.BAT"},
        {"/dos/c/doors", "..\\X.BAT", "C:\\X.BAT /dos/c/X.BAT"},
        // outside every root: C: at its root
        {"/home", "X.BAT", "C:\\X.BAT /dos/c/X.BAT"},
        {"/dos", "E:X.BAT", "E:\\X.BAT /srv/X.BAT"},
        // what is missing, a file where a directory should be, the root
        {"/home", "\\NONE\\X.BAT", "error 76: no directory /dos/c/NONE"},
        {"/home", "\\FILE\\X.BAT", "error 76: /dos/c/FILE is not a directory"},
        {"/home", "\\WC\\CONFIG.BAT\\X.BAT", "error 76: no directory /dos/c/WC/CONFIG.BAT"},
        {"/home", "D:\\.", "error 75: the name is a drive's root directory"},
        {"/home", "F:\\X.BAT", "error 68: the drives are C: D: E:"},
    };
    const SlashPaths paths(false);
    for (const Landing& c : cases) {
        MemoryFiles files(kDirs, kFiles, false);
        files.cwd = c.cwd;
        DriveResolver resolver(files, paths, kMap);
        EXPECT_EQ(landing(resolver, c.dosName), c.lands) << c.dosName << " from " << c.cwd;
    }
}

// Folders that differ only in case, as unzipping leaves them: DOSBox calls
// the first in the directory's order DOORS and the next DOORS~1, and so do
// the names here, whichever spelling is first; files likewise.
TEST(DriveResolver, CaseTwinsAreTheOnesDosboxNames) {
    const std::set<std::string> dirs{"/", "/c", "/c/WC", "/c/WC/doors", "/c/WC/DOORS", "/c/WC/doors/qx"};
    const std::set<std::string> files{"/c/WC/run.bat", "/c/WC/RUN.BAT"};
    const struct {
        std::vector<std::string> order;  // of /c/WC
        const char* dosName;
        const char* lands;
    } cases[] = {
        {{"doors", "DOORS", "run.bat", "RUN.BAT"}, "\\WC\\DOORS\\QX\\X.BAT", "C:\\WC\\DOORS\\QX\\X.BAT /c/WC/doors/qx/X.BAT"},
        {{"doors", "DOORS", "run.bat", "RUN.BAT"}, "\\WC\\DOORS~1\\X.BAT", "C:\\WC\\DOORS~1\\X.BAT /c/WC/DOORS/X.BAT"},
        {{"DOORS", "doors", "RUN.BAT", "run.bat"}, "\\WC\\DOORS\\X.BAT", "C:\\WC\\DOORS\\X.BAT /c/WC/DOORS/X.BAT"},
        {{"DOORS", "doors", "RUN.BAT", "run.bat"}, "\\WC\\doors~1\\qx\\X.BAT", "C:\\WC\\DOORS~1\\QX\\X.BAT /c/WC/doors/qx/X.BAT"},
        {{"doors", "DOORS", "run.bat", "RUN.BAT"}, "\\WC\\RUN.BAT", "C:\\WC\\RUN.BAT /c/WC/run.bat"},
        {{"doors", "DOORS", "run.bat", "RUN.BAT"}, "\\WC\\RUN~1.BAT", "C:\\WC\\RUN~1.BAT /c/WC/RUN.BAT"},
        {{"DOORS", "doors", "RUN.BAT", "run.bat"}, "\\WC\\run.bat", "C:\\WC\\RUN.BAT /c/WC/RUN.BAT"},
        {{"doors", "DOORS", "run.bat", "RUN.BAT"}, "\\WC\\DOORS~2\\X.BAT", "error 76: no directory /c/WC/DOORS~2"},
    };
    const SlashPaths paths(false);
    for (const auto& c : cases) {
        MemoryFiles memory(dirs, files, false);
        memory.cwd = "/home";
        memory.listOrder["/c/WC"] = c.order;
        DriveResolver resolver(memory, paths, DriveMap{{'C', "/c"}});
        EXPECT_EQ(landing(resolver, c.dosName), c.lands) << c.dosName << " with " << c.order.front() << " first";
    }
}

// Outside every mapped directory a name lands where the start place says:
// where DOSBox's prompt stood, its directory counted.
TEST(DriveResolver, OutsideTheMapANameStartsWhereThePromptStood) {
    const SlashPaths paths(false);
    MemoryFiles files(kDirs, kFiles, false);
    files.cwd = "/home";
    DriveResolver atWc(files, paths, kMap, DrivePlace{'C', {"WC"}});
    EXPECT_EQ(landing(atWc, "X.BAT"), "C:\\WC\\X.BAT /dos/c/WC/X.BAT");
    EXPECT_EQ(landing(atWc, "E:X.BAT"), "E:\\X.BAT /srv/X.BAT");
    DriveResolver onE(files, paths, kMap, DrivePlace{'E', {}});
    EXPECT_EQ(landing(onE, "X.BAT"), "E:\\X.BAT /srv/X.BAT");
    // inside a mapped directory the host's own place counts
    files.cwd = "/dos/c/doors";
    EXPECT_EQ(landing(atWc, "X.BAT"), "C:\\doors\\X.BAT /dos/c/doors/X.BAT");
}

TEST(StartPlace, WhereThePromptStandsOnADriveDosCanWriteOn) {
    DriveTable table;
    table.drives['C'] = MappedDrive{"/c", "x", false, {}, "/c"};
    table.drives['D'] = MappedDrive{"/d", "x", false, {}, "/d"};
    table.drives['A'] = MappedDrive{"/cd", "x", true, {}, "/cd"};
    const struct {
        char prompt;
        std::vector<std::string> parts;
        char letter;
        std::size_t depth;
    } cases[] = {
        {'D', {"WC"}, 'D', 1},
        {'A', {}, 'C', 0},   // a CD-ROM is never the start
        {0, {}, 'C', 0},     // on DOSBox's Z:
        {'Q', {}, 'C', 0},   // no such drive
    };
    for (const auto& c : cases) {
        table.prompt = DrivePrompt{c.prompt, c.parts};
        const DrivePlace start = startPlaceOf(table);
        EXPECT_EQ(start.letter, c.letter) << c.prompt;
        EXPECT_EQ(start.parts.size(), c.depth) << c.prompt;
    }
    // C: comes before a lower letter DOS can write on.
    table.drives['B'] = MappedDrive{"/b", "x", false, {}, "/b"};
    table.prompt = {};
    EXPECT_EQ(startPlaceOf(table).letter, 'C');
    table.drives.erase('B');
    // No C:: the lowest letter DOS can write on, not the CD-ROM's A:.
    table.drives.erase('C');
    table.prompt = {};
    EXPECT_EQ(startPlaceOf(table).letter, 'D');
    table.drives.erase('D');
    EXPECT_EQ(startPlaceOf(table).letter, 0);
}

// A system that finds names in any case finds them itself, as spelled; a
// short name of its own is not DOSBox's.
TEST(DriveResolver, OnACaseBlindSystemNamesAreSpelledAsTyped) {
    const Landing cases[] = {
        {"/DOS/C/wc", "X.BAT", "C:\\wc\\X.BAT /dos/c/wc/X.BAT"},
        {"/home", "\\DOORS\\QX\\X.BAT", "C:\\DOORS\\QX\\X.BAT /dos/c/DOORS/QX/X.BAT"},
        {"/home", "\\WC\\CONFIG.BAT", "C:\\WC\\CONFIG.BAT /dos/c/WC/CONFIG.BAT"},
        {"/home", "D:\\QUEST-~1\\X.BAT", "D:\\QUEST-~1\\X.BAT /dos/c/games/Quest-Door/X.BAT"},
        {"/home", "D:\\QUEST-~2\\X.BAT", "error 76: no directory /dos/c/games/QUEST-~2"},
        {"/home", "E:\\QUEST-~1\\X.BAT", "error 76: several directories may be the one DOSBox calls /srv/QUEST-~1"},
        {"/home", "\\FILE\\X.BAT", "error 76: /dos/c/FILE is not a directory"},
    };
    const SlashPaths paths(true);
    for (const Landing& c : cases) {
        MemoryFiles files(kDirs, kFiles, true);
        files.systemShortNames["/dos/c/games/QUEST-~2"] = "/dos/c/games/Quest-Door";
        files.cwd = c.cwd;
        DriveResolver resolver(files, paths, kMap);
        EXPECT_EQ(landing(resolver, c.dosName), c.lands) << c.dosName << " from " << c.cwd;
    }
}

// A folder called "a+b" is A_B~1 to DOSBox-X, and to DOSBox 0.74 (and
// DOSBox Staging) no folder at all: it keeps the name, which DOS cannot type.
// From inside it, the current directory is named as each DOSBox names it.
TEST(DriveResolver, DosboxXShortNamesLandInTheFolderDosboxXMeans) {
    const std::set<std::string> dirs{"/", "/c", "/c/DOORS", "/c/DOORS/a+b", "/c/DOORS/p=q"};
    const struct {
        DosboxNaming naming;
        const char* cwd;
        const char* dosName;
        const char* lands;
    } cases[] = {
        {DosboxNaming::DosboxX, "/home", "\\DOORS\\A_B~1\\X.BAT", "C:\\DOORS\\A_B~1\\X.BAT /c/DOORS/a+b/X.BAT"},
        {DosboxNaming::DosboxX, "/home", "\\doors\\p_q~1\\X.BAT", "C:\\DOORS\\P_Q~1\\X.BAT /c/DOORS/p=q/X.BAT"},
        {DosboxNaming::DosboxX, "/c/DOORS/a+b", "X.BAT", "C:\\DOORS\\A_B~1\\X.BAT /c/DOORS/a+b/X.BAT"},
        {DosboxNaming::DosboxX, "/home", "\\DOORS\\A_B~2\\X.BAT", "error 76: no directory /c/DOORS/A_B~2"},
        {DosboxNaming::Dosbox074, "/home", "\\DOORS\\A_B~1\\X.BAT", "error 76: no directory /c/DOORS/A_B~1"},
    };
    const SlashPaths paths(false);
    for (const auto& c : cases) {
        MemoryFiles memory(dirs, {}, false);
        memory.cwd = c.cwd;
        DriveResolver resolver(memory, paths, DriveMap{{'C', "/c"}}, {}, c.naming);
        EXPECT_EQ(landing(resolver, c.dosName), c.lands) << c.dosName << " from " << c.cwd;
    }
}

// With long file names on (DOSBox-X with DOS 7 or more) a folder's long
// name is the folder of that name, found in any case; the name check still
// refuses what it refuses, and a new file keeps the case it was typed in.
// Without them (DOSBox 0.74, DOSBox-X with DOS 5) the check's 8.3 form is
// what DOS looks for: QUEST-DOOR is QUEST-DO.OR, a folder that is not there.
TEST(DriveResolver, LongNamesLandInTheFolderOfThatName) {
    const std::set<std::string> dirs{"/", "/c", "/c/Quest-Door", "/c/Quest.Door", "/c/DOORS", "/c/a+b"};
    const std::set<std::string> files{"/c/Quest-Door/DoorX.bat"};
    enum { k074, kXver5, kXver7 };
    const struct {
        int dosbox;
        const char* dosName;
        const char* lands;
    } cases[] = {
        {k074, "\\QUEST-DOOR\\DOORX.BAT", "error 76: no directory /c/QUEST-DO.OR"},
        {kXver5, "\\QUEST-DOOR\\DOORX.BAT", "error 76: no directory /c/QUEST-DO.OR"},
        {kXver7, "\\QUEST-DOOR\\NEW.BAT", "C:\\QUEST-DOOR\\NEW.BAT /c/Quest-Door/NEW.BAT"},
        {kXver7, "\\Quest-Door\\new.bat", "C:\\QUEST-DOOR\\NEW.BAT /c/Quest-Door/new.bat"},
        {k074, "\\Quest-Door\\new.bat", "error 76: no directory /c/QUEST-DO.OR"},
        // a file there in another case is that file
        {kXver7, "\\QUEST-DOOR\\DOORX.BAT", "C:\\QUEST-DOOR\\DOORX.BAT /c/Quest-Door/DoorX.bat"},
        // an extension longer than three
        {kXver7, "\\QUEST.DOOR\\X.BAT", "C:\\QUEST.DOOR\\X.BAT /c/Quest.Door/X.BAT"},
        {k074, "\\QUEST.DOOR\\X.BAT", "error 76: no directory /c/QUEST.DOO"},
        // the short name still names it, and an 8.3 name is found as before
        {kXver7, "\\QUEST-~1\\X.BAT", "C:\\QUEST-~1\\X.BAT /c/Quest-Door/X.BAT"},
        {k074, "\\QUEST-~1\\X.BAT", "C:\\QUEST-~1\\X.BAT /c/Quest-Door/X.BAT"},
        {kXver7, "\\doors\\X.BAT", "C:\\DOORS\\X.BAT /c/DOORS/X.BAT"},
        {kXver7, "\\NEW\\X.BAT", "error 76: no directory /c/NEW"},
        // what the name check refuses stays refused
        {kXver7, "\\A+B\\X.BAT", "error 64: the character + is not allowed in a DOS name"},
        {kXver7, "\\QUEST-DOOR\\DOORXBATX.BAT", "error 64: DOORXBATX.BAT has more than eight characters before its extension"},
        {kXver7, "\\A.B.C\\X.BAT", "error 64: A.B.C has more than one dot"},
    };
    const SlashPaths paths(false);
    for (const auto& c : cases) {
        MemoryFiles memory(dirs, files, false);
        memory.cwd = "/home";
        DriveResolver resolver(memory, paths, DriveMap{{'C', "/c"}}, {},
                               c.dosbox == k074 ? DosboxNaming::Dosbox074 : DosboxNaming::DosboxX, c.dosbox == kXver7);
        EXPECT_EQ(landing(resolver, c.dosName), c.lands) << c.dosName << " in " << c.dosbox;
    }
}

TEST(DriveResolver, AFailedNameSaysWhereItWouldHaveGone) {
    MemoryFiles files(kDirs, kFiles, false);
    const SlashPaths paths(false);
    DriveResolver resolver(files, paths, kMap);
    const auto hostPathOf = [&](const std::string& dosName) {
        try {
            resolver.filePath(resolver.place(dosName));
        } catch (const RunError& error) {
            return error.hostPath();
        }
        return std::string("no error");
    };
    EXPECT_EQ(hostPathOf("\\NONE\\X.BAT"), "/dos/c/NONE/X.BAT");
    EXPECT_EQ(hostPathOf("D:\\."), "/dos/c/games");
    EXPECT_EQ(hostPathOf("E:\\QUEST-~1\\X.BAT"), "") << "no one place";
}

TEST(DriveResolver, DirectoriesAndFilesForTheNotes) {
    MemoryFiles files(kDirs, kFiles, false);
    files.cwd = "/dos/c/WC";
    const SlashPaths paths(false);
    DriveResolver resolver(files, paths, kMap);
    using Found = DirectoryLookup::Found;
    const struct {
        const char* dosPath;
        Found found;
        std::string hostPath;
    } cases[] = {
        {"C:\\DOORS\\QX", Found::Yes, "/dos/c/doors/qx"},
        {"D:\\QUEST-~1", Found::Yes, "/dos/c/games/Quest-Door"},
        {".", Found::Yes, "/dos/c/WC"},
        {"D:\\.", Found::Yes, "/dos/c/games"},
        {"E:\\QUEST-~1", Found::Unchecked, ""},
        {"C:\\FILE", Found::Missing, ""},
        {"C:\\NONE", Found::Missing, ""},
    };
    for (const auto& c : cases) {
        const DirectoryLookup found = resolver.directory(resolver.place(c.dosPath));
        EXPECT_EQ(found.found, c.found) << c.dosPath;
        EXPECT_EQ(found.hostPath, c.hostPath) << c.dosPath;
    }
    EXPECT_EQ(resolver.findFile("/dos/c/WC", "CONFIG.BAT"), "/dos/c/WC/config.bat");
    EXPECT_EQ(resolver.findFile("/dos/c", "DOORS"), std::nullopt) << "a directory is no file";
    EXPECT_EQ(resolver.findFile("/dos/c", "NONE.EXE"), std::nullopt);
}

TEST(DrivePlace, TheDeepestDriveHoldingThePath) {
    const DriveMap drives{{'C', "/dos/c"}, {'D', "/dos/c/games"}, {'E', "/srv"}, {'F', "/dos/cd"}, {'G', "/srv"}};
    const struct {
        const char* path;
        bool caseBlind;
        char letter;
        std::vector<std::string> parts;
    } cases[] = {
        {"/dos/c", false, 'C', {}},
        {"/dos/c/WC/SUB", false, 'C', {"WC", "SUB"}},
        {"/dos/c/games", false, 'D', {}},
        {"/dos/c/games/qx", false, 'D', {"qx"}},
        {"/dos/cd/x", false, 'F', {"x"}},
        {"/srv/x", false, 'E', {"x"}},  // two letters of one directory: the first
        {"/dos/cx", false, 0, {}},
        {"/dos", false, 0, {}},
        {"/home/sysop", false, 0, {}},
        {"/DOS/C/Games/QX", false, 0, {}},
        {"/DOS/C/Games/QX", true, 'D', {"QX"}},
    };
    for (const auto& c : cases) {
        const DrivePlace place = drivePlaceOf(drives, c.path, SlashPaths(c.caseBlind));
        EXPECT_EQ(place.letter, c.letter) << c.path;
        EXPECT_EQ(place.parts, c.parts) << c.path;
    }
    const DrivePlace whole = drivePlaceOf(DriveMap{{'C', "/"}}, "/home/x", SlashPaths(false));
    EXPECT_EQ(whole.letter, 'C');
    EXPECT_EQ(whole.parts, (std::vector<std::string>{"home", "x"}));
}

}  // namespace
}  // namespace meridox
