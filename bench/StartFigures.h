#pragma once
// This program against dialog(1), started the same way in the same
// pseudo-terminal size: the time to the first complete frame, the peak
// resident memory and the CPU used while waiting for a key. One call is one
// repetition; nullopt when it went wrong.
#include <optional>
#include <string>
#include <vector>

namespace meridox::bench {

// The first complete frame: for this program the splash (its logo and key
// prompt), for dialog a message box of 10 x 40 (its text and OK button).
struct FrameSample {
    double ms = 0;              // from the start to the frame's last byte
    double peakResidentKb = 0;  // VmHWM once it waits for a key
    double privateKb = 0;       // private resident memory then
};
std::optional<FrameSample> ourFirstFrame(const std::string& binary);
std::optional<FrameSample> dialogFirstFrame(const std::string& dialog);

// Two seconds of waiting for a key.
struct IdleSample {
    double cpuUs = 0;      // CPU time used meanwhile
    double ticks = 0;      // the same in clock ticks (user + system)
    double wakeups = 0;    // context switches meanwhile
};

enum class OurWait { Splash, LineInput };
std::optional<IdleSample> ourIdle(const std::string& binary, OurWait where);
std::optional<IdleSample> dialogIdle(const std::string& dialog);

// dialog's path from PATH, when there is one.
std::optional<std::string> findDialog();

double median(std::vector<double> values);

}  // namespace meridox::bench
