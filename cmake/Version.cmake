# The one version: project(meridox VERSION ...) in CMakeLists.txt. The
# program reads it from a header made here ("version/Version.h", library
# meridox_version); the Debian package takes it from CPack. The manual
# page's header and the changelog's top entry are written by hand, so the
# configure step stops when either names another version: a version bumped
# in one place only never gets as far as a build, a package or a test run.
set(MERIDOX_VERSION_STAGE ${CMAKE_BINARY_DIR}/generated/version)
configure_file(${CMAKE_CURRENT_LIST_DIR}/Version.h.in ${MERIDOX_VERSION_STAGE}/version/Version.h @ONLY)
add_library(meridox_version INTERFACE)
target_include_directories(meridox_version INTERFACE ${MERIDOX_VERSION_STAGE})

set(MERIDOX_SHOWN_VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})

# Fails when the first line of file that matches regex (its first group the
# version) is missing or names a version other than expected.
function(meridox_expect_version file what regex expected)
  file(STRINGS ${file} lines REGEX "${regex}" LIMIT_COUNT 1)
  if(NOT lines MATCHES "${regex}")
    message(FATAL_ERROR "${file}: no ${what} found")
  endif()
  if(NOT CMAKE_MATCH_1 STREQUAL expected)
    message(FATAL_ERROR "${file}: the ${what} names version ${CMAKE_MATCH_1}, "
                        "but the project's version is ${PROJECT_VERSION} (shown as ${expected}); "
                        "set the same version in CMakeLists.txt, doc/meridox.1 and packaging/changelog")
  endif()
endfunction()

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${CMAKE_SOURCE_DIR}/doc/meridox.1 ${CMAKE_SOURCE_DIR}/packaging/changelog)
# .TH MERIDOX 1 "date" "MERIDOX 2.0" "User Commands"
meridox_expect_version(${CMAKE_SOURCE_DIR}/doc/meridox.1 "header (.TH line)"
                       "^\\.TH MERIDOX 1 \"[^\"]*\" \"MERIDOX ([^\"]*)\"" ${MERIDOX_SHOWN_VERSION})
# meridox (2.0.0) unstable; urgency=medium
meridox_expect_version(${CMAKE_SOURCE_DIR}/packaging/changelog "top entry"
                       "^meridox \\(([^)]*)\\) " ${PROJECT_VERSION})
