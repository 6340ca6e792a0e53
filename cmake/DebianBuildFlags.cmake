# OPTIMIZATION_DEBIAN_BUILD_FLAGS builds with the compiler and linker flags
# of a Debian package, as dpkg-buildflags gives them with every hardening
# feature on (fortified functions, stack protector, read-only relocations
# bound at start): the CPack package (preset `package`) is built so. A
# dpkg-buildpackage build (debian/rules) gets the same flags from debhelper.

option(OPTIMIZATION_DEBIAN_BUILD_FLAGS "Build with dpkg-buildflags' flags, hardening=+all" OFF)
if(OPTIMIZATION_DEBIAN_BUILD_FLAGS)
  find_program(DPKG_BUILDFLAGS dpkg-buildflags)
  if(NOT DPKG_BUILDFLAGS)
    message(FATAL_ERROR "OPTIMIZATION_DEBIAN_BUILD_FLAGS needs dpkg-buildflags (package dpkg-dev; "
                        "scripts/deps.sh package)")
  endif()
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND "${CMAKE_COMMAND}" -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
              "${DPKG_BUILDFLAGS}" --get ${kind}
      WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}" OUTPUT_VARIABLE _dpkg_${kind}
      OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
  # Folded into the flags CMake starts from; the build type's own
  # (-O3 -DNDEBUG for Release) follow them.
  string(APPEND CMAKE_CXX_FLAGS " ${_dpkg_CPPFLAGS} ${_dpkg_CXXFLAGS}")
  string(APPEND CMAKE_EXE_LINKER_FLAGS " ${_dpkg_LDFLAGS}")
  string(APPEND CMAKE_SHARED_LINKER_FLAGS " ${_dpkg_LDFLAGS}")
endif()
