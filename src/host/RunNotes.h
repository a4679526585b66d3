#pragma once
// What the program says on standard error once the terminal is handed back:
// where the batch file went (or why it could not be written), and what the
// confirmed file cannot do on the operator's DOS. The file is always written
// exactly as confirmed; these lines only point at what will not work.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/FileHost.h"
#include "dos/DosLookup.h"
#include "answers/SetupAnswers.h"

namespace meridox {

// What became of the batch file.
struct FileRecord {
    bool attempted = false;   // the run got as far as writing it
    std::string dosName;      // as resolved, or as given when the name was refused
    std::string path;         // the host path tried; empty when the name was refused
    std::size_t bytes = 0;
    bool written = false;
    std::string failure;      // the error's message and the host's detail
};

// A file host that keeps a FileRecord of what passes through it.
class RecordingFileHost : public FileHost {
public:
    explicit RecordingFileHost(FileHost& inner) : inner_(inner) {}

    HostFile resolve(std::string_view dosName) override;
    void replace(const HostFile& file, std::string_view bytes) override;

    const FileRecord& record() const { return record_; }

private:
    FileHost& inner_;
    FileRecord record_;
};

// The lines, each ended by a newline: one for the file, then one per
// warning, each beginning "meridox: warning:". Nothing when the run never
// got as far as writing.
std::vector<std::string> runNotes(const FileRecord& file, const SetupAnswers& confirmed, DosLookup& drives);

}  // namespace meridox
