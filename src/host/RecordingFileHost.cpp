/*
 * Passes resolve and replace on to another file host and notes the outcome in one record; a
 * RunError is noted and then rethrown, so the caller still sees it. Resolve starts the record
 * afresh and alone marks it attempted, so it has to come before replace.
 */
#include "host/RecordingFileHost.h"

#include "dos/RunError.h"

namespace meridox {
namespace {

// The error's message and the host's detail.
std::string failureText(const RunError& error) {
    std::string text(runErrorMessage(error.number()));
    if (!error.detail().empty()) text += ": " + error.detail();
    return text;
}

}  // namespace

HostFile RecordingFileHost::resolve(std::string_view dosName) {
    record_ = FileRecord{};
    record_.attempted = true;
    record_.dosName = std::string(dosName);
    try {
        const HostFile file = inner_.resolve(dosName);
        record_.dosName = file.dosName;
        record_.path = file.path;
        return file;
    } catch (const RunError& error) {
        record_.path = error.hostPath();
        record_.failure = failureText(error);
        throw;
    }
}

void RecordingFileHost::replace(const HostFile& file, std::string_view bytes) {
    record_.dosName = file.dosName;
    record_.path = file.path;
    record_.bytes = bytes.size();
    // Asked before the write, because afterwards the path would give the new file's size.
    if (sizes_ != nullptr) record_.oldBytes = sizes_->fileSize(file.path);
    try {
        inner_.replace(file, bytes);
        record_.written = true;
    } catch (const RunError& error) {
        record_.failure = failureText(error);
        throw;
    }
}

}  // namespace meridox
