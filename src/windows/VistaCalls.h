#pragma once
// The calls that Windows Vista added and the program uses, looked up in the
// system's DLLs when they are called, with what Windows XP (which has not
// got them) does instead: the 32-bit program starts on XP SP3, and a
// program that imports a function its system lacks does not start at all.
#include <windows.h>

namespace meridox {

// Sets a file's attributes, and each of its times that is not 0, through
// the open handle: SetFileInformationByHandle where kernel32 has it, else
// setBasicInfoThroughNtdll. FALSE with the last error set when it fails.
BOOL setBasicInfo(HANDLE file, const FILE_BASIC_INFO& info);

// The same through ntdll's NtSetInformationFile, which every Windows NT has
// and SetFileInformationByHandle itself calls.
BOOL setBasicInfoThroughNtdll(HANDLE file, const FILE_BASIC_INFO& info);

// GetFinalPathNameByHandleW where kernel32 has it. Without it (Windows XP,
// which has no symbolic links to follow) 0, with ERROR_NOT_SUPPORTED.
DWORD finalPathName(HANDLE file, wchar_t* buffer, DWORD size, DWORD flags);

}  // namespace meridox
