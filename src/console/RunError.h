#pragma once
// A fatal run-time error: an error number that ends the run with a one-line
// report. Raised by the console's argument checks and by the file layer, and
// caught only at the program's entry.
#include <cstdint>
#include <exception>
#include <source_location>
#include <string>
#include <string_view>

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

class RunError : public std::exception {
public:
    explicit RunError(int number, std::source_location where = std::source_location::current());

    int number() const { return number_; }
    // Location of the failing statement, "HHHH:HHHH".
    const std::string& location() const { return location_; }
    const char* what() const noexcept override;

private:
    int number_;
    std::string location_;
};

// The report row: "<message> in module KELDRIN  at address HHHH:HHHH".
std::string runErrorReport(const RunError& error);

// Thrown by line input when the operator types a break (Ctrl+C); caught at the
// program's entry, which runs the break sequence.
struct BreakRequested {};

}  // namespace meridox
