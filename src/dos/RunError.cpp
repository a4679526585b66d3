/*
 * Turns an error number and a raise site into the text a fatal error shows. The constructors
 * format the address once, the message is looked up from the number whenever it is asked for, and
 * the report joins the two. The detail is kept apart and does not enter the report.
 */
#include "dos/RunError.h"

#include <array>
#include <cstdio>
#include <utility>

namespace meridox {
namespace {

constexpr std::array<std::pair<int, std::string_view>, 12> kMessages{{
    {kIllegalFunctionCall, "Illegal function call"},
    {kDeviceFault, "Device fault"},
    {kDeviceIoError, "Device I/O error"},
    {kDiskFull, "Disk full"},
    {kBadFileName, "Bad file name"},
    {kTooManyFiles, "Too many files"},
    {kDeviceUnavailable, "Device unavailable"},
    {kPermissionDenied, "Permission denied"},
    {kDiskNotReady, "Disk not ready"},
    {kDiskMediaError, "Disk-media error"},
    {kPathFileAccessError, "Path/File access error"},
    {kPathNotFound, "Path not found"},
}};

// The program's one code module, as it is loaded.
constexpr std::uint16_t kModuleSegment = 0x0B6C;

}  // namespace

std::string_view runErrorMessage(int number) {
    for (const auto& [n, text] : kMessages) {
        if (n == number) return text;
    }
    return "Unprintable error";
}

RunError::RunError(int number, RaiseSite site) : number_(number) {
    char buf[16];
    // Two groups of four hex digits: NameDrive gives "0B6C:1F3A", nine characters and the NUL,
    // which fit the 16 bytes.
    std::snprintf(buf, sizeof buf, "%04X:%04X", kModuleSegment, static_cast<unsigned>(site));
    location_ = buf;
}

// Delegates, so that the address is formatted in one place.
RunError::RunError(int number, RaiseSite site, std::string detail) : RunError(number, site) {
    detail_ = std::move(detail);
}

// The messages are string literals, so their data is NUL-terminated.
const char* RunError::what() const noexcept { return runErrorMessage(number_).data(); }

std::string runErrorReport(const RunError& error) {
    std::string row(runErrorMessage(error.number()));
    row += " in ";
    row += "module ";
    row += "KELDRIN ";
    row += " at address ";
    row += error.location();
    return row;
}

}  // namespace meridox
