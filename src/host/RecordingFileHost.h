#pragma once
// A file host that keeps a record of what became of the batch file, for the
// notes after the run.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "dos/DosLookup.h"
#include "dos/FileHost.h"

namespace meridox {

// What became of the batch file.
struct FileRecord {
    bool attempted = false;   // the run got as far as writing it
    std::string dosName;      // as resolved, or as given when the name was refused
    std::string path;         // the host path tried; empty when the name was refused
    std::size_t bytes = 0;
    bool written = false;
    std::string failure;      // the error's message and the host's detail
    // The size of the file of that name that was there before: the write
    // replaced it (or would have). nullopt for a new file.
    std::optional<std::uintmax_t> oldBytes;
};

class RecordingFileHost : public FileHost {
public:
    // sizes, when given, tells the size of a file the write replaces.
    explicit RecordingFileHost(FileHost& inner, DosLookup* sizes = nullptr) : inner_(inner), sizes_(sizes) {}

    HostFile resolve(std::string_view dosName) override;
    void replace(const HostFile& file, std::string_view bytes) override;

    const FileRecord& record() const { return record_; }

private:
    FileHost& inner_;
    DosLookup* sizes_;
    FileRecord record_;
};

}  // namespace meridox
