#pragma once
// Replacing a file whole, on any host's FileSystem.
//
// The content goes to a temporary file in the same directory, which is
// flushed to the disk, given the old file's owner and attributes (a new file
// keeps what the host gives it) and put over the name only once every byte
// is written. On any failure the temporary file is removed, the old file
// stays exactly as it was, and the failure becomes the file layer's error
// number (RunError). The one exception is a host's replace that failed
// half-way and left the name empty: then the temporary file stays, and the
// error's detail says where the new and the old content are.
#include <string>
#include <string_view>

#include "dos/FileSystem.h"
#include "dos/RunError.h"

namespace meridox {

// Raises the file layer's RunError for a failure at a step.
[[noreturn]] void raiseFileFault(FileStep step, FileFault fault);

// Raises it unless the operation succeeded.
inline void checkFileStep(FileStep step, FileFault fault) {
    if (fault != FileFault::None) raiseFileFault(step, fault);
}

// Replaces the file at path with exactly these bytes. What stands there must
// be a plain file that anyone may write, and no other program may hold it
// locked; a symbolic link is written through. Nothing there: a new file.
void replaceFileWhole(FileSystem& files, const std::string& path, std::string_view bytes);

}  // namespace meridox
