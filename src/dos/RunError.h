#pragma once
// A fatal run-time error: an error number that ends the run with a one-line
// report. Raised by the console's argument checks and by the file layer, and
// caught only at the program's entry.
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <utility>

namespace meridox {

// The error numbers the program can reach.
enum RunErrorNumber : int {
    kIllegalFunctionCall = 5,
    kDeviceFault = 25,
    kDeviceIoError = 57,
    kDiskFull = 61,
    kBadFileName = 64,
    kTooManyFiles = 67,
    kDeviceUnavailable = 68,
    kPermissionDenied = 70,
    kDiskNotReady = 71,
    kDiskMediaError = 72,
    kPathFileAccessError = 75,
    kPathNotFound = 76,
};

// The message of an error number; unknown numbers read "Unprintable error".
std::string_view runErrorMessage(int number);

// The places in the program that raise a RunError. Each has its own fixed
// offset, which the report shows as the second half of its address, so the
// same failure reads the same in every build.
enum class RaiseSite : std::uint16_t {
    SetColour = 0x0127,
    MoveCursor = 0x0163,
    ByteText = 0x0A31,
    RepeatByte = 0x0A5C,
    NameCheck = 0x1F0E,        // a part of the name breaks the rules
    NameDrive = 0x1F3A,        // the name's drive names no drive
    PathMissing = 0x2104,      // a directory of the path is not there
    NotAFile = 0x2139,         // the name is a directory, the root or not a plain file
    ReadOnlyFile = 0x2152,
    FileLook = 0x2210,
    FileList = 0x2236,
    FileLock = 0x2261,
    FileCreate = 0x22A8,
    FileWrite = 0x22D3,
    FileFlush = 0x2307,
    FileKeep = 0x2325,
    FileClose = 0x2348,
    FileReplace = 0x2376,
    FileRemove = 0x239B,
};

class RunError : public std::exception {
public:
    RunError(int number, RaiseSite site);
    // With what the host can say about the failure beyond its number (the
    // directory that is missing, say); never part of the report.
    RunError(int number, RaiseSite site, std::string detail);

    int number() const { return number_; }
    // Location of the failing statement, "HHHH:HHHH".
    const std::string& location() const { return location_; }
    const char* what() const noexcept override;
    const std::string& detail() const { return detail_; }
    // The host path the failure concerns, when the host knows it.
    const std::string& hostPath() const { return hostPath_; }
    RunError withHostPath(std::string path) const {
        RunError copy = *this;
        copy.hostPath_ = std::move(path);
        return copy;
    }

private:
    int number_;
    std::string location_;
    std::string detail_;
    std::string hostPath_;
};

// The report row: "<message> in module KELDRIN  at address HHHH:HHHH".
std::string runErrorReport(const RunError& error);

// Thrown by line input when the operator types a break (Ctrl+C); caught at the
// program's entry, which runs the break sequence.
struct BreakRequested {};

}  // namespace meridox
