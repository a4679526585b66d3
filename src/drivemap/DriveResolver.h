#pragma once
// Where a DOS name lands on the mapped directories, found as DOSBox finds
// it, on any host's file system.
//
// The deepest mapped root that holds the host's current directory is the
// current drive, and the rest of the path is its current directory, counted
// in the full name's 129 bytes as DOS counts it; outside every root, the
// start place is current: where DOSBox's prompt stands when [autoexec] is
// done, else C: (or the lowest letter when C: is not mapped) at its root. A name
// is checked against the mapped letters, and each of its directories is
// then found below the drive's root as DOSBox finds a name: exactly as
// spelled; else, where the system does not find names in any case itself,
// the first entry that matches ignoring case (DOORS finds doors); else as
// the short name DOSBox gives a host name that is no DOS name (QUEST-~1
// finds Quest-Door; in DOSBox-X's names A_B~1 finds "a+b") where that can be told. Where a directory holds entries
// that differ only in case (`doors` and `DOORS`), every name there is the one
// DOSBox gives in the directory's order: DOORS the first, DOORS~1 the next.
// A system's own short names are
// not DOSBox's: a name with a "~" that the system finds is taken only when
// an entry is called so. The file itself is the entry of its name in any
// case, or a new one as spelled. Where DOS has long file names, a part is
// the whole of it as typed (Quest-Door), not its 8.3 form (QUEST-DO.OR).
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dos/DosFileName.h"
#include "dos/DosLookup.h"
#include "dos/FileSystem.h"
#include "drivemap/DriveTable.h"
#include "drivemap/PathSpelling.h"

namespace meridox {

// Where a host path lies on a drive map: the deepest drive whose root holds
// it, and the parts of the path below that root. Letter 0 when it lies on
// none.
struct DrivePlace {
    char letter = 0;
    std::vector<std::string> parts;
};
DrivePlace drivePlaceOf(const DriveMap& drives, const std::string& hostPath, const PathSpelling& paths);

// Where a name without a drive lands when the host's current directory lies
// on no drive: where DOSBox's prompt stands when [autoexec] is done, on a
// drive DOS can write on; else C: or the lowest such letter, at its root;
// letter 0 when every drive is read-only.
DrivePlace startPlaceOf(const DriveTable& table);

// A checked DOS name on the host: the root of its drive, and each of its
// parts as the system spells it (those of the current directory as the
// system has them, the rest as typed).
struct PlacedName {
    DosFileName name;
    std::string root;
    std::vector<std::string> parts;
};

class DriveResolver {
public:
    // longNames: DOS has long file names (DOSBox-X with DOS 7 or more), so
    // that each part of a name is found by the whole of it as typed, its case
    // kept for a new file, where the name check cut it to eight and three.
    DriveResolver(FileSystem& files, const PathSpelling& paths, DriveMap map = {}, DrivePlace start = {},
                  DosboxNaming naming = DosboxNaming::Dosbox074, bool longNames = false)
        : files_(files), paths_(paths), map_(std::move(map)), start_(std::move(start)), naming_(naming),
          longNames_(longNames) {}

    const DriveMap& map() const { return map_; }
    bool exists(char letter) const { return map_.count(letter) != 0; }
    // Whether the host's current directory lies below a mapped root.
    bool currentDirectoryMapped();

    // The name checked against the mapped drives (68 says which there are),
    // from the host's current directory as it is now.
    PlacedName place(std::string_view dosName);

    // The host path of the file a placed name names. Raises RunError: 75 for
    // a drive's root, 76 for a directory on the way that is missing or no
    // directory, or one of several a short name may stand for; the error
    // carries the host path as spelled, but for the last.
    std::string filePath(const PlacedName& placed);
    // The directory a placed name names, for the notes: Unchecked when
    // several may be the one a short name stands for.
    DirectoryLookup directory(const PlacedName& placed);
    // A file in a host directory, its name a DOS name, found as a file's
    // part is: for the notes.
    std::optional<std::string> findFile(const std::string& hostDir, const std::string& name);

    // The root and the parts joined as they are spelled, for saying where a
    // file would have gone.
    std::string spelledPath(const PlacedName& placed) const;

private:
    struct AliasUndecided {
        std::string path;
    };
    std::string dosboxNameIn(const std::string& dir, const std::string& part);
    std::string findDirectory(const std::string& dir, const std::string& part);
    std::string findFilePart(const std::string& dir, const std::string& part);
    bool directoryAt(const std::string& path);
    bool hasEntry(const std::string& dir, const std::string& part);
    std::vector<std::string> caseMatches(const std::string& dir, const std::string& part);
    std::optional<std::string> aliasMatch(const std::string& dir, const std::string& part);
    std::optional<std::string> twinMatch(const std::string& dir, const std::string& part);

    FileSystem& files_;
    const PathSpelling& paths_;
    DriveMap map_;
    DrivePlace start_;
    DosboxNaming naming_;
    bool longNames_;
};

}  // namespace meridox
