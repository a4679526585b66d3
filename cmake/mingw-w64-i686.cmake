# The 32-bit Windows program: i686, for the 32-bit Windows that runs DOS
# programs natively, down to Windows XP SP3 on a processor without SSE2
# (Pentium Pro, Pentium II and III, Athlon XP). The compilers' own target,
# i686 with the x87 unit for floating point, is left as it is: no -msse2.
#
# The program is built by Debian's mingw-w64 compilers with Win32 threads
# (g++-mingw-w64-i686-win32), whose runtime imports nothing that XP lacks
# (the POSIX-threads runtime's winpthreads calls GetTickCount64).
# cmake/mingw-w64-i686-posix.cmake builds the same sources with the
# POSIX-threads compilers, for the tests: googletest needs std::mutex, which
# GCC 12's Win32-threads library has not.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(MINGW_TRIPLE i686-w64-mingw32)
if(NOT MINGW_THREADS)
  set(MINGW_THREADS win32)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
