# The 32-bit program's sources built as cmake/mingw-w64-i686.cmake builds
# them, by the POSIX-threads compilers (g++-mingw-w64-i686-posix): the tree
# its tests run in, since googletest needs std::mutex.
set(MINGW_THREADS posix)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-i686.cmake)
