#include "windows/CriticalErrors.h"

#include <windows.h>

namespace meridox {

// SetErrorMode gives back the flags it replaced, so a first call reads
// them and a second puts them back with this one added (GetErrorMode, which
// would read them alone, is not on Windows XP).
void failCriticalErrorsQuietly() {
    const UINT before = SetErrorMode(SEM_FAILCRITICALERRORS);
    SetErrorMode(before | SEM_FAILCRITICALERRORS);
}

}  // namespace meridox
