# How the program is compiled and linked for release, beyond the warnings.
#
# Hardening (the POSIX program, as Debian hardens what it packages): a
# position-independent executable, a stack protector on every function with
# an array or an address taken, the C library's checked variants of string
# and memory functions (they need optimisation, so not in a Debug build),
# and relocations read-only after start-up with every symbol bound at start
# (full RELRO). The sanitizer and fuzzing builds bring checks of their own
# and are left as they are. MERIDOX_HARDENING=OFF leaves it all to the
# packager's own flags.
#
# Reproducibility (every host): in a release build the checkout's and the
# build tree's paths are mapped away wherever the compiler would write them
# (__FILE__, debug information), so nothing in a program depends on where
# the source was checked out or built; a Windows program is linked without
# the time of the link in its headers.
option(MERIDOX_HARDENING "Harden the POSIX program (PIE, stack protector, _FORTIFY_SOURCE=2, full RELRO)" ON)

set(meridox_optimised $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
if(MERIDOX_HARDENING AND NOT WIN32 AND NOT MERIDOX_SANITIZE AND NOT MERIDOX_FUZZ)
  include(CheckPIESupported)
  check_pie_supported(LANGUAGES CXX)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  add_compile_options(-fstack-protector-strong
                      $<${meridox_optimised}:-U_FORTIFY_SOURCE> $<${meridox_optimised}:-D_FORTIFY_SOURCE=2>)
  add_link_options(-Wl,-z,relro,-z,now)
endif()

add_compile_options($<$<CONFIG:Release,MinSizeRel>:-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=>
                    $<$<CONFIG:Release,MinSizeRel>:-ffile-prefix-map=${CMAKE_BINARY_DIR}/=>)
# A release build's Windows programs are linked stripped, as the zips carry
# them (a strip afterwards would stamp the time into the headers again).
if(WIN32)
  add_link_options(-Wl,--no-insert-timestamp $<$<CONFIG:Release,MinSizeRel>:-s>)
endif()

# Size (the POSIX release program): a typical run pages in most of the
# program's text, since the kernel maps file pages around every fault, so
# the resident memory of a run follows the size of the text. Link-time
# optimisation inlines and drops across the libraries of src/, and each
# function and datum in a section of its own lets the linker drop whatever
# nothing calls (code of libstdc++ pulled in with a used neighbour
# included). Together they take the text from about 557 to 316 kB and the
# program's resident text at the end of a typical run from about 540 to
# 300 kB. The sanitizer and fuzzing builds are left as they are.
set(meridox_release $<CONFIG:Release,MinSizeRel,RelWithDebInfo>)
# The POSIX program as it is built for use: what the rest of this file tunes.
set(meridox_tuned OFF)
if(NOT WIN32 AND NOT MERIDOX_SANITIZE AND NOT MERIDOX_FUZZ)
  set(meridox_tuned ON)
  include(CheckLinkerFlag)
endif()
if(meridox_tuned)
  include(CheckIPOSupported)
  check_ipo_supported(RESULT meridox_ipo LANGUAGES CXX OUTPUT meridox_ipo_output)
  if(meridox_ipo)
    set(CMAKE_INTERPROCEDURAL_OPTIMIZATION_RELEASE ON)
    set(CMAKE_INTERPROCEDURAL_OPTIMIZATION_MINSIZEREL ON)
    set(CMAKE_INTERPROCEDURAL_OPTIMIZATION_RELWITHDEBINFO ON)
  endif()
  add_compile_options($<${meridox_release}:-ffunction-sections> $<${meridox_release}:-fdata-sections>)
  add_link_options($<${meridox_release}:-Wl,--gc-sections>)
  # Optimised for size: a typical run's placed text is about 112 kB where
  # -O3 made it 190 kB, two 64 kB stretches fewer, and the peak of the run
  # about 150 kB lower, and the first frame no later (measured with
  # make bench against -O3).
  add_compile_options($<${meridox_release}:-Os>)
  # At the link too: the link-time optimiser compiles the program's code
  # again there, and only with the section options (GCC) does that code come
  # in sections of its own, for the linker to drop and to place.
  add_link_options($<${meridox_release}:-Os>)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_link_options($<${meridox_release}:-ffunction-sections> $<${meridox_release}:-fdata-sections>)
  endif()
endif()

# Placement (the POSIX release program, GNU toolchain): the kernel maps a
# program's text 64 kB at a time around each page it touches, so a run's
# resident text is every 64 kB stretch holding a function it calls. The
# functions a typical interactive run calls, listed in cmake/hot-text.ld
# (written by scripts/hot-text from a profiled run), are placed together
# ahead of the rest, and whatever the run never calls (the drive map's
# reader, the scripted run, the notes, --help, the error reports, the C++
# runtime's unwinder and demangler) stays in pages it does not map. Their
# read-only data (string literals, jump tables, the tables they read) and
# every merged string and constant go in a section of their own after the
# relocations, with the headers the loader reads at every start, so that the
# rest of the read-only data and the unwind tables (read only when an
# exception is thrown) stay out of memory too. Code added later lands among
# the rest until the list is written again.
set(meridox_hot_text ${CMAKE_SOURCE_DIR}/cmake/hot-text.ld)
if(meridox_tuned AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # Only with a linker that takes a script added to its own (INSERT).
  check_linker_flag(CXX "-Wl,-T,${meridox_hot_text}" meridox_place_hot_text)
endif()

# Relocations (the POSIX release program): the position-independent program's
# many relative relocations packed as a bitmap (DT_RELR, glibc 2.36 and
# later) take 0.2 kB where the plain table took 16 kB, all of it read by the
# loader at every start. Only where the linker knows the flag.
if(meridox_tuned)
  check_linker_flag(CXX "-Wl,-z,pack-relative-relocs" meridox_relr)
  if(meridox_relr)
    add_link_options($<${meridox_release}:-Wl,-z,pack-relative-relocs>)
  endif()
endif()
