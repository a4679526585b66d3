/*
 * Asks a callback about the letters A to Z, picks or lists those it accepts, and rewrites one kind
 * of name-check failure so that its detail carries that list.
 */
#include "dos/DriveLetters.h"

#include "dos/RunError.h"

namespace meridox {

char fallbackDrive(const DriveExists& exists) {
    if (exists(kHostDrive)) return kHostDrive;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if (exists(letter)) return letter;
    }
    return kHostDrive;
}

std::string driveLetters(const DriveExists& exists) {
    std::string letters;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if (exists(letter)) letters += std::string(letters.empty() ? "" : " ") + letter + ":";
    }
    return letters;
}

DosFileName checkNameOnDrives(std::string_view name, const DosDrives& drives) {
    try {
        return checkDosFileName(name, drives);
    } catch (const RunError& error) {
        // Every other number goes on as the same exception, since the list of drives says nothing
        // about it.
        if (error.number() != kDeviceUnavailable) throw;
        throw RunError(error.number(), RaiseSite::NameDrive, "the drives are " + driveLetters(drives.exists));
    }
}

std::string directoryName(std::string_view dosPath) {
    std::string name(dosPath);
    // "D:\" becomes "D:\."; "D:\WC" and an empty name stay as they are.
    if (!name.empty() && isPathSeparator(name.back())) name += '.';
    return name;
}

}  // namespace meridox
