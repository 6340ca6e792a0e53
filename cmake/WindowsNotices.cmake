# The notices the Windows zip carries beside the program: its own licence,
# and those of the parts of the toolchain linked into optimization.exe
# (cmake/ProjectOptions.cmake links the runtimes in statically): the
# mingw-w64 CRT and winpthreads, whose licences ask that their notices go
# with the binary, and GCC's runtime libraries (libgcc, libstdc++) under the
# GCC Runtime Library Exception. The toolchain's texts are those of the
# packages it was installed from, in Windows' line ends.

set(_notices "${PROJECT_SOURCE_DIR}/LICENSE" LICENSE.txt)
if(MINGW)
  set(OPTIMIZATION_MINGW_NOTICE "/usr/share/doc/mingw-w64-i686-dev/copyright"
      CACHE FILEPATH "The licences of the mingw-w64 CRT and winpthreads")
  set(OPTIMIZATION_GCC_NOTICE "/usr/share/doc/gcc-mingw-w64-base/copyright"
      CACHE FILEPATH "The licences of GCC's runtime libraries, with the GCC Runtime Library Exception")
  list(APPEND _notices "${OPTIMIZATION_MINGW_NOTICE}" licenses/mingw-w64.txt
       "${OPTIMIZATION_GCC_NOTICE}" licenses/gcc-runtime.txt)
endif()

while(_notices)
  list(POP_FRONT _notices _source _name)
  if(NOT EXISTS "${_source}")
    message(FATAL_ERROR "The Windows program links in code whose licence is in '${_source}', "
                        "which is not there: install the toolchain's package with its "
                        "documentation, or name the file in the cache variable")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_source}")
  file(READ "${_source}" _text)
  string(REPLACE "\r\n" "\n" _text "${_text}")
  string(REPLACE "\n" "\r\n" _text "${_text}")
  cmake_path(GET _name PARENT_PATH _folder)
  # A folder written as CMake 3.31 normalizes it (policy CMP0177), so that
  # Debian 13's CMake has nothing to warn about.
  if(NOT _folder)
    set(_folder .)
  endif()
  file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/notices/${_name}" "${_text}")
  install(FILES "${CMAKE_CURRENT_BINARY_DIR}/notices/${_name}" DESTINATION "${_folder}")
endwhile()
