#include "windows/VistaCalls.h"

namespace meridox {
namespace {

// A function of a DLL the process has loaded as the type it is called by,
// or nullptr when the DLL has not got it. Looked up at each call: they are
// made once or twice a run.
template <typename Function>
Function systemFunction(const wchar_t* dll, const char* name) {
    const HMODULE module = GetModuleHandleW(dll);
    if (module == nullptr) return nullptr;
    // Through void (*)(), the type that converts to any other function type
    // without a warning.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

using SetFileInformationByHandleCall = BOOL(WINAPI*)(HANDLE, FILE_INFO_BY_HANDLE_CLASS, LPVOID, DWORD);
using GetFinalPathNameByHandleCall = DWORD(WINAPI*)(HANDLE, LPWSTR, DWORD, DWORD);

// ntdll's own types for NtSetInformationFile.
struct IoStatusBlock {
    union {
        LONG status;
        PVOID pointer;
    };
    ULONG_PTR information;
};
constexpr ULONG kFileBasicInformation = 4;  // FILE_BASIC_INFORMATION: FILE_BASIC_INFO's layout
using NtSetInformationFileCall = LONG(NTAPI*)(HANDLE, IoStatusBlock*, PVOID, ULONG, ULONG);
using RtlNtStatusToDosErrorCall = ULONG(NTAPI*)(LONG);

}  // namespace

BOOL setBasicInfo(HANDLE file, const FILE_BASIC_INFO& info) {
    const auto call = systemFunction<SetFileInformationByHandleCall>(L"kernel32.dll", "SetFileInformationByHandle");
    if (call == nullptr) return setBasicInfoThroughNtdll(file, info);
    FILE_BASIC_INFO copy = info;
    return call(file, FileBasicInfo, &copy, sizeof copy);
}

BOOL setBasicInfoThroughNtdll(HANDLE file, const FILE_BASIC_INFO& info) {
    const auto call = systemFunction<NtSetInformationFileCall>(L"ntdll.dll", "NtSetInformationFile");
    const auto toError = systemFunction<RtlNtStatusToDosErrorCall>(L"ntdll.dll", "RtlNtStatusToDosError");
    if (call == nullptr || toError == nullptr) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    FILE_BASIC_INFO copy = info;
    IoStatusBlock status{};
    const LONG result = call(file, &status, &copy, sizeof copy, kFileBasicInformation);
    if (result >= 0) return TRUE;  // an NTSTATUS of success or information
    SetLastError(toError(result));
    return FALSE;
}

DWORD finalPathName(HANDLE file, wchar_t* buffer, DWORD size, DWORD flags) {
    const auto call = systemFunction<GetFinalPathNameByHandleCall>(L"kernel32.dll", "GetFinalPathNameByHandleW");
    if (call == nullptr) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return 0;
    }
    return call(file, buffer, size, flags);
}

}  // namespace meridox
