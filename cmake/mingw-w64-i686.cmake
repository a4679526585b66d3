# The 32-bit Windows program (g++-mingw-w64-i686-posix): i686, for the
# 32-bit Windows that runs DOS programs natively.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
# Doubles computed as doubles: the x87 unit would keep them in 80 bits
# between steps, so that a value too large for a double is no infinity until
# it is stored. SSE2 is on every processor that runs Windows 7 or later.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
