#pragma once
// Text for the operator on standard output or standard error in one
// encoding whatever the handle is: on a console through the wide API, so
// that every character shows whatever the console's code page; redirected
// (a file, a pipe) as UTF-8 bytes.
#include <windows.h>

#include <string_view>

namespace meridox {

// `which` is STD_OUTPUT_HANDLE or STD_ERROR_HANDLE; the text is UTF-8.
void writeStandardText(DWORD which, std::string_view utf8);

}  // namespace meridox
