#pragma once
// The program's exit statuses, on every host.
namespace meridox {

inline constexpr int kExitCompleted = 0;
// After the report of a fatal run-time error, or when the run could not
// start (no console to draw on).
inline constexpr int kExitRunError = 1;
// The command line cannot be used.
inline constexpr int kExitUsage = 2;
// With --strict: the run completed and wrote the file, and the notes after
// it warn of something DOS will do with it.
inline constexpr int kExitWarnings = 3;
// After a break; a signal that ends the run gives 128 + its number.
inline constexpr int kExitSignalBase = 128;
inline constexpr int kExitBreak = kExitSignalBase + 2;

}  // namespace meridox
