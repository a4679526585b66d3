# Read by cpack before it makes the package (CPACK_PROJECT_CONFIG_FILE): the
# package's Depends, from what the program really imports. The program
# needs the C library's symbol versions it was linked against, so an
# unversioned libc6 would let it be installed beside a C library too old to
# start it.
#
# dpkg-shlibdeps (dpkg-dev), when it is here with the file utility CPack runs
# it through, reads the C library's symbols file and gives the version the
# symbols the program uses first came in. Without it, the version is the
# highest GLIBC_x.y the program's dynamic symbols name (objdump -T), which
# is what the loader asks for.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()

find_program(meridox_shlibdeps dpkg-shlibdeps)
find_program(meridox_file file)
if(meridox_shlibdeps AND meridox_file)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  return()
endif()

if(NOT EXISTS "${CPACK_MERIDOX_OBJDUMP}")
  message(FATAL_ERROR "cpack: neither dpkg-shlibdeps nor objdump to find the C library version "
                      "${CPACK_MERIDOX_PROGRAM} needs")
endif()
execute_process(COMMAND ${CPACK_MERIDOX_OBJDUMP} -T ${CPACK_MERIDOX_PROGRAM}
                OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "GLIBC_[0-9]+(\\.[0-9]+)+" tags "${symbols}")
set(highest "")
foreach(tag IN LISTS tags)
  string(SUBSTRING "${tag}" 6 -1 version)
  if(highest STREQUAL "" OR version VERSION_GREATER highest)
    set(highest "${version}")
  endif()
endforeach()
if(highest STREQUAL "")
  message(FATAL_ERROR "cpack: ${CPACK_MERIDOX_PROGRAM} names no GLIBC_ symbol version")
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= ${highest})")
