# The Windows program imports from KERNEL32.dll and msvcrt.dll alone (the
# C++ runtime and winpthreads are linked in), so that it starts on a Windows
# with nothing installed. Fails naming each other DLL it imports.
#
#   cmake -DOBJDUMP=<triple>-objdump -DPROGRAM=meridox.exe -P imports_only_system_dlls.cmake
cmake_minimum_required(VERSION 3.20)
set(allowed kernel32.dll msvcrt.dll)

execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE headers RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${PROGRAM} failed (${status})")
endif()
string(REGEX MATCHALL "DLL Name: [^\n]+" lines "${headers}")
if(NOT lines)
  message(FATAL_ERROR "${PROGRAM}: no import table found in what ${OBJDUMP} -p shows")
endif()

set(imported)
set(extra)
foreach(line ${lines})
  string(REGEX REPLACE "^DLL Name: *" "" dll "${line}")
  string(STRIP "${dll}" dll)
  list(APPEND imported ${dll})
  string(TOLOWER "${dll}" name)
  if(NOT name IN_LIST allowed)
    list(APPEND extra ${dll})
  endif()
endforeach()

if(extra)
  list(JOIN extra ", " extra)
  message(FATAL_ERROR "${PROGRAM} imports from ${extra}, beyond KERNEL32.dll and msvcrt.dll")
endif()
list(JOIN imported ", " imported)
message(STATUS "${PROGRAM} imports from ${imported} only")
