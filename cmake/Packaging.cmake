# What `make install` puts in place and what the Debian package (`make
# package`, CPack) carries: the program, its manual page, and in the
# documentation directory the copyright file and the changelog. The manual
# page and the changelog are compressed as Debian wants them (gzip -9n: no
# name, no time stamp, so the same input gives the same bytes).
include(GNUInstallDirs)

set(MERIDOX_MAINTAINER "MERIDOX developers <meridox@users.noreply.github.com>")

if(TARGET meridox)
  install(TARGETS meridox RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# Compresses src into the build tree when the install runs (so the installed
# copy is always that of the source as it is then) and installs it as
# <dest>/<name>.
function(meridox_install_gzipped src dest name)
  set(out ${CMAKE_BINARY_DIR}/gzipped/${name})
  install(CODE "
    file(MAKE_DIRECTORY \"${CMAKE_BINARY_DIR}/gzipped\")
    execute_process(COMMAND gzip -9nc \"${src}\" OUTPUT_FILE \"${out}\" COMMAND_ERROR_IS_FATAL ANY)")
  install(FILES ${out} DESTINATION ${dest})
endfunction()

meridox_install_gzipped(${CMAKE_SOURCE_DIR}/doc/meridox.1 ${CMAKE_INSTALL_MANDIR}/man1 meridox.1.gz)
meridox_install_gzipped(${CMAKE_SOURCE_DIR}/packaging/changelog ${CMAKE_INSTALL_DOCDIR} changelog.gz)

# The copyright file in Debian's machine-readable format, made from LICENSE:
# its copyright line, and the licence text after it as the Expat licence
# (Debian's name for this MIT licence).
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/LICENSE)
file(READ ${CMAKE_SOURCE_DIR}/LICENSE licence)
if(NOT licence MATCHES "\nCopyright \\(c\\) ([^\n]+)\n\n(Permission is hereby granted.*)$")
  message(FATAL_ERROR "LICENSE: no copyright line followed by the MIT licence text")
endif()
set(holders "${CMAKE_MATCH_1}")
string(STRIP "${CMAKE_MATCH_2}" terms)
string(REGEX REPLACE "\n\n" "\n.\n" terms "${terms}")
string(REPLACE "\n" "\n " terms "${terms}")
file(WRITE ${CMAKE_BINARY_DIR}/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: MERIDOX
Upstream-Contact: ${MERIDOX_MAINTAINER}

Files: *
Copyright: ${holders}
License: Expat
 ${terms}
")
install(FILES ${CMAKE_BINARY_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME meridox)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Writes the DOS batch file that starts a BBS door program")
set(CPACK_PACKAGE_DESCRIPTION
"MERIDOX asks the operator of a dial-up bulletin-board system a short series
of questions on an 80x25 colour text screen: the kind of board, the batch
file's name, the door's and the board's drive and directory, the number of
nodes, the door's executable and its configuration file. It shows the
answers for confirmation and writes the DOS batch file through which the
board starts the door for a caller.

It runs in an xterm-compatible terminal of at least 80 columns and 25 rows.")
set(CPACK_PACKAGE_CONTACT "${MERIDOX_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# Depends: libc6 at the version the program needs, found when the package
# is made (cmake/PackageDepends.cmake), from the program and the objdump the
# build found.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/cmake/PackageDepends.cmake)
set(CPACK_MERIDOX_PROGRAM ${CMAKE_BINARY_DIR}/meridox${CMAKE_EXECUTABLE_SUFFIX})
set(CPACK_MERIDOX_OBJDUMP "${CMAKE_OBJDUMP}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
